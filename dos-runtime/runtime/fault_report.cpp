// The report of a processor fault in protected mode: a line end (the
// fault may strike in the middle of a line), then one line on standard
// error naming the exception and the address of the faulting instruction,
// then exit with status 3, which gives the extended memory back.  It
// allocates nothing and runs on the fault stack.
#include <stdio.h>
#include <stdlib.h>

#include "dos.hpp"
#include "layout.hpp"
#include "machine.hpp"

namespace {

const char* const Exception_Names[] = {
    "divide error", "debug", "NMI", "breakpoint", "overflow", "bound range",
    "invalid opcode", "no coprocessor", "double fault", "coprocessor overrun",
    "invalid TSS", "segment not present", "stack fault", "general protection",
    "page fault", "exception 15", "coprocessor error", "alignment check",
    "machine check", "SIMD error"};

int faults_met = 0;

// Address as eight hexadecimal digits, into Text (9 bytes).
void Hexadecimal(uint32_t address, char* text) {
    for (int i = 7; i >= 0; --i, address >>= 4) text[i] = "0123456789ABCDEF"[address & 15];
    text[8] = '\0';
}

}  // namespace

// A fault while reporting one ends the program without a second report,
// still giving the extended memory back; a fault while doing that ends it
// at once.
void tern_report_fault(uint32_t vector, uint32_t address) {
    if (++faults_met > 1) {
        if (faults_met == 2) Release_Machine();
        Dos_End_Program(3);
    }
    char where[9];
    Hexadecimal(address, where);
    const size_t known = sizeof Exception_Names / sizeof Exception_Names[0];
    fputs("\nprocessor fault: ", stderr);
    fputs(vector == Stack_Overflow_Vector ? "stack overflow"
          : vector < known                ? Exception_Names[vector]
                                          : "reserved exception",
          stderr);
    fputs(" at ", stderr);
    fputs(where, stderr);
    fputs("\n", stderr);
    exit(3);
}
