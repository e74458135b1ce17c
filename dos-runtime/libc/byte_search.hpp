// memchr's search, apart from the C library's name so that the host's unit
// tests can run it beside the host's own memchr.
#ifndef TERN_DOS_BYTE_SEARCH_HPP
#define TERN_DOS_BYTE_SEARCH_HPP

#include <stddef.h>
#include <stdint.h>

// The first of the Length bytes at Data that equals Value (as an unsigned
// char), or null.  Reads none of the bytes after the Length.
//
// Four bytes at a time once the address is aligned: the word XOR the byte
// repeated has a zero byte exactly where the byte occurs, and
// (x - 0x01010101) & ~x & 0x80808080 is non-zero exactly when x has one.
// The bytes of that word are then looked at one by one.  Aligned reads
// never cross into a page or segment end the Length does not reach.
inline const unsigned char* Find_Byte(const void* data, int value, size_t length) {
    typedef uint32_t __attribute__((may_alias)) Word;
    const auto* at = static_cast<const unsigned char*>(data);
    const auto byte = static_cast<unsigned char>(value);
    for (; length != 0 && (reinterpret_cast<uintptr_t>(at) & 3) != 0; ++at, --length)
        if (*at == byte) return at;
    const uint32_t repeated = byte * 0x01010101u;
    for (; length >= 4; at += 4, length -= 4) {
        uint32_t x = *reinterpret_cast<const Word*>(at) ^ repeated;
        if (((x - 0x01010101u) & ~x & 0x80808080u) != 0) break;
    }
    for (; length != 0; ++at, --length)
        if (*at == byte) return at;
    return nullptr;
}

#endif
