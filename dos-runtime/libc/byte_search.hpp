// memchr's search and text mode's, apart from the C library's names so
// that the host's unit tests can run them beside plain loops.
#ifndef TERN_DOS_BYTE_SEARCH_HPP
#define TERN_DOS_BYTE_SEARCH_HPP

#include <stddef.h>
#include <stdint.h>

#include "../include/scan_bytes.h"

// The searches go where the emulators that run the DOS build charge least:
// a repeated string instruction counts as one instruction per byte there,
// as it takes no set-up, where a test of a whole word costs several (a
// real processor from the 486 on runs the word tests faster).

// The first of the Length bytes at Data that equals Value (as an unsigned
// char), or null.
__attribute__((always_inline)) inline const unsigned char* Find_Byte(const void* data, int value,
                                                                     size_t length) {
    return tern_scan_bytes(static_cast<const unsigned char*>(data),
                           static_cast<unsigned char>(value), length);
}

typedef uint32_t __attribute__((may_alias)) Search_Word;

// The top bit of each byte of the answer is set where that byte of X is
// not a control character (below 0x20): the complement of the classic
// test (x - 0x20202020) & ~x, which is exact for the word as a whole, as
// ~(x - 0x20202020) is 0x1f1f1f1f - x.  So the words of a step are tested
// together, one AND each: all top bits set when none holds a control
// character.
inline uint32_t Plain_Bytes(uint32_t x) { return (0x1f1f1f1fu - x) | x; }

// The bytes that Find_Control tests at once, and how far it scans byte by
// byte at its start and from a step that holds a control character.
const size_t Control_Step = 32;
const size_t Control_Window = 256;
static_assert(Control_Step == 8 * sizeof(Search_Word), "a step is the eight words tested");
static_assert(Control_Window % sizeof(Search_Word) == 0, "a window keeps the steps aligned");

// The first of the Length bytes at Data that equals First or Second, both
// control characters (below 0x20), or null.  The first Control_Window
// bytes or so, where the next carriage return lies in text of CR LF line
// ends, are scanned for each of the two in turn, up to a word boundary.
// Beyond, text without any control character, as a long line is, goes
// Control_Step bytes a step, the aligned words tested together (reads
// never cross into a page or segment end that the Length does not reach);
// from a step that holds one (a line feed, as a rule) the next
// Control_Window bytes are scanned again, which in text of short lines
// costs less than testing the steps closely.  No byte after the Length is
// read.
__attribute__((always_inline)) inline const unsigned char* Find_Control(const void* data,
                                                                        unsigned char first,
                                                                        unsigned char second,
                                                                        size_t length) {
    const auto* at = static_cast<const unsigned char*>(data);
    const unsigned char* end = at + length;
    size_t window = Control_Window - (reinterpret_cast<uintptr_t>(at) & 3);
    for (;;) {
        size_t left = static_cast<size_t>(end - at);
        if (left == 0) return nullptr;
        if (window > left) window = left;
        const unsigned char* found = tern_scan_bytes(at, first, window);
        size_t before = found == nullptr ? window : static_cast<size_t>(found - at);
        if (const unsigned char* other = tern_scan_bytes(at, second, before))
            return other;
        if (found != nullptr) return found;
        at += window;
        for (size_t steps = static_cast<size_t>(end - at) / Control_Step; steps != 0;
             --steps, at += Control_Step) {
            const auto* words = reinterpret_cast<const Search_Word*>(at);
            uint32_t plain = Plain_Bytes(words[0]) & Plain_Bytes(words[1]) &
                             Plain_Bytes(words[2]) & Plain_Bytes(words[3]) &
                             Plain_Bytes(words[4]) & Plain_Bytes(words[5]) &
                             Plain_Bytes(words[6]) & Plain_Bytes(words[7]);
            if ((~plain & 0x80808080u) != 0) break;
        }
        window = Control_Window;
    }
}

#endif
