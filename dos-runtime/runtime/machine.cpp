// The raw modes: XMS blocks or the BIOS's extended memory; the real-mode
// side (A20, the hook, the release) is in asm/a20.asm and
// asm/interrupts.asm, reached through the gate's far call.
#include "machine.hpp"

#include "bios_memory.hpp"
#include "dpmi.hpp"
#include "vcpi.hpp"
#include "layout.hpp"
#include "xms.hpp"

namespace {

const uint32_t One_Mebibyte = 0x100000;
Bios_Memory bios_memory;
bool bios_memory_set = false;

// The start-up found Bios_Kilobytes above 1 MiB; nothing is taken yet.
Bios_Memory& Bios() {
    if (!bios_memory_set) {
        bios_memory.Reset(One_Mebibyte, One_Mebibyte + tern_machine_offer.bios_kilobytes * 1024);
        bios_memory_set = true;
    }
    return bios_memory;
}

// Tells the INT 15h hook what is left, while it is there.
void Tell_Hook() {
    if (tern_int15_segment != 0)
        *reinterpret_cast<uint32_t*>(static_cast<char*>(From_Segment(tern_int15_segment)) +
                                     Hook_Free) = Bios().Free_Kilobytes();
}

void* Bios_Obtain(size_t& size) {
    uint32_t linear = Bios().Take(size);
    Tell_Hook();
    return linear == 0 ? nullptr : From_Linear(linear);
}

void Bios_Give_Back(void* block) {
    Bios().Give_Back(To_Linear(block));
    Tell_Hook();
}

// Calls a far routine of the real-mode part of the program.
Real_Registers Own_Call(const char routine[]) {
    Real_Registers registers{};
    Real_Mode_Far_Call(Real_Mode_Address(routine), registers);
    return registers;
}

}  // namespace

void* Extended_Obtain(size_t& size) {
    switch (tern_mode) {
        case Mode_Raw_Bios: return Bios_Obtain(size);
        case Mode_Dpmi: return Dpmi_Obtain(size);
        default: return Xms_Obtain(size);
    }
}

void Extended_Give_Back(void* arena) {
    switch (tern_mode) {
        case Mode_Raw_Bios: return Bios_Give_Back(arena);
        case Mode_Dpmi: return Dpmi_Give_Back(arena);
        default: return Xms_Give_Back(arena);
    }
}

uint32_t Free_Extended_Kilobytes() {
    switch (tern_mode) {
        case Mode_Raw_Bios: return Own_Call(tern_bios_query).eax;
        case Mode_Dpmi: return Dpmi_Free_Kilobytes();
        default: return Xms_Free_Kilobytes();
    }
}

bool A20_Enabled() { return (Own_Call(tern_a20_query).eax & 0xffff) == 1; }

void Restore_After_Child() { Own_Call(tern_a20_again); }

// A DPMI client frees its blocks itself; the real-mode release is then
// left with nothing of XMS, A20 or INT 15h to give back, but does no harm.
void Release_Machine() {
    if (tern_mode == Mode_Dpmi) Dpmi_Release_All();
    if (tern_mode == Mode_Vcpi) Vcpi_Unmap_All();
    Own_Call(tern_release);
}
