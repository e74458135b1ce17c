// A real-mode .COM program that builds the argument vector with the INT 21h
// services of argv_dos.cpp and writes one line "[argument]" per element,
// so that they can be tried under DOSBox before the protected-mode runtime
// exists.  Compiled with g++ -m16: 32-bit code that runs in real mode as
// long as every address stays inside the program's one 64 KiB segment.
#include "argv.hpp"
#include "real_mode.hpp"

// Entry from DOS with CS = DS = ES = SS: clear the high half of ESP (DOS
// leaves it undefined), clear the bss, run, end with the status.
asm(".section .text.start, \"ax\"\n"
    ".globl _start\n"
    "_start:\n"
    "  movzwl %sp, %esp\n"
    "  movw $__bss_start, %di\n"
    "  movw $__bss_end, %cx\n"
    "  subw %di, %cx\n"
    "  xorb %al, %al\n"
    "  cld\n"
    "  rep stosb\n"
    "  calll Com_Main\n"
    "  movb $0x4c, %ah\n"
    "  int $0x21\n"
    ".text\n");

namespace {

alignas(16) char transfer[1024];
char arena[24 * 1024];
size_t arena_used;

// The program's segment, which DS holds throughout.
uint16_t Data_Segment() {
    uint16_t segment;
    asm volatile("movw %%ds, %0" : "=r"(segment));
    return segment;
}

// Writes Length bytes of Text to standard output.
void Write(const char* text, size_t length) {
    Real_Registers registers = {};
    registers.eax = 0x4000;
    registers.ebx = 1;
    registers.ecx = static_cast<uint32_t>(length);
    registers.edx = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(text));
    registers.ds = Data_Segment();
    Real_Mode_Interrupt(0x21, registers);
}

}  // namespace

// Already in real mode: the interrupt is run directly, with DS swapped in
// for it.  Only INT 21h is needed here.
void Real_Mode_Interrupt(uint8_t, Real_Registers& r) {
    uint32_t eax = r.eax, ebx = r.ebx, ecx = r.ecx, edx = r.edx;
    uint16_t ds = r.ds, flags;
    asm volatile(
        "pushw %%ds\n\t"
        "movw %[ds], %%ds\n\t"
        "int $0x21\n\t"
        "popw %%ds\n\t"
        "pushfw\n\t"
        "popw %[flags]"
        : "+a"(eax), "+b"(ebx), "+c"(ecx), "+d"(edx), [flags] "=m"(flags)
        : [ds] "m"(ds)
        : "esi", "edi", "memory", "cc");
    r.eax = eax, r.ebx = ebx, r.ecx = ecx, r.edx = edx, r.flags = flags;
}

char* Transfer_Buffer() { return transfer; }
uint16_t Transfer_Segment() {
    return static_cast<uint16_t>(Data_Segment() + reinterpret_cast<uintptr_t>(transfer) / 16);
}
size_t Transfer_Size() { return sizeof transfer; }

// A heap that only grows: enough for one vector, null when it is full.
extern "C" void* malloc(size_t size) {
    size = (size + 3) & ~static_cast<size_t>(3);
    if (size > sizeof arena - arena_used) return nullptr;
    arena_used += size;
    return arena + arena_used - size;
}
extern "C" void free(void*) {}

// Builds the vector from the command tail at 80h and writes it out; the
// status is 1 when memory ran out.
extern "C" int Com_Main() {
    int count = 0;
    char** vector = Build_Argument_Vector("ARGVCOM", reinterpret_cast<unsigned char*>(0x80), &count);
    if (vector == nullptr) return 1;
    for (int i = 0; i < count; ++i) {
        size_t length = 0;
        while (vector[i][length] != '\0') ++length;
        Write("[", 1);
        Write(vector[i], length);
        Write("]\r\n", 3);
    }
    return 0;
}
