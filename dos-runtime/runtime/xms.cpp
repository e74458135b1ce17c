// XMS calls go through the gate's far call to the driver's entry.  Each
// call answers AX = 1 for success.
#include "xms.hpp"

#include "layout.hpp"
#include "real_mode.hpp"

// The handles live where the real-mode Ctrl-C handler finds them too
// (tern_xms_handles, in interrupts.asm); 0 marks a free entry, as XMS
// never gives handle 0.
namespace {

const size_t Handle_Count = Xms_Handle_Count;
void* block_starts[Handle_Count];

bool Xms_Call(Real_Registers& registers) {
    Real_Mode_Far_Call(tern_xms_entry, registers);
    return (registers.eax & 0xffff) == 1;
}

Real_Registers Xms_Registers(uint8_t function, uint32_t dx) {
    Real_Registers registers = Call_Registers(function);
    registers.edx = dx;
    return registers;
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

// Frees the block of entry Entry, marking the entry free first.
void Release_Entry(size_t entry) {
    uint16_t handle = tern_xms_handles[entry];
    tern_xms_handles[entry] = 0;
    Free_Handle(handle);
}

}  // namespace

bool Xms_Present() { return tern_xms_entry != 0; }

void* Xms_Obtain(size_t& size) {
    size_t entry = Free_Entry();
    if (entry == Handle_Count || size > 0xffff * 1024u - 16) return nullptr;
    uint32_t kilobytes = static_cast<uint32_t>((size + 16 + 1023) / 1024);
    Real_Registers allocate = Xms_Registers(0x09, kilobytes);
    if (!Xms_Call(allocate)) return nullptr;
    uint16_t handle = static_cast<uint16_t>(allocate.edx);
    Real_Registers lock = Xms_Registers(0x0c, handle);
    if (!Xms_Call(lock)) {
        Real_Registers free = Xms_Registers(0x0a, handle);
        Xms_Call(free);
        return nullptr;
    }
    uint32_t linear = (lock.edx & 0xffff) << 16 | (lock.ebx & 0xffff);
    uint32_t aligned = (linear + 15) & ~15u;
    size = kilobytes * 1024 - (aligned - linear);
    block_starts[entry] = From_Linear(aligned);
    tern_xms_handles[entry] = handle;
    return block_starts[entry];
}

void Xms_Give_Back(void* block) {
    for (size_t entry = 0; entry < Handle_Count; ++entry)
        if (tern_xms_handles[entry] != 0 && block_starts[entry] == block) Release_Entry(entry);
}

uint32_t Xms_Free_Kilobytes() {
    Real_Registers query = Xms_Registers(0x08, 0);
    Real_Mode_Far_Call(tern_xms_entry, query);
    return query.edx & 0xffff;
}
