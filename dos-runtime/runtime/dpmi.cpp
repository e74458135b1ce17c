// INT 31h from C++.  The host takes the register block of its real-mode
// calls in ES:EDI, and ES is the program's flat data selector all along.
#include "dpmi.hpp"

#include <string.h>

#include "dpmi_memory.hpp"
#include "layout.hpp"
#include "real_mode.hpp"

namespace {

// What functions 0300h and 0301h read and write.
struct __attribute__((packed)) Dpmi_Registers {
    uint32_t edi, esi, ebp, reserved, ebx, edx, ecx, eax;
    uint16_t flags, es, ds, fs, gs, ip, cs, sp, ss;
};
static_assert(sizeof(Dpmi_Registers) == 0x32, "the host's register block");

struct Int31 {
    uint32_t eax, ebx = 0, ecx = 0, edx = 0, esi = 0, edi = 0;
};

// Calls INT 31h with Registers, which it updates; true unless the host
// set the carry flag.
bool Call(Int31& r) {
    bool carry;
    asm volatile("int $0x31"
                 : "+a"(r.eax), "+b"(r.ebx), "+c"(r.ecx), "+d"(r.edx), "+S"(r.esi), "+D"(r.edi),
                   "=@ccc"(carry)
                 :
                 : "memory", "cc");
    return !carry;
}

// Function (0300h or 0301h) with Registers in the host's form.  A refused
// call fails as DOS and XMS calls fail: the carry set, AX 0 (XMS's
// failure), not the input registers passed back as if they were answers.
void Real_Mode_Call(uint16_t function, uint8_t number, uint32_t target, Real_Registers& r) {
    Dpmi_Registers d{};
    d.eax = r.eax, d.ebx = r.ebx, d.ecx = r.ecx, d.edx = r.edx;
    d.esi = r.esi, d.edi = r.edi, d.ebp = r.ebp;
    d.ds = r.ds, d.es = r.es;
    d.flags = 0x0202;
    d.cs = static_cast<uint16_t>(target >> 16), d.ip = static_cast<uint16_t>(target);
    d.ss = tern_real_ss, d.sp = tern_real_sp;
    Int31 call{function};
    call.ebx = number;
    call.edi = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&d));
    if (!Call(call)) {
        r.eax = 0;
        r.flags = Carry_Flag;
        return;
    }
    r.eax = d.eax, r.ebx = d.ebx, r.ecx = d.ecx, r.edx = d.edx;
    r.esi = d.esi, r.edi = d.edi, r.ebp = d.ebp;
    r.ds = d.ds, r.es = d.es;
    r.flags = d.flags;
}

// The blocks held: the host's handle (SI:DI), where the block starts,
// and its size as the host has it.
const size_t Block_Count = Xms_Handle_Count;
uint32_t handles[Block_Count];
void* starts[Block_Count];
uint8_t offsets[Block_Count];  // from the host's block to its aligned start
uint32_t sizes[Block_Count];

// What function 0500h reports now.
Dpmi_Free_Memory Free_Memory() {
    Dpmi_Free_Memory free;
    memset(&free, 0xff, sizeof free);
    Int31 query{0x0500};
    query.edi = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&free));
    Call(query);
    return free;
}

void Free_Entry(size_t entry) {
    Int31 free{0x0502};
    free.esi = handles[entry] >> 16, free.edi = handles[entry] & 0xffff;
    handles[entry] = 0;
    Call(free);
}

}  // namespace

void Dpmi_End(int status) { tern_dpmi_end(status); }

void Dpmi_Real_Interrupt(uint8_t number, Real_Registers& registers) {
    Real_Mode_Call(0x0300, number, 0, registers);
}

void Dpmi_Real_Far_Call(uint32_t target, Real_Registers& registers) {
    Real_Mode_Call(0x0301, 0, target, registers);
}

void* Dpmi_Obtain(size_t& size) {
    size_t entry = 0;
    while (entry < Block_Count && handles[entry] != 0) ++entry;
    if (entry == Block_Count || size > UINT32_MAX - 4096) return nullptr;
    uint32_t bytes = (static_cast<uint32_t>(size) + 16 + 4095) & ~4095u;
    if (!Dpmi_Backs(Free_Memory(), bytes)) return nullptr;
    Int31 allocate{0x0501};
    allocate.ebx = bytes >> 16, allocate.ecx = bytes & 0xffff;
    if (!Call(allocate)) return nullptr;
    uint32_t linear = (allocate.ebx & 0xffff) << 16 | (allocate.ecx & 0xffff);
    uint32_t aligned = (linear + 15) & ~15u;
    handles[entry] = (allocate.esi & 0xffff) << 16 | (allocate.edi & 0xffff);
    if (handles[entry] == 0) handles[entry] = 0xffffffff;  // never a free entry
    size = bytes - (aligned - linear);
    offsets[entry] = static_cast<uint8_t>(aligned - linear);
    starts[entry] = From_Linear(aligned);
    sizes[entry] = bytes;
    return starts[entry];
}

// The host keeps the bytes of a block it resizes (function 0503h), moving
// it where the linear space after it is taken.
void* Dpmi_Extend(void* arena, size_t held, size_t& size) {
    size_t entry = 0;
    while (entry < Block_Count && (handles[entry] == 0 || starts[entry] != arena)) ++entry;
    if (entry == Block_Count || size > UINT32_MAX - 8192 || size <= held) return nullptr;
    uint32_t offset = offsets[entry];
    uint32_t bytes = (static_cast<uint32_t>(size) + 16 + 4095) & ~4095u;
    if (bytes <= sizes[entry] || !Dpmi_Backs(Free_Memory(), bytes - sizes[entry])) return nullptr;
    Int31 resize{0x0503};
    resize.ebx = bytes >> 16, resize.ecx = bytes & 0xffff;
    resize.esi = handles[entry] >> 16, resize.edi = handles[entry] & 0xffff;
    if (!Call(resize)) return nullptr;
    uint32_t linear = (resize.ebx & 0xffff) << 16 | (resize.ecx & 0xffff);
    uint32_t aligned = (linear + 15) & ~15u;
    handles[entry] = (resize.esi & 0xffff) << 16 | (resize.edi & 0xffff);
    if (handles[entry] == 0) handles[entry] = 0xffffffff;
    if (aligned - linear != offset) memmove(From_Linear(aligned), From_Linear(linear + offset), held);
    offsets[entry] = static_cast<uint8_t>(aligned - linear);
    size = bytes - (aligned - linear);
    starts[entry] = From_Linear(aligned);
    sizes[entry] = bytes;
    return starts[entry];
}

void Dpmi_Give_Back(void* block) {
    for (size_t entry = 0; entry < Block_Count; ++entry)
        if (handles[entry] != 0 && starts[entry] == block) Free_Entry(entry);
}

void Dpmi_Release_All() {
    for (size_t entry = 0; entry < Block_Count; ++entry)
        if (handles[entry] != 0) Free_Entry(entry);
}

uint32_t Dpmi_Free_Kilobytes() {
    return Free_Memory().largest_block / 1024;
}

// The host points the real-mode Ctrl-C and critical-error vectors at its
// own reflection to protected mode while a client runs (function 0201h
// does not change that), where the client may neither end nor fail the
// DOS call in progress.  The vector table itself is the real-mode
// interface, so the handlers go there, as in every other mode
// (asm/interrupts.asm); DOS puts back the vectors of the PSP at the end.
namespace {

void Take_Dos_Handlers() {
    auto* vectors = static_cast<volatile uint32_t*>(From_Linear(0));
    uint32_t segment = static_cast<uint32_t>(tern_load_segment) << 16;
    vectors[0x23] = segment | static_cast<uint32_t>(reinterpret_cast<uintptr_t>(tern_control_c));
    vectors[0x24] = segment | static_cast<uint32_t>(reinterpret_cast<uintptr_t>(tern_critical_error));
}

// A vector the host does not let a client handle is left to the host.
// The breakpoint instruction is a software interrupt under DPMI, so its
// protected-mode vector goes to the same report (function 0205h).
void Catch_Faults() {
    uint32_t entries = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(tern_dpmi_exceptions));
    for (uint32_t vector = 0; vector < Exception_Count; ++vector) {
        Int31 set{0x0203};
        set.ebx = vector, set.ecx = tern_code_selector;
        set.edx = entries + vector * Dpmi_Entry_Size;
        Call(set);
    }
    Int31 breakpoint{0x0205};
    breakpoint.ebx = 3, breakpoint.ecx = tern_code_selector;
    breakpoint.edx = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(tern_dpmi_breakpoint));
    Call(breakpoint);
}

}  // namespace

void Dpmi_Begin() {
    Take_Dos_Handlers();
    Catch_Faults();
}
