// malloc and its kin: the heap over arenas of extended memory.
#include <stdlib.h>

#include "heap.hpp"
#include "xms.hpp"

namespace {

Heap heap(Arena_Source{Xms_Obtain, Xms_Give_Back});

}  // namespace

void* malloc(size_t size) { return heap.Allocate(size); }

void* realloc(void* block, size_t size) { return heap.Resize(block, size); }

void free(void* block) { heap.Release(block); }
