// What the real-mode part gives back (A20, the hook, the XMS blocks:
// asm/a20.asm and asm/interrupts.asm, reached through a far call).
#include "machine.hpp"

#include "layout.hpp"
#include "mode.hpp"
#include "real_mode.hpp"

namespace {

// Calls a far routine of the real-mode part of the program.
Real_Registers Own_Call(const char routine[]) {
    Real_Registers registers{};
    Real_Mode_Far_Call(Real_Mode_Address(routine), registers);
    return registers;
}

}  // namespace

bool A20_Enabled() { return (Own_Call(tern_a20_query).eax & 0xffff) == 1; }

void Restore_After_Child() { Own_Call(tern_a20_again); }

// A DPMI client frees its blocks itself; the real-mode release is then
// left with nothing of XMS, A20 or INT 15h to give back, but does no harm.
void Release_Machine() {
    Release_Mode();
    Own_Call(tern_release);
}
