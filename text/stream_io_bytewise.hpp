// Read_Piece for a C library that offers no faster way than one character
// per call: Get is its cheapest character read.  Included by the stream
// files of those libraries only.
#ifndef TERN_STREAM_IO_BYTEWISE_HPP
#define TERN_STREAM_IO_BYTEWISE_HPP

#include <stddef.h>
#include <stdio.h>

template <int (*Get)(FILE*)>
size_t Read_Piece_Bytewise(FILE* stream, char* buffer, size_t room, int& stop) {
    size_t count = 0;
    while (count < room) {
        int next = Get(stream);
        if (next == '\n' || next == EOF) {
            stop = next;
            return count;
        }
        buffer[count++] = static_cast<char>(next);
    }
    stop = 0;
    return count;
}

#endif
