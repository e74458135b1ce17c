// Extended memory taken from the BIOS's extended memory, from the top
// down, so that what the program holds can be hidden from its children:
// its INT 15h hook reports only the memory below the lowest block held
// (the usual convention of programs that use extended memory without a
// driver).  A program that stayed resident may have taken memory below
// that on the hook's answer, so memory below the lowest block is taken
// only after asking who else holds some (Free_Top).  Pure bookkeeping
// over linear addresses; the INT 15h hook and the heap's arenas are built
// on it.
#ifndef TERN_DOS_BIOS_MEMORY_HPP
#define TERN_DOS_BIOS_MEMORY_HPP

#include <stddef.h>
#include <stdint.h>

class Bios_Memory {
public:
    // The most blocks held at once; the heap holds a few arenas.
    static const size_t Block_Count = 64;
    // Blocks are whole units of this many bytes.
    static const uint32_t Unit = 4096;

    // Memory from linear Base up to Top, all of it free; both are rounded
    // inwards to whole units.  Free_Top, where not null, is asked before
    // memory below the lowest block is taken: the end of what others leave
    // free below it (UINT32_MAX: nobody else holds any).  What lies between
    // that end and the lowest block is then theirs, never taken.
    void Reset(uint32_t base, uint32_t top, uint32_t (*free_top)() = nullptr);

    // A block of at least Size bytes, Size set to its size (whole units):
    // a block given back earlier that is large enough, else a new one
    // right below the lowest held.  Its linear address, or 0 when no
    // memory or no entry of the table is left.
    uint32_t Take(size_t& size);

    // Grows the lowest block, at Linear, downwards to at least Size bytes,
    // Size set to its size: its new start, or 0 (the block as it was) when
    // it is not the lowest or the memory below it is too small.
    uint32_t Extend_Down(uint32_t linear, size_t& size);

    // Gives back the block at Linear that Take returned.  The memory the
    // others may use grows again once nothing below it is held.
    void Give_Back(uint32_t linear);

    // The memory the others may use: KiB from Base up to the lowest block.
    uint32_t Free_Kilobytes() const { return (floor_ - base_) / 1024; }

private:
    struct Block {
        uint32_t start, size;
        bool held;
        bool others;  // memory that others took: held for good
    };

    // Asks Free_Top before memory below the floor is taken; false when what
    // others took cannot be recorded (the table is full).
    bool Ask_Below();

    // Blocks_[0] is the highest, Blocks_[count_ - 1] the lowest.
    Block blocks_[Block_Count] = {};
    size_t count_ = 0;
    uint32_t base_ = 0, floor_ = 0;
    uint32_t (*free_top_)() = nullptr;
};

#endif
