// Each arena is [Arena][Block][Block]...[end marker].  A block's header
// holds its size (header included, a multiple of 16) and the size of the
// block before it (0 for the first), so both neighbours are found in
// constant time; the end marker is a used block of size 0.
#include "heap.hpp"

#include <string.h>

struct alignas(16) Heap::Arena {
    Arena* next;
    size_t size;
};

struct alignas(16) Heap::Block {
    size_t size;
    size_t previous;
    bool used;

    Block* Next() { return reinterpret_cast<Block*>(reinterpret_cast<char*>(this) + size); }
    Block* Previous() { return reinterpret_cast<Block*>(reinterpret_cast<char*>(this) - previous); }
    void* Data() { return this + 1; }
    static Block* Of(void* data) { return static_cast<Block*>(data) - 1; }

    // Merges the block with the free block after it, if there is one.
    void Merge_Next() {
        Block* next = Next();
        if (next->used) return;
        size += next->size;
        Next()->previous = size;
    }

    // Cuts the block down to Need bytes when the rest can hold a block of
    // its own, which is merged with a free block after it.
    void Split(size_t need) {
        size_t rest = size - need;
        if (rest < sizeof(Block) + 16) return;
        size = need;
        Block* tail = Next();
        tail->size = rest;
        tail->previous = need;
        tail->used = false;
        tail->Next()->previous = rest;
        tail->Merge_Next();
    }
};

namespace {

const size_t Most = static_cast<size_t>(-1);

// The block size, header included, that holds Size bytes; 0 if none can.
size_t Needed(size_t size, size_t header) {
    if (size > Most - header - 16) return 0;
    if (size == 0) size = 1;
    return (size + 15) / 16 * 16 + header;
}

}  // namespace

void* Heap::Allocate(size_t size) {
    size_t need = Needed(size, sizeof(Block));
    if (need == 0) return nullptr;
    Block* block = Find_Free(need);
    if (block == nullptr) block = New_Arena(need);
    if (block == nullptr) return nullptr;
    block->Split(need);
    block->used = true;
    return block->Data();
}

Heap::Block* Heap::Find_Free(size_t need) {
    for (Arena* arena = arenas_; arena != nullptr; arena = arena->next)
        for (Block* block = reinterpret_cast<Block*>(arena + 1); block->size != 0; block = block->Next())
            if (!block->used && block->size >= need) return block;
    return nullptr;
}

// An arena with one free block of at least Need bytes, which it returns.
Heap::Block* Heap::New_Arena(size_t need) {
    size_t overhead = sizeof(Arena) + sizeof(Block);
    if (need > Most - overhead) return nullptr;
    size_t size = need + overhead < Minimum_Arena ? Minimum_Arena : need + overhead;
    auto* arena = static_cast<Arena*>(source_.Obtain(size));
    if (arena == nullptr) return nullptr;
    arena->size = size;
    arena->next = arenas_;
    arenas_ = arena;
    auto* block = reinterpret_cast<Block*>(arena + 1);
    block->size = (size - overhead) / 16 * 16;
    block->previous = 0;
    block->used = false;
    Block* end = block->Next();
    end->size = 0;
    end->previous = block->size;
    end->used = true;
    return block;
}

void Heap::Release(void* data) {
    if (data == nullptr) return;
    Block* block = Block::Of(data);
    block->used = false;
    block->Merge_Next();
    if (block->previous != 0 && !block->Previous()->used) {
        block = block->Previous();
        block->Merge_Next();
    }
    Give_Back_If_Empty(block);
}

// A free block with no neighbours is its whole arena.
void Heap::Give_Back_If_Empty(Block* block) {
    if (block->previous != 0 || block->Next()->size != 0) return;
    Arena* arena = reinterpret_cast<Arena*>(block) - 1;
    for (Arena** link = &arenas_; *link != nullptr; link = &(*link)->next) {
        if (*link == arena) {
            *link = arena->next;
            source_.Give_Back(arena);
            return;
        }
    }
}

// A block that fills its arena alone: its arena grown to hold Need bytes
// of it, relinked where the source moved it; null when it cannot grow.
Heap::Block* Heap::Extend_Alone(Block* block, size_t need) {
    if (source_.Extend == nullptr || block->previous != 0 || block->Next()->size != 0)
        return nullptr;
    Arena* arena = reinterpret_cast<Arena*>(block) - 1;
    size_t overhead = sizeof(Arena) + sizeof(Block);
    if (need > Most - overhead) return nullptr;
    size_t size = need + overhead;
    Arena* next = arena->next;
    auto* grown = static_cast<Arena*>(source_.Extend(arena, arena->size, size));
    if (grown == nullptr) return nullptr;
    for (Arena** link = &arenas_; *link != nullptr; link = &(*link)->next)
        if (*link == arena) {
            *link = grown;
            break;
        }
    grown->next = next;
    grown->size = size;
    block = reinterpret_cast<Block*>(grown + 1);
    block->size = (size - overhead) / 16 * 16;
    Block* end = block->Next();
    end->size = 0;
    end->previous = block->size;
    end->used = true;
    return block;
}

// Else a block moves: a large one into an arena of its own, so that it
// can grow there.
void* Heap::Resize(void* data, size_t size) {
    if (data == nullptr) return Allocate(size);
    size_t need = Needed(size, sizeof(Block));
    if (need == 0) return nullptr;
    Block* block = Block::Of(data);
    size_t held = block->size - sizeof(Block);
    if (block->size < need) block->Merge_Next();
    if (block->size < need) {
        Block* grown = Extend_Alone(block, need);
        if (grown != nullptr) block = grown;
    }
    if (block->size >= need) {
        block->Split(need);
        return block->Data();
    }
    void* moved = need < Minimum_Arena ? Allocate(size) : nullptr;
    if (need >= Minimum_Arena) {
        Block* alone = New_Arena(need);
        if (alone == nullptr) return nullptr;
        alone->Split(need);
        alone->used = true;
        moved = alone->Data();
    }
    if (moved == nullptr) return nullptr;
    memcpy(moved, data, held);
    Release(data);
    return moved;
}

size_t Heap::Arenas() const {
    size_t count = 0;
    for (Arena* arena = arenas_; arena != nullptr; arena = arena->next) ++count;
    return count;
}
