/* The input stream's buffer, shown to a reader that scans it in place and
   takes what it used: the only way this runtime reads a stream. */
#ifndef TERN_DOS_STDIO_EXT_H
#define TERN_DOS_STDIO_EXT_H

#include <stddef.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The characters that come next, as they stand in the buffer (folded by
   text mode): *Length of them from the result.  An empty
   buffer is refilled first; at the end of input (also after Ctrl-Z) or
   when DOS fails the read (ferror then tells), null and *Length 0. */
const char* __fpeekbuf(FILE* stream, size_t* length);

/* Takes the first Count of the characters that __fpeekbuf just showed. */
void __fskipbuf(FILE* stream, size_t count);

#ifdef __cplusplus
}
#endif

#endif
