// Memory for the values of the program.  None of these but Try_Reallocate
// returns null: when memory cannot be obtained they raise the storage
// error "heap exhausted".
#ifndef TERN_MEMORY_HPP
#define TERN_MEMORY_HPP

#include <stddef.h>

// A new block of Size bytes (Size may be 0).
void* Allocate(size_t size);

// Block resized to Size bytes, contents kept; Block may be null.  On failure
// Block is left as it was and still belongs to the caller.
void* Reallocate(void* block, size_t size);

// The same, but null when the memory cannot be obtained, Block then left
// as it was: for a caller that can make do with less.
void* Try_Reallocate(void* block, size_t size) noexcept;

// Gives Block back; null is allowed.
void Release(void* block) noexcept;

// Raises the storage error "heap exhausted" (an empty message on DOS): for
// the allocator above and for every request too large to be made at all.
[[noreturn]] void Heap_Exhausted();

#endif
