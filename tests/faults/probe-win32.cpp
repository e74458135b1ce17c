// A program that faults on purpose, with the fault filter of the Windows
// build installed as tern installs it: its one argument names the fault.
// Two ends that tern cannot be driven into from outside come along: memory
// that msvcrt.dll refuses, and a message that holds a carriage return.
//
// It leaves standard output's line open first, so a test also sees that
// the report shut down the text streams before it wrote, whatever stack
// the fault left it.
#include <stdint.h>
#include <string.h>
#include <windows.h>

#include "base/errors.hpp"
#include "startup/faults.hpp"
#include "base/memory.hpp"
#include "startup/termination.hpp"
#include "text/text_io.hpp"

namespace {

volatile int keep_going = 1;

// Recurses until the stack is gone; the volatile frame and the use of the
// result after the call keep the compiler from turning it into a loop.
int Overflow_The_Stack(int depth) {
    volatile char frame[256];
    frame[0] = static_cast<char>(depth);
    if (!keep_going) return frame[0];
    return Overflow_The_Stack(depth + 1) + frame[0];
}

// Two fresh pages: the first never readable, the second readable unless
// Both_Unreadable.  Reads at Offset into the first page.
void Read_Below(size_t offset, bool both_unreadable) {
    const SIZE_T page = 4096;
    char* pages = static_cast<char*>(
        VirtualAlloc(nullptr, 2 * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    DWORD old;
    VirtualProtect(pages, both_unreadable ? 2 * page : page, PAGE_NOACCESS, &old);
    (void)*static_cast<volatile char*>(pages + offset);
}

volatile int zero = 0;

void Divide_By_Zero() { keep_going = 100 / zero; }

void Illegal_Instruction() { asm volatile("ud2"); }

// An exception code that no part of the system knows.
void Unknown_Exception() { RaiseException(0xE0546E72, 0, 0, nullptr); }

// More than a process can ever be given: three quarters of its address
// space, 32-bit or 64-bit.
void Exhaust_The_Heap() { Allocate(SIZE_MAX / 4 * 3); }

void Raise_With_Carriage_Return() { Raise(Error_Kind::Program, "one\rtwo\r"); }

struct Fault {
    const char* Name;
    void (*Cause)();
};

const Fault faults[] = {
    {"stack-overflow", [] { keep_going = Overflow_The_Stack(0); }},
    {"access-below-readable-page", [] { Read_Below(64, false); }},
    {"access-at-odd-address", [] { Read_Below(65, false); }},
    {"access-below-unreadable-page", [] { Read_Below(64, true); }},
    {"null-pointer", [] { (void)*static_cast<volatile int*>(nullptr); }},
    {"divide-by-zero", Divide_By_Zero},
    {"illegal-instruction", Illegal_Instruction},
    {"unknown-exception", Unknown_Exception},
    {"heap-exhausted", Exhaust_The_Heap},
    {"carriage-return-in-message", Raise_With_Carriage_Return},
};

}  // namespace

// Status 2 when the fault is unknown or caused nothing.
int main(int argc, char** argv) {
    Install_Fault_Handlers();
    Start_Up();
    Put_Text(Standard_Output(), "fault ", 6);
    for (const Fault& fault : faults)
        if (argc == 2 && strcmp(argv[1], fault.Name) == 0) fault.Cause();
    Shut_Down();
    return 2;
}
