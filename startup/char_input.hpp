// The calls the line reader makes on a C stream, each in the cheapest form
// the platform's C library offers.  The program has one thread, so the
// forms that take no stream lock are sound.
#ifndef TERN_CHAR_INPUT_HPP
#define TERN_CHAR_INPUT_HPP

#include <stdio.h>
#include <string.h>

#include "platform.hpp"

// The next character as an unsigned char, or EOF at end of input or on a
// failed read (ferror tells which).
inline int Next_Char(FILE* stream) {
#if defined(TERN_OS_POSIX)
    return getc_unlocked(stream);
#elif defined(TERN_OS_WIN32)
    return _getc_nolock(stream);
#else
    return fgetc(stream);
#endif
}

// Reads characters of Stream into Buffer, which has Room + 1 bytes, until
// a line feed (consumed, not stored), the end of input or a failed read, or
// until it has stored enough for one call.  Answers the count stored; Stop
// becomes '\n', EOF (ferror tells a failed read from the end) or 0 when the
// line goes on.
#if defined(TERN_OS_POSIX)
// fgets copies a whole run out of the stream's buffer at once, but answers
// no length, and a line may hold NULs.  So the room is first filled with
// line feeds: afterwards the last NUL in it is the one fgets put after the
// last character it read.  A piece is kept small enough for that filling
// to cost little beside the copy, and to touch no memory the line will
// not use.
inline size_t Read_Piece(FILE* stream, char* buffer, size_t room, int& stop) {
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
#else
inline size_t Read_Piece(FILE* stream, char* buffer, size_t room, int& stop) {
    size_t count = 0;
    while (count < room) {
        int next = Next_Char(stream);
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

// Pushes Item back so that the next read returns it; EOF on failure.
inline int Push_Back(int item, FILE* stream) { return ungetc(item, stream); }

#endif
