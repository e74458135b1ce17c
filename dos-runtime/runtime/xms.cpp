// XMS calls go through the gate's far call to the driver's entry (the
// modes that take XMS blocks are the gate's); only the query of the free
// memory may be made another way, for a program that measures XMS.  Each
// call answers AX = 1 for success.  A driver of version 3.0 or later may
// have the functions that count KiB in 32 bits (88h, 89h), which reach
// past 64 MiB; where it answers 80h (not implemented) the old ones serve.
#include "xms.hpp"

#include "layout.hpp"
#include "real_mode.hpp"

// The handles live where the real-mode Ctrl-C handler finds them too
// (tern_xms_handles, in interrupts.asm); 0 marks a free entry, as XMS
// never gives handle 0.
namespace {

const size_t Handle_Count = Xms_Handle_Count;
// The heap's arena that each block is (or is joined to), the arena's
// physical start and the block's physical end.
void* block_starts[Handle_Count];
uint32_t arena_physical[Handle_Count];
uint32_t block_ends[Handle_Count];

bool Xms_Call(Real_Registers& registers) {
    Gate_Real_Far_Call(tern_xms_entry, registers);
    return (registers.eax & 0xffff) == 1;
}

Real_Registers Xms_Registers(uint8_t function, uint32_t dx) {
    Real_Registers registers = Call_Registers(function);
    registers.edx = dx;
    return registers;
}

// Whether the driver has the 32-bit functions: asked once, by the query.
enum class Wide { Unknown, Yes, No } wide = Wide::Unknown;

bool Wide_Functions(Xms_Far_Call call = Gate_Real_Far_Call) {
    if (wide == Wide::Unknown) {
        Real_Registers version = Xms_Registers(0x00, 0);
        call(tern_xms_entry, version);
        wide = Wide::No;
        if ((version.eax & 0xffff) >= 0x0300) {
            Real_Registers query = Xms_Registers(0x88, 0);
            call(tern_xms_entry, query);
            if ((query.ebx & 0xff) != 0x80 && (query.ebx & 0xff) != 0x81) wide = Wide::Yes;
        }
    }
    return wide == Wide::Yes;
}

void Free_Handle(uint16_t handle) {
    Real_Registers unlock = Xms_Registers(0x0d, handle);
    Xms_Call(unlock);
    Real_Registers free = Xms_Registers(0x0a, handle);
    Xms_Call(free);
}

// The index of a free entry, or Handle_Count when all are taken.
size_t Free_Entry() {
    size_t entry = 0;
    while (entry < Handle_Count && tern_xms_handles[entry] != 0) ++entry;
    return entry;
}

// Kilobytes rounded up to whole pages of 4 KiB: a driver that hands out
// whole pages (DOSBox's) then starts the next block right at the end of
// the last one, where the heap can join it on.
uint32_t Whole_Pages(uint32_t kilobytes) { return (kilobytes + 3) & ~3u; }

// Frees the block of entry Entry, marking the entry free first.
void Release_Entry(size_t entry) {
    uint16_t handle = tern_xms_handles[entry];
    tern_xms_handles[entry] = 0;
    Free_Handle(handle);
}

}  // namespace

bool Xms_Present() { return tern_xms_entry != 0; }

uint32_t Xms_Take(uint32_t kilobytes, size_t& entry) {
    entry = Free_Entry();
    bool wide_functions = Wide_Functions();
    if (entry == Handle_Count || (!wide_functions && kilobytes > 0xffff)) return 0;
    Real_Registers allocate = Xms_Registers(wide_functions ? 0x89 : 0x09, kilobytes);
    if (!Xms_Call(allocate)) return 0;
    uint16_t handle = static_cast<uint16_t>(allocate.edx);
    Real_Registers lock = Xms_Registers(0x0c, handle);
    if (!Xms_Call(lock)) {
        Real_Registers free = Xms_Registers(0x0a, handle);
        Xms_Call(free);
        return 0;
    }
    tern_xms_handles[entry] = handle;
    block_starts[entry] = nullptr;
    uint32_t physical = (lock.edx & 0xffff) << 16 | (lock.ebx & 0xffff);
    block_ends[entry] = physical + kilobytes * 1024;
    return physical;
}

// Without a map the block lies at its physical address.
void* Xms_Obtain(size_t& size, Xms_Map map) {
    if (size > UINT32_MAX - 3 * 4096) return nullptr;
    bool mapped = map != nullptr;
    uint32_t slack = mapped ? 4096 : 16;
    // Whole units of Slack, and one more for aligning the start.
    uint32_t whole = (static_cast<uint32_t>(size) + slack - 1) & ~(slack - 1);
    uint32_t kilobytes = Whole_Pages((whole + slack + 1023) / 1024);
    size_t entry;
    uint32_t physical = Xms_Take(kilobytes, entry);
    if (physical == 0) return nullptr;
    uint32_t aligned = (physical + slack - 1) & ~(slack - 1);
    size = (kilobytes * 1024 - (aligned - physical)) & ~(slack - 1);
    uint32_t linear = mapped ? map(aligned, static_cast<uint32_t>(size)) : aligned;
    if (linear == 0) {
        Release_Entry(entry);
        return nullptr;
    }
    block_starts[entry] = From_Linear(linear);
    arena_physical[entry] = aligned;
    return block_starts[entry];
}

// The driver gives the lowest free memory that fits, as a rule, so the
// blocks taken next often begin where the arena ends; then they join the
// arena (mapped right after it for the VCPI client), else they go back.
// A block of XMS 2.0 (without functions 88h and 89h) holds at most 64
// MiB, so there a larger step takes several.
void* Xms_Extend(void* arena, size_t held, size_t& size, Xms_Map map) {
    uint32_t end = 0, start = 0;
    for (size_t entry = 0; entry < Handle_Count; ++entry)
        if (tern_xms_handles[entry] != 0 && block_starts[entry] == arena &&
            block_ends[entry] > end) {
            end = block_ends[entry];
            start = arena_physical[entry];
        }
    bool mapped = map != nullptr;
    uint32_t slack = mapped ? 4096 : 16;
    if (end == 0 || size > 0xffffffffu - start - 2 * 4096 || size <= held) return nullptr;
    uint32_t wanted = (start + static_cast<uint32_t>(size) + slack - 1) & ~(slack - 1);
    const size_t Most_Steps = 8;
    size_t taken[Most_Steps], count = 0;
    bool joined = true;
    while (joined && end < wanted) {
        uint32_t kilobytes = Whole_Pages((wanted - end + 1023) / 1024);
        if (!Wide_Functions() && kilobytes > 0xfffc) kilobytes = 0xfffc;
        size_t entry;
        uint32_t physical = count == Most_Steps ? 0 : Xms_Take(kilobytes, entry);
        if (physical != 0) taken[count++] = entry;
        joined = physical != 0 && physical == end;
        if (joined) end = block_ends[entry];
    }
    uint32_t usable = (end & ~(slack - 1)) - start;
    if (!joined || (mapped && map(start + static_cast<uint32_t>(held),
                                  usable - static_cast<uint32_t>(held)) == 0)) {
        while (count > 0) Release_Entry(taken[--count]);
        return nullptr;
    }
    for (size_t i = 0; i < count; ++i) {
        block_starts[taken[i]] = arena;
        arena_physical[taken[i]] = start;
    }
    size = usable;
    return arena;
}

void Xms_Give_Back(void* block) {
    for (size_t entry = 0; entry < Handle_Count; ++entry)
        if (tern_xms_handles[entry] != 0 && block_starts[entry] == block) Release_Entry(entry);
}

// Both queries answer the total free in EDX (BL A0h: none is free).
uint32_t Xms_Free_Kilobytes_By(Xms_Far_Call call) {
    bool wide_functions = Wide_Functions(call);
    Real_Registers query = Xms_Registers(wide_functions ? 0x88 : 0x08, 0);
    call(tern_xms_entry, query);
    if ((query.ebx & 0xff) == 0xa0) return 0;
    return wide_functions ? query.edx : query.edx & 0xffff;
}

uint32_t Xms_Free_Kilobytes() { return Xms_Free_Kilobytes_By(Gate_Real_Far_Call); }

// Function 88h answers it in ECX.
uint32_t Xms_Highest_Address() {
    if (!Wide_Functions()) return 0;
    Real_Registers query = Xms_Registers(0x88, 0);
    Gate_Real_Far_Call(tern_xms_entry, query);
    return query.ecx;
}
