// The memory primitives.  Built with loop-to-call conversion off, so that
// the compiler cannot turn these loops back into calls of themselves; the
// two that move most bytes and strlen use the string instructions (memchr
// is in line, in string.h).
#include <string.h>

// Whole words first: a quarter of the steps.
void* memcpy(void* target, const void* source, size_t length) {
    void* to = target;
    size_t words = length / 4, rest = length % 4;
    asm volatile("rep movsl\n\tmovl %3, %%ecx\n\trep movsb"
                 : "+D"(to), "+S"(source), "+c"(words)
                 : "r"(rest)
                 : "memory");
    return target;
}

void* memmove(void* target, const void* source, size_t length) {
    auto* to = static_cast<unsigned char*>(target);
    const auto* from = static_cast<const unsigned char*>(source);
    if (to <= from || to >= from + length) return memcpy(target, source, length);
    while (length-- != 0) to[length] = from[length];
    return target;
}

void* memset(void* target, int value, size_t length) {
    void* to = target;
    asm volatile("rep stosb" : "+D"(to), "+c"(length) : "a"(value) : "memory");
    return target;
}

int memcmp(const void* a, const void* b, size_t length) {
    const auto* left = static_cast<const unsigned char*>(a);
    const auto* right = static_cast<const unsigned char*>(b);
    for (size_t i = 0; i < length; ++i)
        if (left[i] != right[i]) return left[i] < right[i] ? -1 : 1;
    return 0;
}

// One `repne scasb` for the terminator, counting down from the largest
// count.
size_t strlen(const char* text) {
    const char* end = text;
    size_t left = static_cast<size_t>(-1);
    asm("repne scasb" : "+D"(end), "+c"(left) : "a"(0), "m"(*text) : "cc", "memory");
    return static_cast<size_t>(end - text) - 1;
}

int strcmp(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) ++a, ++b;
    return static_cast<unsigned char>(*a) - static_cast<unsigned char>(*b);
}
