// The calls the text layer makes on a C stream, each in the cheapest form
// that the system's C library offers.  One implementation file per C
// library: stream_io-linux.cpp (glibc), stream_io-win32.cpp (msvcrt.dll),
// stream_io-dos.cpp (the DOS runtime).  The program has one thread, so the
// forms that take no stream lock are sound.
#ifndef TERN_STREAM_IO_HPP
#define TERN_STREAM_IO_HPP

#include <stddef.h>
#include <stdio.h>

// The next character as an unsigned char, or EOF at the end of input or
// on a failed read (ferror tells which).
int Next_Char(FILE* stream);

// Pushes Item back so that the next read returns it; EOF on failure.
int Push_Back(int item, FILE* stream);

// Reads characters of Stream into Buffer, which has Room + 1 bytes, until
// a line feed (consumed, not stored), the end of input or a failed read,
// or until it has stored enough for one call.  Answers the count stored;
// Stop becomes '\n', EOF (ferror tells a failed read from the end) or 0
// when the line goes on.
size_t Read_Piece(FILE* stream, char* buffer, size_t room, int& stop);

// Writes Length characters of Text to Stream, whose descriptor is
// Descriptor, and answers how many were taken: all of them unless the
// write failed.  Unbuffered tells that Stream has no buffer.
size_t Write_Text(FILE* stream, int descriptor, bool unbuffered, const char* text,
                  size_t length);

#endif
