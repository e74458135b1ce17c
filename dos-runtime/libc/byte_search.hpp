// memchr's search, apart from the C library's name so that the host's unit
// tests can run it beside the host's own memchr.
#ifndef TERN_DOS_BYTE_SEARCH_HPP
#define TERN_DOS_BYTE_SEARCH_HPP

#include <stddef.h>
#include <stdint.h>

// Bytes of a word that equal zero: each such byte's top bit is set in the
// answer (and possibly that of a 0x01 byte above a zero one, which the
// callers' byte-by-byte look at the word sorts out); no other bit is.
inline uint32_t Zero_Bytes(uint32_t x) { return (x - 0x01010101u) & ~x & 0x80808080u; }

// The first of the Length bytes at Data that equals First or Second (as
// unsigned chars), or null.  Reads none of the bytes after the Length.
//
// Four bytes at a time once the address is aligned: the word XOR a byte
// repeated has a zero byte exactly where that byte occurs, which
// Zero_Bytes shows.  The bytes of that word are then looked at one by
// one.  Aligned reads never cross into a page or segment end the Length
// does not reach.
inline const unsigned char* Find_Either(const void* data, int first, int second, size_t length) {
    typedef uint32_t __attribute__((may_alias)) Word;
    const auto* at = static_cast<const unsigned char*>(data);
    const auto one = static_cast<unsigned char>(first), other = static_cast<unsigned char>(second);
    for (; length != 0 && (reinterpret_cast<uintptr_t>(at) & 3) != 0; ++at, --length)
        if (*at == one || *at == other) return at;
    const uint32_t ones = one * 0x01010101u, others = other * 0x01010101u;
    for (; length >= 4; at += 4, length -= 4) {
        uint32_t word = *reinterpret_cast<const Word*>(at);
        if ((Zero_Bytes(word ^ ones) | Zero_Bytes(word ^ others)) != 0) break;
    }
    for (; length != 0; ++at, --length)
        if (*at == one || *at == other) return at;
    return nullptr;
}

// The first of the Length bytes at Data that equals Value, or null.
inline const unsigned char* Find_Byte(const void* data, int value, size_t length) {
    typedef uint32_t __attribute__((may_alias)) Word;
    const auto* at = static_cast<const unsigned char*>(data);
    const auto byte = static_cast<unsigned char>(value);
    for (; length != 0 && (reinterpret_cast<uintptr_t>(at) & 3) != 0; ++at, --length)
        if (*at == byte) return at;
    const uint32_t repeated = byte * 0x01010101u;
    for (; length >= 4; at += 4, length -= 4)
        if (Zero_Bytes(*reinterpret_cast<const Word*>(at) ^ repeated) != 0) break;
    for (; length != 0; ++at, --length)
        if (*at == byte) return at;
    return nullptr;
}

#endif
