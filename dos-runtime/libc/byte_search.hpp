// memchr's search, apart from the C library's name so that the host's unit
// tests can run it beside the host's own memchr.
#ifndef TERN_DOS_BYTE_SEARCH_HPP
#define TERN_DOS_BYTE_SEARCH_HPP

#include <stddef.h>
#include <stdint.h>

typedef uint32_t __attribute__((may_alias)) Search_Word;

// Bytes of a word that equal zero: each such byte's top bit is set in the
// answer (and possibly that of a 0x01 byte above a zero one, which the
// callers' byte-by-byte look sorts out); non-zero exactly when one is zero.
inline uint32_t Zero_Bytes(uint32_t x) { return (x - 0x01010101u) & ~x & 0x80808080u; }

// The place of the first (lowest) byte that Zero_Bytes flags, which is a
// true zero: a false flag only ever lies above one.
inline size_t First_Byte(uint32_t flags) { return static_cast<size_t>(__builtin_ctz(flags)) / 8; }

// Likewise non-zero exactly when a byte of the word is below 0x20.
inline uint32_t Control_Bytes(uint32_t x) { return (x - 0x20202020u) & ~x & 0x80808080u; }

// The searches go eight bytes at a time once the address is aligned, two
// aligned words per step, and look at the bytes one by one only where a
// step shows a candidate; aligned reads never cross into a page or segment
// end that the Length does not reach, and no byte after the Length is read.

// The bytes a search looks at one by one before it goes a word at a time:
// a short line's end lies within them, and there `repne scasb`, one step a
// byte with no set-up, is cheaper than the words' alignment and tests.
const size_t Byte_Scan_Length = 64;

// The first of the Count bytes at Data that equals Byte, or null.
__attribute__((always_inline)) inline const unsigned char* Scan_Bytes(const unsigned char* data,
                                                                      unsigned char byte,
                                                                      size_t count) {
#if defined(__i386__) || defined(__x86_64__)
    if (count == 0) return nullptr;
    bool found;
    asm("repne scasb"
        : "+D"(data), "+c"(count), "=@ccz"(found)
        : "a"(byte)
        : "memory");
    return found ? data - 1 : nullptr;
#else
    for (const unsigned char* end = data + count; data != end; ++data)
        if (*data == byte) return data;
    return nullptr;
#endif
}

// The first of the Length bytes at Data that equals Value (as an unsigned
// char), or null.  The word XOR the byte repeated has a zero byte exactly
// where the byte occurs.
__attribute__((always_inline)) inline const unsigned char* Find_Byte(const void* data, int value,
                                                                     size_t length) {
    const auto* at = static_cast<const unsigned char*>(data);
    const auto byte = static_cast<unsigned char>(value);
    if (length <= Byte_Scan_Length) return Scan_Bytes(at, byte, length);
    if (const unsigned char* found = Scan_Bytes(at, byte, Byte_Scan_Length)) return found;
    at += Byte_Scan_Length;
    const unsigned char* end = static_cast<const unsigned char*>(data) + length;
    for (; at != end && (reinterpret_cast<uintptr_t>(at) & 3) != 0; ++at)
        if (*at == byte) return at;
    const uint32_t repeated = byte * 0x01010101u;
    for (size_t steps = static_cast<size_t>(end - at) / 8; steps != 0; --steps, at += 8) {
        const auto* words = reinterpret_cast<const Search_Word*>(at);
        uint32_t low = Zero_Bytes(words[0] ^ repeated), high = Zero_Bytes(words[1] ^ repeated);
        if ((low | high) == 0) continue;
        return low != 0 ? at + First_Byte(low) : at + 4 + First_Byte(high);
    }
    return Scan_Bytes(at, byte, static_cast<size_t>(end - at));
}

// The first of the Length bytes at Data that equals First or Second, both
// control characters (below 0x20), or null.  A step without any control
// character, as most steps of text are, costs one test; one with another
// control character (a line feed, as a rule) one more.
inline const unsigned char* Find_Control(const void* data, unsigned char first,
                                         unsigned char second, size_t length) {
    const auto* at = static_cast<const unsigned char*>(data);
    const unsigned char* end = at + length;
    for (; at != end && (reinterpret_cast<uintptr_t>(at) & 3) != 0; ++at)
        if (*at == first || *at == second) return at;
    const uint32_t firsts = first * 0x01010101u, seconds = second * 0x01010101u;
    for (size_t steps = static_cast<size_t>(end - at) / 8; steps != 0; --steps, at += 8) {
        const auto* words = reinterpret_cast<const Search_Word*>(at);
        if ((Control_Bytes(words[0]) | Control_Bytes(words[1])) == 0) continue;
        if ((Zero_Bytes(words[0] ^ firsts) | Zero_Bytes(words[0] ^ seconds) |
             Zero_Bytes(words[1] ^ firsts) | Zero_Bytes(words[1] ^ seconds)) == 0)
            continue;
        for (size_t i = 0; i < 8; ++i)
            if (at[i] == first || at[i] == second) return at + i;
    }
    for (; at != end; ++at)
        if (*at == first || *at == second) return at;
    return nullptr;
}

#endif
