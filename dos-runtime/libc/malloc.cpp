// malloc and its kin: the heap over arenas of extended memory.
#include <stdlib.h>

#include "heap.hpp"
#include "machine.hpp"
#include "mode.hpp"

namespace {

Heap heap(Arena_Source{Extended_Obtain, Extended_Give_Back, Extended_Extend});

}  // namespace

void* malloc(size_t size) { return heap.Allocate(size); }

void* realloc(void* block, size_t size) { return heap.Resize(block, size); }

void free(void* block) { heap.Release(block); }
