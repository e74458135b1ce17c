// A text written with a call whose length is narrower than size_t (on
// Windows WriteFile's, 32 bits): in pieces that fit, so that a text of
// 4 GiB or more is not cut to its length modulo that width.
#ifndef TERN_WRITE_PIECES_HPP
#define TERN_WRITE_PIECES_HPP

#include <stddef.h>

// Calls Write(piece, size, written) on pieces of Text of at most Most
// bytes, each from the first byte not yet written, until all Length bytes
// are written or a call fails (answers false) or writes nothing; answers
// the count of bytes written.
template <typename Write>
size_t Write_In_Pieces(const char* text, size_t length, size_t most, Write write) noexcept {
    size_t done = 0;
    while (done < length) {
        size_t size = length - done < most ? length - done : most;
        size_t written = 0;
        if (!write(text + done, size, written) || written == 0) break;
        done += written;
    }
    return done;
}

#endif
