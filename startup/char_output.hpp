// The call the text layer makes to write a text to a C stream, in the
// cheapest form the platform's C library offers.
#ifndef TERN_CHAR_OUTPUT_HPP
#define TERN_CHAR_OUTPUT_HPP

#include <stddef.h>
#include <stdio.h>

#include "platform.hpp"

#if defined(TERN_OS_POSIX)
#include <unistd.h>
#endif

// Writes Length characters of Text to Stream, whose descriptor is
// Descriptor, and answers how many were taken: all of them unless the
// write failed.  Unbuffered tells that Stream has no buffer.
//
// On Linux an unbuffered stream is written straight to its descriptor:
// with no buffer the stream holds nothing that could come out of order,
// and the C library's way through its buffer logic costs more than the
// system call itself for a text as short as the prompt.
inline size_t Write_Text(FILE* stream, int descriptor, bool unbuffered, const char* text,
                         size_t length) {
#if defined(TERN_OS_POSIX)
    if (unbuffered) {
        size_t done = 0;
        while (done < length) {
            ssize_t taken = write(descriptor, text + done, length - done);
            if (taken <= 0) break;
            done += static_cast<size_t>(taken);
        }
        return done;
    }
#else
    (void)descriptor;
    (void)unbuffered;
#endif
    return fwrite(text, 1, length, stream);
}

#endif
