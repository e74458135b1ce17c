// The one place that looks at the mode: each mode's services, and the
// choice among them.  The tables are constant, so that they are whole
// before any constructor runs.
#include "mode.hpp"

#include "dos.hpp"
#include "dpmi.hpp"
#include "machine.hpp"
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
    "vcpi", Nothing, Gate_Real_Interrupt, Gate_Real_Far_Call, Vcpi_Obtain,
    Xms_Give_Back, Vcpi_Extend, Xms_Free_Kilobytes, Vcpi_Unmap_All, Dos_End_From_Real_Mode};
constexpr Mode_Services Raw_Xms_Services = {
    "raw-xms", Nothing, Gate_Real_Interrupt, Gate_Real_Far_Call, Xms_Obtain_Unmapped,
    Xms_Give_Back, Xms_Extend_Unmapped, Xms_Free_Kilobytes, Nothing, Dos_End_From_Real_Mode};
constexpr Mode_Services Raw_Bios_Services = {
    "raw-bios", Nothing, Gate_Real_Interrupt, Gate_Real_Far_Call, Bios_Obtain,
    Bios_Give_Back, nullptr, Bios_Free_Kilobytes, Nothing, Dos_End_From_Real_Mode};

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
}

const Mode_Services& Services() { return *chosen; }
