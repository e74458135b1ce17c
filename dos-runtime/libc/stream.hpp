// What a FILE of the runtime holds.  Only the three standard streams exist.
#ifndef TERN_DOS_STREAM_HPP
#define TERN_DOS_STREAM_HPP

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

struct tern_file {
    uint16_t handle;
    bool failed;   // a DOS read or write failed: ferror
    bool ended;    // end of file or Ctrl-Z met; nothing more is read
    int pushed;    // the character ungetc pushed back, or EOF
    char* buffer;  // input only: folded bytes waiting to be read
    size_t size;
    size_t next, last;
};

// Writes Length bytes of Text to Stream in text mode; the number of bytes
// of Text that reached DOS.  A short or failed write sets the error flag.
size_t Write_Text(FILE* stream, const char* text, size_t length);

#endif
