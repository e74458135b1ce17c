// FAULTS WHAT: makes the processor fault in one of several ways, holding
// extended memory when it does, so that tests can see the runtime report
// the fault and give the memory back.  WHAT is divide, protection, opcode,
// stack, or break (the Ctrl-C handler's clean-up, called directly).
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "dos.hpp"
#include "xms.hpp"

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

// DOS calls the Ctrl-C handler in the middle of a DOS call; called here
// through the gate instead, it must still give back every block.  The
// program then ends without exit, which would give them back too, so the
// runner's XMS check sees what the handler did.
[[noreturn]] void Control_C() {
    uint32_t before = Xms_Free_Kilobytes();
    if (malloc(1 << 20) == nullptr) exit(1);
    fputs(Xms_Free_Kilobytes() < before ? "held\n" : "not held\n", stdout);
    Real_Registers registers{};
    Real_Mode_Interrupt(0x23, registers);
    Real_Registers end = Dos_Registers(0x4c);
    for (;;) Real_Mode_Interrupt(0x21, end);
}

}  // namespace

int main(int count, char** vector) {
    const char* what = count > 1 ? vector[1] : "";
    if (strcmp(what, "break") == 0) Control_C();
    if (malloc(1 << 20) == nullptr) return 1;
    unsigned int value = 1, zero = 0;
    if (strcmp(what, "divide") == 0) asm volatile("xorl %%edx, %%edx; divl %1" : "+a"(value) : "r"(zero) : "edx");
    if (strcmp(what, "protection") == 0) asm volatile("movw %w0, %%ds" : : "r"(0x7ff8));
    if (strcmp(what, "opcode") == 0) asm volatile("ud2");
    if (strcmp(what, "stack") == 0) value = static_cast<unsigned int>(Recurse(0));
    fputs("no fault\n", stdout);
    return static_cast<int>(value);
}
