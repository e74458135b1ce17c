// Stream calls on glibc, whose FILE shows its buffer: the characters not
// yet read lie from _IO_read_ptr to _IO_read_end.
#include "stream_io.hpp"

#include <string.h>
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

size_t Straight_Size(FILE* stream) {
    return static_cast<size_t>(stream->_IO_buf_end - stream->_IO_buf_base);
}

// The stream lends Room its place as the buffer for one refill: getc has
// the C library make its own read (through the cookie of a shared input
// too, whose sharing then sees every byte as before) into Room, at most
// what the buffer itself holds, so that whatever follows the line feed
// fits back into the buffer.  Its read pointers are set before the rest
// is moved, so that the fault path's hand-over never counts Room's bytes.

bool Read_Straight(FILE* stream, char* room, size_t size, size_t& count) {
    char* base = stream->_IO_buf_base;
    char* end = stream->_IO_buf_end;
    if (stream->_IO_read_ptr < stream->_IO_read_end) return false;
    size_t most = static_cast<size_t>(end - base);
    stream->_IO_buf_base = room;
    stream->_IO_buf_end = room + (size < most ? size : most);
    bool got_any = getc_unlocked(stream) != EOF;
    size_t got = got_any ? static_cast<size_t>(stream->_IO_read_end - room) : 0;
    stream->_IO_buf_base = base;
    stream->_IO_buf_end = end;
    stream->_IO_read_base = stream->_IO_read_ptr = stream->_IO_read_end = base;
    stream->_IO_write_base = stream->_IO_write_ptr = stream->_IO_write_end = base;
    const char* line_end = static_cast<const char*>(memchr(room, '\n', got));
    count = line_end == nullptr ? got : static_cast<size_t>(line_end + 1 - room);
    memcpy(base, room + count, got - count);
    stream->_IO_read_end = base + (got - count);
    return true;
}

// An unbuffered stream is written straight to its descriptor: with no
// buffer the stream holds nothing that could come out of order, and the C
// library's way through its buffer logic costs more than the system call
// itself for a text as short as the prompt.  The first write, which as a
// rule takes the whole text, is made before the loop that finishes a
// short one.
size_t Write_Text(FILE* stream, int descriptor, bool unbuffered, const char* text,
                  size_t length) {
    if (!unbuffered) return fwrite(text, 1, length, stream);
    ssize_t first = write(descriptor, text, length);
    if (first <= 0) return 0;
    size_t done = static_cast<size_t>(first);
    while (done < length) {
        ssize_t taken = write(descriptor, text + done, length - done);
        if (taken <= 0) break;
        done += static_cast<size_t>(taken);
    }
    return done;
}
