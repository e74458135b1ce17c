// DOS text mode, as pure functions over buffers: what the streams do to
// the bytes between DOS and the program.
#ifndef TERN_DOS_TEXT_MODE_HPP
#define TERN_DOS_TEXT_MODE_HPP

#include <stddef.h>

const char Control_Z = 26;

// Folds Length bytes read from DOS in place: every carriage return is
// dropped (so CR LF becomes LF), and a Ctrl-Z ends the input: it and all
// after it are dropped and Ended is set.  Returns the number of bytes kept.
size_t Fold_Input(char* data, size_t length, bool& ended);

// Copies Text to Out, each line feed as CR LF, until Text or Out (Room
// bytes, at least 2) is used up.  Returns the bytes of Text consumed and
// sets Produced to the bytes stored in Out.
size_t Expand_Output(const char* text, size_t length, char* out, size_t room, size_t& produced);

#endif
