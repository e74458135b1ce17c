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
    // Input only: where the file stood before the read that filled the
    // buffer, and how many raw bytes that read gave; Placed while Position,
    // the file's position after it, is known without asking DOS.
    bool placed;
    uint32_t position, fill_start;
    size_t fill_raw;
};

// Before a read into Stream's buffer: notes where the file stands.  False
// when DOS cannot tell.
bool Note_Fill_Start(FILE* stream);

// After that read, which gave Got raw bytes.
void Note_Fill(FILE* stream, size_t got);

// Writes Length bytes of Text to Stream in text mode; the number of bytes
// of Text that reached DOS.  A short or failed write sets the error flag.
size_t Write_Text(FILE* stream, const char* text, size_t length);

#endif
