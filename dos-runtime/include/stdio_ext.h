/* The input stream's buffer, shown to a reader that scans it in place and
   takes what it used: the only way this runtime reads a stream. */
#ifndef TERN_DOS_STDIO_EXT_H
#define TERN_DOS_STDIO_EXT_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Only the three standard streams exist.  The reader's look and take are
   inline, as they run for every line; the rest is the runtime's own. */
struct tern_file {
    uint16_t handle;
    bool failed;   /* a DOS read or write failed: ferror */
    bool ended;    /* end of file or Ctrl-Z met; nothing more is read until fflush */
    bool cut;      /* the last fill met a Ctrl-Z: raw bytes lie beyond the buffer */
    char* buffer;  /* input only: folded bytes waiting to be read */
    size_t size;
    size_t next, last;
    /* Input only, for fflush: where the file stood before the read that
       filled the buffer and how many raw bytes that read gave; Placed while
       Position, the file's position after it, is known without asking DOS. */
    bool placed;
    uint32_t position, fill_start;
    size_t fill_raw;
};

/* Refills the empty buffer and answers as __fpeekbuf does. */
const char* __fillbuf(FILE* stream, size_t* length);

/* The characters that come next, as they stand in the buffer (folded by
   text mode): *Length of them from the result.  An empty
   buffer is refilled first; at the end of input (also after Ctrl-Z) or
   when DOS fails the read (ferror then tells), null and *Length 0. */
static inline const char* __fpeekbuf(FILE* stream, size_t* length) {
    if (stream->next == stream->last) return __fillbuf(stream, length);
    *length = stream->last - stream->next;
    return stream->buffer + stream->next;
}

/* Takes the first Count of the characters that __fpeekbuf just showed. */
static inline void __fskipbuf(FILE* stream, size_t count) { stream->next += count; }

#ifdef __cplusplus
}
#endif

#endif
