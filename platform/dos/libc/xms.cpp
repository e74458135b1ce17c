// XMS calls go through the gate's far call to the driver's entry.  Each
// call answers AX = 1 for success.
#include "xms.hpp"

#include "dos.hpp"

namespace {

// One locked XMS block; start is the aligned address the caller got, by which Xms_Give_Back finds
// the handle.
struct Held_Block {
    void* start;
    uint16_t handle;
    bool held;
};

// DOS drivers offer a few dozen handles in all; the heap needs a few.
Held_Block held_blocks[32];

bool Xms_Call(Real_Registers& registers) {
    Real_Mode_Far_Call(registers);
    return (registers.eax & 0xffff) == 1;
}

Real_Registers Xms_Registers(uint8_t function, uint32_t dx) {
    Real_Registers registers{};
    registers.eax = static_cast<uint32_t>(function) << 8;
    registers.edx = dx;
    return registers;
}

// The unlock comes first because a driver refuses to free a locked block.
void Free_Handle(uint16_t handle) {
    Real_Registers unlock = Xms_Registers(0x0d, handle);
    Xms_Call(unlock);
    Real_Registers free = Xms_Registers(0x0a, handle);
    Xms_Call(free);
}

Held_Block* Free_Slot() {
    for (Held_Block& block : held_blocks)
        if (!block.held) return &block;
    return nullptr;
}

}  // namespace

void* Xms_Obtain(size_t& size) {
    Held_Block* slot = Free_Slot();
    // The slot is found before the driver is asked, so no block is obtained that cannot be
    // recorded. The limit keeps the kilobytes within 16-bit DX.
    if (slot == nullptr || size > 0xffff * 1024u - 16) return nullptr;
    // The 16 extra bytes pay for the alignment below: 1008 bytes still fit in 1 KB, 1009 take 2.
    uint32_t kilobytes = static_cast<uint32_t>((size + 16 + 1023) / 1024);
    Real_Registers allocate = Xms_Registers(0x09, kilobytes);
    if (!Xms_Call(allocate)) return nullptr;
    uint16_t handle = static_cast<uint16_t>(allocate.edx);
    Real_Registers lock = Xms_Registers(0x0c, handle);
    // The block is not locked here, so it is freed without the unlock.
    if (!Xms_Call(lock)) {
        Real_Registers free = Xms_Registers(0x0a, handle);
        Xms_Call(free);
        return nullptr;
    }
    uint32_t linear = (lock.edx & 0xffff) << 16 | (lock.ebx & 0xffff);
    uint32_t aligned = (linear + 15) & ~15u;
    // The caller learns the whole usable size: 1 KB at linear 0x110004 starts at 0x110010 and
    // leaves 1012 bytes.
    size = kilobytes * 1024 - (aligned - linear);
    *slot = Held_Block{From_Linear(aligned), handle, true};
    return slot->start;
}

void Xms_Give_Back(void* block) {
    for (Held_Block& held : held_blocks) {
        if (held.held && held.start == block) {
            held.held = false;
            Free_Handle(held.handle);
            return;
        }
    }
}

void Xms_Release_All() {
    // Cleared slots are skipped, so a second call frees nothing twice.
    for (Held_Block& held : held_blocks) {
        if (!held.held) continue;
        held.held = false;
        Free_Handle(held.handle);
    }
}

uint32_t Xms_Free_Kilobytes() {
    Real_Registers query = Xms_Registers(0x08, 0);
    // Xms_Call is not used because AX holds the largest free block here, not a success flag; DX is
    // the total.
    Real_Mode_Far_Call(query);
    return query.edx & 0xffff;
}

void Xms_Disable_A20() {
    Real_Registers disable = Xms_Registers(0x06, 0);
    Xms_Call(disable);
}
