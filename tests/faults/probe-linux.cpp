// A program that starts up like tern and then commits the fault its one
// argument names, so that real faults (not signals sent by a command) can
// be shown to end in the report.
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include "base/arguments.hpp"
#include "startup/faults.hpp"
#include "startup/termination.hpp"
#include "text/text_io.hpp"

namespace {

// Not a tail call, and the buffer is used, so every level takes stack.
int Recurse(int depth) {
    volatile char frame[512];
    frame[depth % 512] = static_cast<char>(depth);
    return depth == -1 ? 0 : Recurse(depth + 1) + frame[0];
}

// A page of a mapped file that the file no longer covers.
void Bus_Fault() {
    char name[] = "/tmp/tern-probe-XXXXXX";
    int fd = mkstemp(name);
    unlink(name);
    if (fd < 0 || ftruncate(fd, 4096) != 0) abort();
    void* page = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (page == MAP_FAILED || ftruncate(fd, 0) != 0) abort();
    *static_cast<volatile char*>(page) = 1;
}

// An instruction that each processor's manual defines as undefined, so
// that it raises SIGILL: __builtin_trap() is a breakpoint (SIGTRAP) on
// some of them.
void Illegal_Instruction() {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("ud2");
#elif defined(__aarch64__) || defined(__arm__)
    asm volatile("udf #0");
#elif defined(__riscv)
    asm volatile("unimp");
#elif defined(__powerpc64__)
    asm volatile(".long 0");  // primary opcode 0: reserved, illegal
#elif defined(__s390x__)
    asm volatile(".short 0");  // opcode 00 is never assigned to an instruction
#else
    __builtin_trap();  // elsewhere the compiler's trap, undefined on most
#endif
}

// Each fault returns when the processor does not fault (a division by zero
// on most processors but x86); the probe then ends as usual.
void Commit(const char* fault) {
    volatile int zero = 0;
    volatile int dividend = 100;
    if (strcmp(fault, "stack-overflow") == 0) Recurse(0);
    if (strcmp(fault, "invalid-access") == 0) *reinterpret_cast<volatile int*>(16) = zero;
    if (strcmp(fault, "divide-by-zero") == 0) zero = dividend / zero;
    if (strcmp(fault, "illegal-instruction") == 0) Illegal_Instruction();
    if (strcmp(fault, "abort") == 0) abort();
    if (strcmp(fault, "bus-error") == 0) Bus_Fault();
}

}  // namespace

int main(int argc, char** argv) {
    Record_Arguments(argc, argv);
    Install_Fault_Handlers();
    Start_Up();
    Put_Text(Standard_Output(), "probe ", 6);
    if (argc > 1) Commit(argv[1]);
    Shut_Down();
    return 0;
}
