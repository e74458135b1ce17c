#include "memory.hpp"

#include <stdlib.h>

#include "errors.hpp"

void Heap_Exhausted() { Raise(Error_Kind::Storage, TERN_MESSAGE("heap exhausted")); }

// malloc may answer a request of 0 bytes with null; ask for 1 so that null
// always means failure.
void* Allocate(size_t size) {
    void* block = malloc(size == 0 ? 1 : size);
    if (block == nullptr) Heap_Exhausted();
    return block;
}

void* Reallocate(void* block, size_t size) {
    void* moved = Try_Reallocate(block, size);
    if (moved == nullptr) Heap_Exhausted();
    return moved;
}

void* Try_Reallocate(void* block, size_t size) noexcept {
    return realloc(block, size == 0 ? 1 : size);
}

void Release(void* block) noexcept { free(block); }
