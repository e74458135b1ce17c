// FAULTS WHAT: makes the processor fault in one of several ways, holding
// extended memory when it does, so that tests can see the runtime report
// the fault and give the memory back.  WHAT is divide, protection, opcode,
// stack, twice (a fault while reporting one), break (the Ctrl-C handler's
// clean-up, called directly), critical (the critical-error handler's
// answer), abort (its answer and clean-up where the call may not fail),
// release (the release of the memory, seen from inside) or mode (prints
// the mode the start-up chose).
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "dos.hpp"
#include "machine.hpp"
#include "mode.hpp"

namespace {

// Deep enough recursion passes any stack; the frame keeps it from
// becoming a loop, and the unreachable bottom keeps the compiler quiet.
volatile int deepest = 1 << 30;

int Recurse(int depth) {
    if (depth > deepest) return 0;
    volatile char frame[256];
    frame[0] = static_cast<char>(depth);
    return Recurse(depth + 1) + frame[0];
}

// Takes a block of extended memory and says whether its provider shows it
// held.
void Hold_Memory() {
    uint32_t before = Free_Extended_Kilobytes();
    if (malloc(1 << 20) == nullptr) exit(1);
    fputs(Free_Extended_Kilobytes() < before ? "held\n" : "not held\n", stdout);
}

// Ends the program without exit, which would give the memory back too, so
// that the runner's XMS check sees what a handler did.
[[noreturn]] void End_Without_Exit() { Dos_End_Program(0); }

// DOS calls the Ctrl-C handler in the middle of a DOS call; called here
// through the gate instead, it must still give back every block.
[[noreturn]] void Control_C() {
    Hold_Memory();
    Real_Registers registers{};
    Real_Mode_Interrupt(0x23, registers);
    End_Without_Exit();
}

// DOS calls the critical-error handler when a device fails (DOSBox never
// does); called here as DOS would for a read from drive A: that is not
// ready, where retry, ignore and fail are allowed (AH bits 3-5), it must
// answer fail (3).
int Critical_Error() {
    Real_Registers registers{};
    registers.eax = 0x3800;
    registers.edi = 0x02;
    Real_Mode_Interrupt(0x24, registers);
    fputs((registers.eax & 0xff) == 3 ? "fail\n" : "not fail\n", stdout);
    return 0;
}

// The same error where only retry and ignore are allowed: DOS would turn
// fail into abort, ending the program, so the handler answers abort (2)
// and gives back every block first.
[[noreturn]] void Critical_Error_Without_Fail() {
    Hold_Memory();
    Real_Registers registers{};
    registers.eax = 0x3000;
    registers.edi = 0x02;
    Real_Mode_Interrupt(0x24, registers);
    fputs((registers.eax & 0xff) == 2 ? "abort\n" : "not abort\n", stdout);
    End_Without_Exit();
}

// What the provider reports free once Release_Machine has run (as much as
// before the block was taken, or more: the start-up's arena goes too), seen
// from inside the program: after it ends, a DPMI host would free whatever
// is left anyway.
[[noreturn]] void Release_Inside() {
    uint32_t before = Free_Extended_Kilobytes();
    Hold_Memory();
    Release_Machine();
    fputs(Free_Extended_Kilobytes() >= before ? "given back\n" : "not given back\n", stdout);
    End_Without_Exit();
}

// Makes the report fault in turn: a breakpoint instruction (int3) over
// the first byte of fputs, which the report calls first.  The code is
// writable through the flat data selector.
void Plant_Breakpoint_In_Report() {
    *reinterpret_cast<volatile unsigned char*>(reinterpret_cast<uintptr_t>(&fputs)) = 0xcc;
}

}  // namespace

int main(int count, char** vector) {
    const char* what = count > 1 ? vector[1] : "";
    if (strcmp(what, "mode") == 0) return fputs(Mode_Name(), stdout) < 0 || fputs("\n", stdout) < 0;
    if (strcmp(what, "release") == 0) Release_Inside();
    if (strcmp(what, "break") == 0) Control_C();
    if (strcmp(what, "critical") == 0) return Critical_Error();
    if (strcmp(what, "abort") == 0) Critical_Error_Without_Fail();
    if (malloc(1 << 20) == nullptr) return 1;
    unsigned int value = 1, zero = 0;
    if (strcmp(what, "divide") == 0) asm volatile("xorl %%edx, %%edx; divl %1" : "+a"(value) : "r"(zero) : "edx");
    if (strcmp(what, "protection") == 0) asm volatile("movw %w0, %%ds" : : "r"(0x7ff8));
    if (strcmp(what, "twice") == 0) Plant_Breakpoint_In_Report();
    if (strcmp(what, "opcode") == 0 || strcmp(what, "twice") == 0) asm volatile("ud2");
    if (strcmp(what, "stack") == 0) value = static_cast<unsigned int>(Recurse(0));
    fputs("no fault\n", stdout);
    return static_cast<int>(value);
}
