// The heap's arenas in the raw mode without XMS: blocks of the BIOS's
// extended memory (bios_memory.hpp), whose amount left the INT 15h hook
// (asm/interrupts.asm) reports to the commands the program runs.
#include "bios_arenas.hpp"

#include <string.h>

#include "bios_memory.hpp"
#include "layout.hpp"
#include "real_mode.hpp"

namespace {

const uint32_t One_Mebibyte = 0x100000;
Bios_Memory bios_memory;
bool bios_memory_set = false;

// Asks INT 15h through the program's real-mode part, by the gate (the
// only way of this mode).
uint32_t Bios_Query() {
    Real_Registers registers{};
    Gate_Real_Far_Call(Real_Mode_Address(tern_bios_query), registers);
    return registers.eax;
}

// While INT 15h is the program's own hook, nobody took memory on its
// answers; once a program that stayed resident hooked it after the hook,
// what INT 15h answers now, through that program, is what it leaves free.
uint32_t Others_Leave() {
    const auto* vectors = static_cast<const volatile uint32_t*>(From_Linear(0));
    uint32_t hook = static_cast<uint32_t>(tern_int15_segment) << 16 | Hook_Code;
    if (tern_int15_segment == 0 || vectors[0x15] == hook) return UINT32_MAX;
    return One_Mebibyte + Bios_Query() * 1024;
}

// The start-up found Bios_Kilobytes above 1 MiB; nothing is taken yet.
Bios_Memory& Bios() {
    if (!bios_memory_set) {
        bios_memory.Reset(One_Mebibyte, One_Mebibyte + tern_machine_offer.bios_kilobytes * 1024,
                          Others_Leave);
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

}  // namespace

void* Bios_Obtain(size_t& size) {
    uint32_t linear = Bios().Take(size);
    Tell_Hook();
    return linear == 0 ? nullptr : From_Linear(linear);
}

// The lowest block grows downwards, so the bytes move down with it: one
// copy, within the block, no second block.
void* Bios_Extend(void* arena, size_t held, size_t& size) {
    uint32_t linear = Bios().Extend_Down(To_Linear(arena), size);
    if (linear == 0) return nullptr;
    Tell_Hook();
    memmove(From_Linear(linear), arena, held);
    return From_Linear(linear);
}

void Bios_Give_Back(void* block) {
    Bios().Give_Back(To_Linear(block));
    Tell_Hook();
}

uint32_t Bios_Free_Kilobytes() { return Bios_Query(); }
