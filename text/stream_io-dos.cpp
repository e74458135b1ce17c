// Stream calls on the DOS runtime, whose buffer holds input already folded
// by its text mode (no carriage return, the end at Ctrl-Z); __fpeekbuf
// shows it, refilling it first when it is empty.
#include "stream_io.hpp"

#include <stdio_ext.h>

// These run for every line and use no stack but their return address and
// a register or two, so they skip the split stack's check: the runtime
// keeps room for such leaves below the limit (STACK_LEAF_ROOM), and the
// dos_leaf_stack test holds every unchecked function to it.  (The
// attribute must come before the definition.)
[[gnu::no_split_stack]] const char* Buffered(FILE* stream, size_t& length);
[[gnu::no_split_stack]] void Take(FILE* stream, size_t count);
[[gnu::no_split_stack]] size_t Write_Text(FILE* stream, int descriptor, bool unbuffered,
                                          const char* text, size_t length);

const char* Buffered(FILE* stream, size_t& length) { return __fpeekbuf(stream, &length); }

void Take(FILE* stream, size_t count) { __fskipbuf(stream, count); }

// The runtime folds text mode in its buffer, so every read goes there.
size_t Straight_Size(FILE*) { return 0; }

bool Read_Straight(FILE*, char*, size_t, size_t&) { return false; }

size_t Write_Text(FILE* stream, int, bool, const char* text, size_t length) {
    return fwrite(text, 1, length, stream);
}
