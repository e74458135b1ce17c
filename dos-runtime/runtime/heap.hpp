// The heap: first-fit blocks with boundary tags inside arenas, large
// blocks of memory obtained from an Arena_Source (XMS in the program, the
// host's malloc in the unit tests).  A block's neighbours are merged when
// it is freed, and an arena that becomes wholly free goes back to its
// source at once, so that the commands the shell runs find the memory.
#ifndef TERN_DOS_HEAP_HPP
#define TERN_DOS_HEAP_HPP

#include <stddef.h>

struct Arena_Source {
    // At least Size bytes, aligned to 16; Size is set to what was obtained.
    // Null when the source is exhausted.
    void* (*Obtain)(size_t& size);
    // Gives back an arena that Obtain returned.
    void (*Give_Back)(void* arena);
};

class Heap {
public:
    // The smallest arena asked of the source.
    static const size_t Minimum_Arena = 64 * 1024;

    explicit constexpr Heap(Arena_Source source) : source_(source) {}

    // A block of Size bytes (at least 1) aligned to 16; null when the
    // source has no more memory.
    void* Allocate(size_t size);

    // Block resized to Size bytes, in place when its neighbour is free;
    // null (and Block untouched) when memory runs out.  Block may be null.
    void* Resize(void* block, size_t size);

    // Frees Block (null is allowed).
    void Release(void* block);

    // The number of arenas held now.
    size_t Arenas() const;

private:
    struct Arena;
    struct Block;

    Block* Find_Free(size_t need);
    Block* New_Arena(size_t need);
    void Give_Back_If_Empty(Block* block);

    Arena_Source source_;
    Arena* arenas_ = nullptr;
};

#endif
