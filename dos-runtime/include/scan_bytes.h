/* The byte search of the tern DOS runtime, in one place for memchr
   (string.h) and text mode's searches (libc/byte_search.hpp): one
   `repne scasb`, a step a byte and no set-up, which is what the emulators
   that run the DOS build charge least for.  The host's unit tests run it
   too, with a plain loop where the host has no such instruction. */
#ifndef TERN_DOS_SCAN_BYTES_H
#define TERN_DOS_SCAN_BYTES_H

#include <stddef.h>

/* The first of the Count bytes at Data that equals Byte, or null. */
static __attribute__((always_inline)) inline const unsigned char* tern_scan_bytes(
    const unsigned char* data, unsigned char byte, size_t count) {
    if (count == 0) return NULL;
#if defined(__i386__) || defined(__x86_64__)
    int found;
    __asm__("repne scasb"
            : "+D"(data), "+c"(count), "=@ccz"(found)
            : "a"(byte)
            : "memory");
    return found ? data - 1 : NULL;
#else
    for (const unsigned char* end = data + count; data != end; ++data)
        if (*data == byte) return data;
    return NULL;
#endif
}

#endif
