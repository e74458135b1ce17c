// The heap's memory in the chosen mode, the BIOS's extended memory of the
// raw mode without XMS, and what the real-mode part gives back (A20, the
// hook, the XMS blocks: asm/a20.asm and asm/interrupts.asm, reached
// through a far call).
#include "machine.hpp"

#include <string.h>

#include "bios_memory.hpp"
#include "layout.hpp"

namespace {

const uint32_t One_Mebibyte = 0x100000;
Bios_Memory bios_memory;
bool bios_memory_set = false;

// Calls a far routine of the real-mode part of the program.
Real_Registers Own_Call(const char routine[]) {
    Real_Registers registers{};
    Real_Mode_Far_Call(Real_Mode_Address(routine), registers);
    return registers;
}

// While INT 15h is the program's own hook, nobody took memory on its
// answers; once a program that stayed resident hooked it after the hook,
// what INT 15h answers now, through that program, is what it leaves free.
uint32_t Others_Leave() {
    const auto* vectors = static_cast<const volatile uint32_t*>(From_Linear(0));
    uint32_t hook = static_cast<uint32_t>(tern_int15_segment) << 16 | Hook_Code;
    if (tern_int15_segment == 0 || vectors[0x15] == hook) return UINT32_MAX;
    return One_Mebibyte + Own_Call(tern_bios_query).eax * 1024;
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

uint32_t Bios_Free_Kilobytes() { return Own_Call(tern_bios_query).eax; }

void* Extended_Obtain(size_t& size) { return Services().obtain(size); }

void Extended_Give_Back(void* arena) { Services().give_back(arena); }

void* Extended_Extend(void* arena, size_t held, size_t& size) {
    return Services().extend == nullptr ? nullptr : Services().extend(arena, held, size);
}

uint32_t Free_Extended_Kilobytes() { return Services().free_kilobytes(); }

bool A20_Enabled() { return (Own_Call(tern_a20_query).eax & 0xffff) == 1; }

void Restore_After_Child() { Own_Call(tern_a20_again); }

// A DPMI client frees its blocks itself; the real-mode release is then
// left with nothing of XMS, A20 or INT 15h to give back, but does no harm.
void Release_Machine() {
    Services().release();
    Own_Call(tern_release);
}
