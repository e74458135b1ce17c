// Stream calls on glibc.
#include "stream_io.hpp"

#include <string.h>
#include <unistd.h>

int Next_Char(FILE* stream) { return getc_unlocked(stream); }

int Push_Back(int item, FILE* stream) { return ungetc(item, stream); }

// fgets copies a whole run out of the stream's buffer at once, but answers
// no length, and a line may hold NULs.  So the room is first filled with
// line feeds: afterwards the last NUL in it is the one fgets put after the
// last character it read.  A piece is kept small enough for that filling
// to cost little beside the copy, and to touch no memory the line will
// not use.
size_t Read_Piece(FILE* stream, char* buffer, size_t room, int& stop) {
    const size_t most = 64 * 1024;
    if (room > most) room = most;
    memset(buffer, '\n', room + 1);
    if (fgets_unlocked(buffer, static_cast<int>(room + 1), stream) == nullptr) {
        stop = EOF;
        return 0;
    }
    char* end = static_cast<char*>(memrchr(buffer, '\0', room + 1));
    size_t count = static_cast<size_t>(end - buffer);
    if (count > 0 && buffer[count - 1] == '\n') {
        stop = '\n';
        return count - 1;
    }
    stop = count == room ? 0 : EOF;
    return count;
}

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
