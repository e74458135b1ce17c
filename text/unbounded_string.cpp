#include "unbounded_string.hpp"

#include <string.h>

#include "../base/errors.hpp"
#include "../base/memory.hpp"

namespace {

// Copies Length characters; a text of up to 16, such as most lines a
// shell reads, in line as two words that may overlap, since the call to
// memcpy costs more than the copy itself at that length.  The words go
// through the compiler's own memcpy, which a build without the C
// library's built-in functions (DOS) still expands in line.
inline void Copy(char* to, const char* from, size_t length) {
    if (length > 16) {
        memcpy(to, from, length);
    } else if (length >= 8) {
        unsigned long long first, last;
        __builtin_memcpy(&first, from, 8);
        __builtin_memcpy(&last, from + length - 8, 8);
        __builtin_memcpy(to, &first, 8);
        __builtin_memcpy(to + length - 8, &last, 8);
    } else if (length >= 4) {
        unsigned int first, last;
        __builtin_memcpy(&first, from, 4);
        __builtin_memcpy(&last, from + length - 4, 4);
        __builtin_memcpy(to, &first, 4);
        __builtin_memcpy(to + length - 4, &last, 4);
    } else {
        for (size_t i = 0; i < length; ++i) to[i] = from[i];
    }
}

}  // namespace

Unbounded_String::Unbounded_String(const char* text, size_t length) {
    if (length == 0) return;
    data_ = static_cast<char*>(Allocate(length));
    memcpy(data_, text, length);
    length_ = capacity_ = length;
}

Unbounded_String::Unbounded_String(const Unbounded_String& other)
    : Unbounded_String(other.data_, other.length_) {}

Unbounded_String::Unbounded_String(Unbounded_String&& other) noexcept
    : data_(other.data_), length_(other.length_), capacity_(other.capacity_) {
    other.data_ = nullptr;
    other.length_ = other.capacity_ = 0;
}

// Copy first, then swap: a failed copy leaves the target unchanged, and
// assigning a string to itself is harmless.
Unbounded_String& Unbounded_String::operator=(const Unbounded_String& other) {
    Unbounded_String copy(other);
    Swap(copy);
    return *this;
}

Unbounded_String& Unbounded_String::operator=(Unbounded_String&& other) noexcept {
    Swap(other);
    return *this;
}

Unbounded_String::~Unbounded_String() { Release(data_); }

void Unbounded_String::Adopt(char* buffer, size_t length, size_t capacity) noexcept {
    Release(data_);
    data_ = buffer;
    length_ = length;
    capacity_ = capacity;
}

// A block that fits is kept unless it is far larger than the new text: a
// string that once held a very long line gives that memory back.  The new
// block is made apart, so that the common case, a line into the block it
// fits, needs no frame.
void Unbounded_String::Assign(const char* text, size_t length) {
    const size_t spare = 1024;
    if (length <= capacity_ && capacity_ - length <= length + spare) {
        length_ = length;
        Copy(data_, text, length);
        return;
    }
    Replace(text, length);
}

void Unbounded_String::Replace(const char* text, size_t length) {
    Unbounded_String copy(text, length);
    Swap(copy);
}

size_t Unbounded_String::Index(char item, size_t from) const noexcept {
    if (from >= length_) return 0;
    const void* found = memchr(data_ + from, item, length_ - from);
    return found == nullptr ? 0 : static_cast<size_t>(static_cast<const char*>(found) - data_) + 1;
}

// Capacity at least doubles, so appending n characters one piece at a time
// costs O(n) in all.
void Unbounded_String::Append(const char* text, size_t length) {
    if (length == 0) return;
    const size_t most = static_cast<size_t>(-1);
    if (length > most - length_) Heap_Exhausted();
    size_t needed = length_ + length;
    if (needed > capacity_) {
        size_t grown = capacity_ <= most / 2 ? capacity_ * 2 : most;
        if (grown < needed) grown = needed;
        data_ = static_cast<char*>(Reallocate(data_, grown));
        capacity_ = grown;
    }
    memcpy(data_ + length_, text, length);
    length_ = needed;
}

void Unbounded_String::Swap(Unbounded_String& other) noexcept {
    char* data = data_;
    size_t length = length_, capacity = capacity_;
    data_ = other.data_;
    length_ = other.length_;
    capacity_ = other.capacity_;
    other.data_ = data;
    other.length_ = length;
    other.capacity_ = capacity;
}
