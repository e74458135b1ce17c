// The heap: first-fit blocks with boundary tags inside arenas, large
// blocks of memory obtained from an Arena_Source (XMS in the program, the
// host's malloc in the unit tests).  A block's neighbours are merged when
// it is freed, and an arena that becomes wholly free goes back to its
// source at once, so that the commands the shell runs find the memory.
// A block that outgrows its arena moves into an arena of its own, which
// then grows with it where the source can grow an arena: a line that
// keeps growing is held once, not copied at every step.
#ifndef TERN_DOS_HEAP_HPP
#define TERN_DOS_HEAP_HPP

#include <stddef.h>

struct Arena_Source {
    // At least Size bytes, aligned to 16; Size is set to what was obtained.
    // Null when the source is exhausted.
    void* (*Obtain)(size_t& size);
    // Gives back an arena that Obtain returned.
    void (*Give_Back)(void* arena);
    // Grows Arena, which holds Held bytes, to at least Size bytes; Size is
    // set to what it holds then.  Answers where the arena is now (its
    // bytes moved with it), or null, the arena untouched, when it cannot
    // grow.  Null where the source grows no arena.
    void* (*Extend)(void* arena, size_t held, size_t& size);
};

class Heap {
public:
    // The smallest arena asked of the source.
    static const size_t Minimum_Arena = 64 * 1024;

    explicit constexpr Heap(Arena_Source source) : source_(source) {}

    // A block of Size bytes (at least 1) aligned to 16; null when the
    // source has no more memory.
    void* Allocate(size_t size);

    // Block resized to Size bytes, in place when its neighbour is free or
    // when it is alone in an arena that its source can grow (the block may
    // then move with its arena); null (and Block untouched) when memory
    // runs out.  Block may be null.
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
    Block* Extend_Alone(Block* block, size_t need);
    void Give_Back_If_Empty(Block* block);

    Arena_Source source_;
    Arena* arenas_ = nullptr;
};

#endif
