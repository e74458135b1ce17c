// The one place that looks at the mode: each mode's services, the choice
// among them, and the calls that go through the chosen ones.  The tables
// are constant, so that they are whole before any constructor runs.
#include "mode.hpp"

#include "bios_arenas.hpp"
#include "dpmi.hpp"
#include "real_mode.hpp"
#include "vcpi.hpp"
#include "xms.hpp"

namespace {

void Nothing() {}

// The raw modes' XMS blocks lie in the linear space at their physical
// address.
void* Xms_Obtain_Unmapped(size_t& size) { return Xms_Obtain(size, nullptr); }
void* Xms_Extend_Unmapped(void* arena, size_t held, size_t& size) {
    return Xms_Extend(arena, held, size, nullptr);
}

constexpr Mode_Services Dpmi_Services = {
    "dpmi", Dpmi_Begin, Dpmi_Real_Interrupt, Dpmi_Real_Far_Call, Dpmi_Obtain,
    Dpmi_Give_Back, Dpmi_Extend, Dpmi_Free_Kilobytes, Dpmi_Release_All, Dpmi_End};
constexpr Mode_Services Vcpi_Services = {
    "vcpi", Vcpi_Gate_Begin, Gate_Real_Interrupt, Gate_Real_Far_Call, Vcpi_Obtain,
    Xms_Give_Back, Vcpi_Extend, Xms_Free_Kilobytes, Vcpi_Unmap_All, Gate_End};
constexpr Mode_Services Raw_Xms_Services = {
    "raw-xms", Raw_Gate_Begin, Gate_Real_Interrupt, Gate_Real_Far_Call, Xms_Obtain_Unmapped,
    Xms_Give_Back, Xms_Extend_Unmapped, Xms_Free_Kilobytes, Nothing, Gate_End};
constexpr Mode_Services Raw_Bios_Services = {
    "raw-bios", Raw_Gate_Begin, Gate_Real_Interrupt, Gate_Real_Far_Call, Bios_Obtain,
    Bios_Give_Back, Bios_Extend, Bios_Free_Kilobytes, Nothing, Gate_End};

const Mode_Services* chosen = nullptr;

}  // namespace

// The start-up runs only in these four modes.
void Choose_Services() {
    switch (tern_mode) {
        case Mode_Dpmi: chosen = &Dpmi_Services; break;
        case Mode_Vcpi: chosen = &Vcpi_Services; break;
        case Mode_Raw_Xms: chosen = &Raw_Xms_Services; break;
        default: chosen = &Raw_Bios_Services; break;
    }
    chosen->begin();
}

const char* Mode_Name() { return chosen->name; }

void Real_Mode_Interrupt(uint8_t number, Real_Registers& registers) {
    chosen->interrupt(number, registers);
}

void Real_Mode_Far_Call(uint32_t target, Real_Registers& registers) {
    chosen->far_call(target, registers);
}

void* Extended_Obtain(size_t& size) { return chosen->obtain(size); }

void Extended_Give_Back(void* arena) { chosen->give_back(arena); }

void* Extended_Extend(void* arena, size_t held, size_t& size) {
    return chosen->extend(arena, held, size);
}

uint32_t Free_Extended_Kilobytes() { return chosen->free_kilobytes(); }

void Release_Mode() { chosen->release(); }

// The provider's end never returns; the loop tells the compiler so.
void End_In_Mode(int status) {
    for (;;) chosen->end(status);
}
