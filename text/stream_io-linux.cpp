// Stream calls on glibc, whose FILE shows its buffer: the characters not
// yet read lie from _IO_read_ptr to _IO_read_end.
#include "stream_io.hpp"

#include <unistd.h>

// getc refills an empty buffer and hands out its first character, which
// then still stands just before the read pointer: stepping back makes it
// unread again, as ungetc of the same character would.
const char* Buffered(FILE* stream, size_t& length) {
    if (stream->_IO_read_ptr >= stream->_IO_read_end) {
        if (getc_unlocked(stream) == EOF) {
            length = 0;
            return nullptr;
        }
        --stream->_IO_read_ptr;
    }
    length = static_cast<size_t>(stream->_IO_read_end - stream->_IO_read_ptr);
    return stream->_IO_read_ptr;
}

void Take(FILE* stream, size_t count) { stream->_IO_read_ptr += count; }

// An unbuffered stream is written straight to its descriptor: with no
// buffer the stream holds nothing that could come out of order, and the C
// library's way through its buffer logic costs more than the system call
// itself for a text as short as the prompt.
size_t Write_Text(FILE* stream, int descriptor, bool unbuffered, const char* text,
                  size_t length) {
    if (!unbuffered) return fwrite(text, 1, length, stream);
    size_t done = 0;
    while (done < length) {
        ssize_t taken = write(descriptor, text + done, length - done);
        if (taken <= 0) break;
        done += static_cast<size_t>(taken);
    }
    return done;
}
