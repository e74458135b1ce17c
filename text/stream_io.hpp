// The calls the text layer makes on a C stream, each in the cheapest form
// that the system's C library offers.  One implementation file per C
// library: stream_io-linux.cpp (glibc), stream_io-win32.cpp (msvcrt.dll),
// stream_io-dos.cpp (the DOS runtime).  The reader works on the stream's
// own buffer: it looks at what the buffer holds and takes what it has
// used, so that nothing is read twice and nothing is pushed back.  The
// program has one thread, so touching the buffer without a lock is sound.
#ifndef TERN_STREAM_IO_HPP
#define TERN_STREAM_IO_HPP

#include <stddef.h>
#include <stdio.h>

// The characters that Stream's buffer holds and the reader has not taken
// yet: Length of them, from the result, as the C library hands them out
// (folded by text mode where there is one).  An empty buffer is refilled
// first.  At the end of input or on a failed read (ferror tells which) the
// result is null and Length 0.
const char* Buffered(FILE* stream, size_t& length);

// Takes the first Count of the characters that Buffered has just answered.
void Take(FILE* stream, size_t count);

// How many characters Read_Straight takes from Stream at a time: as many
// as its buffer holds, so that a straight read costs no more reads than
// the buffer's refills would.  0 where the C library reads only into its
// buffer: Read_Straight is then not called.
size_t Straight_Size(FILE* stream);

// When Stream's buffer holds nothing, reads its input straight into Room,
// Size bytes with Size at least Straight_Size, in one read of the system:
// a long line's characters then go from the system straight to their
// place.  Count answers those up to the first line feed, which is
// included, or all of them without one; the rest go back into the
// stream's buffer (no more is read than it holds), where Buffered shows
// them next.  Count 0 is the end of input or a failed read (ferror tells
// which).  False, with nothing read, while the buffer holds characters.
bool Read_Straight(FILE* stream, char* room, size_t size, size_t& count);

// Writes Length characters of Text to Stream, whose descriptor is
// Descriptor, and answers how many were taken: all of them unless the
// write failed.  Unbuffered tells that Stream has no buffer.
size_t Write_Text(FILE* stream, int descriptor, bool unbuffered, const char* text,
                  size_t length);

#endif
