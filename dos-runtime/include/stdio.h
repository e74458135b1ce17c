/* Streams of the tern DOS runtime: the three standard streams, in DOS
   text mode.  Input folds CR LF to LF, drops every other CR and ends at
   Ctrl-Z; output writes each LF as CR LF and goes to DOS at once. */
#ifndef TERN_DOS_STDIO_H
#define TERN_DOS_STDIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tern_file FILE;

#define EOF (-1)
#define _IOFBF 0
#define _IOLBF 1
#define _IONBF 2

extern FILE tern_stdin, tern_stdout, tern_stderr;
#define stdin (&tern_stdin)
#define stdout (&tern_stdout)
#define stderr (&tern_stderr)

/* Input is read through __fpeekbuf and __fskipbuf (stdio_ext.h) alone. */

/* On the input stream: sets the file back to the first byte that
   __fskipbuf has not taken (text mode's dropped carriage returns counted),
   and empties the buffer, so that another program reads on from there and
   the stream from wherever that program leaves the file.  Nothing is done
   on a device, and on output, which is never buffered.  0, or EOF when DOS
   fails a call (the stream is then left as it was). */
int fflush(FILE* stream);

/* Non-zero once a read or a write on Stream has failed. */
int ferror(FILE* stream);

/* Writes Count items of Size bytes; the number of whole items written. */
size_t fwrite(const void* data, size_t size, size_t count, FILE* stream);
int fputc(int item, FILE* stream);
int fputs(const char* text, FILE* stream);

/* Output is never buffered and input always is, so this only checks its
   arguments: 0 for a known Mode, non-zero otherwise. */
int setvbuf(FILE* stream, char* buffer, int mode, size_t size);

#ifdef __cplusplus
}
#endif

#endif
