#include "bios_memory.hpp"

void Bios_Memory::Reset(uint32_t base, uint32_t top, uint32_t (*free_top)()) {
    base_ = (base + Unit - 1) / Unit * Unit;
    floor_ = top / Unit * Unit;
    if (floor_ < base_) floor_ = base_;
    count_ = 0;
    free_top_ = free_top;
}

// What others took right below the floor is one block of theirs, which
// the floor then lies under; a block of theirs that is the lowest already
// grows down instead, so that asking again and again takes no entries.
bool Bios_Memory::Ask_Below() {
    if (free_top_ == nullptr) return true;
    uint32_t top = free_top_();
    if (top >= floor_) return true;
    uint32_t start = top < base_ ? base_ : top / Unit * Unit;
    if (count_ > 0 && blocks_[count_ - 1].others && blocks_[count_ - 1].start == floor_) {
        blocks_[count_ - 1].size += floor_ - start;
        blocks_[count_ - 1].start = start;
    } else {
        if (count_ == Block_Count) return false;
        blocks_[count_++] = Block{start, floor_ - start, true, true};
    }
    floor_ = start;
    return true;
}

// A block given back is reused whole, so that a hole in the middle cannot
// be lost; the top-down order of the table stays as it was.
uint32_t Bios_Memory::Take(size_t& size) {
    if (size > UINT32_MAX - Unit) return 0;
    uint32_t need = (static_cast<uint32_t>(size) + Unit - 1) / Unit * Unit;
    if (need == 0) need = Unit;
    for (size_t i = 0; i < count_; ++i)
        if (!blocks_[i].held && blocks_[i].size >= need) {
            blocks_[i].held = true;
            size = blocks_[i].size;
            return blocks_[i].start;
        }
    if (!Ask_Below() || count_ == Block_Count || floor_ - base_ < need) return 0;
    floor_ -= need;
    blocks_[count_++] = Block{floor_, need, true, false};
    size = need;
    return floor_;
}

uint32_t Bios_Memory::Extend_Down(uint32_t linear, size_t& size) {
    if (count_ == 0 || blocks_[count_ - 1].start != linear || size > UINT32_MAX - Unit) return 0;
    uint32_t need = (static_cast<uint32_t>(size) + Unit - 1) / Unit * Unit;
    if (need <= blocks_[count_ - 1].size) return 0;
    if (!Ask_Below() || blocks_[count_ - 1].start != linear) return 0;
    Block& block = blocks_[count_ - 1];
    if (floor_ - base_ < need - block.size) return 0;
    floor_ -= need - block.size;
    block.start = floor_;
    block.size = need;
    size = need;
    return floor_;
}

void Bios_Memory::Give_Back(uint32_t linear) {
    for (size_t i = 0; i < count_; ++i)
        if (blocks_[i].start == linear && !blocks_[i].others) blocks_[i].held = false;
    while (count_ > 0 && !blocks_[count_ - 1].held) floor_ += blocks_[--count_].size;
}
