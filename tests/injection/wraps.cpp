#include <errno.h>
#include <stdlib.h>
#include <unistd.h>

#include "injection.hpp"

extern "C" {
int __real_ungetc(int item, FILE* stream);
void* __real_malloc(size_t size);
void* __real_realloc(void* block, size_t size);
void __real_free(void* block);
ssize_t __real_write(int descriptor, const void* data, size_t length);
}

namespace {

FILE* failing_push_back = nullptr;
size_t failing_allocation = 0;
size_t allocations_asked = 0;
size_t largest_allocation = 0;
long blocks_live = 0;
int scripted_descriptor = -1;
size_t write_room = 0, write_piece = 0;

// True when this allocation of Size bytes is to fail.
bool Fails_Now(size_t size) {
    ++allocations_asked;
    if (largest_allocation != 0 && size > largest_allocation) return true;
    return failing_allocation != 0 && allocations_asked >= failing_allocation;
}

}  // namespace

void Fail_Push_Back_On(FILE* stream) { failing_push_back = stream; }

void Fail_Allocation(size_t nth) {
    failing_allocation = nth;
    allocations_asked = 0;
}

void Fail_Allocations_Above(size_t most) { largest_allocation = most; }

void Script_Writes_On(int descriptor, size_t room, size_t piece) {
    scripted_descriptor = descriptor;
    write_room = room;
    write_piece = piece;
}

size_t Allocations_Asked() { return allocations_asked; }

long Blocks_Live() { return blocks_live; }

// Fails on the stream armed for it; passes every other push-back on.
extern "C" int __wrap_ungetc(int item, FILE* stream) {
    if (stream != nullptr && stream == failing_push_back) return EOF;
    return __real_ungetc(item, stream);
}

// Counts the block it hands out, unless this is an allocation to fail.
extern "C" void* __wrap_malloc(size_t size) {
    if (Fails_Now(size)) return nullptr;
    void* block = __real_malloc(size);
    if (block != nullptr) ++blocks_live;
    return block;
}

// A failed realloc leaves the block as it was, as the C library's does;
// only a realloc of null makes a new block.
extern "C" void* __wrap_realloc(void* block, size_t size) {
    if (Fails_Now(size)) return nullptr;
    void* moved = __real_realloc(block, size);
    if (moved != nullptr && block == nullptr) ++blocks_live;
    return moved;
}

// Counts the block given back.
extern "C" void __wrap_free(void* block) {
    if (block != nullptr) --blocks_live;
    __real_free(block);
}

// On the scripted descriptor: a piece at a time while room lasts, then a
// failure; every other write passes on.
extern "C" ssize_t __wrap_write(int descriptor, const void* data, size_t length) {
    if (descriptor < 0 || descriptor != scripted_descriptor)
        return __real_write(descriptor, data, length);
    if (write_room == 0) {
        errno = EIO;
        return -1;
    }
    size_t taken = length < write_piece ? length : write_piece;
    if (taken > write_room) taken = write_room;
    write_room -= taken;
    return __real_write(descriptor, data, taken);
}
