// The character-level calls the line reader makes on a C stream, each in
// the cheapest form the platform's C library offers.  The program has one
// thread, so the forms that take no stream lock are sound.
#ifndef TERN_CHAR_INPUT_HPP
#define TERN_CHAR_INPUT_HPP

#include <stdio.h>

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

// Pushes Item back so that the next read returns it; EOF on failure.
inline int Push_Back(int item, FILE* stream) { return ungetc(item, stream); }

#endif
