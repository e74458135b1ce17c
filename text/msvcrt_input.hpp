// Between the two msvcrt.dll files of the text layer: the reader tells the
// sharing of standard input when a stream's buffer is about to be refilled.
#ifndef TERN_MSVCRT_INPUT_HPP
#define TERN_MSVCRT_INPUT_HPP

#include <stdio.h>

// Called right before msvcrt refills Stream's empty buffer.
void Note_Refill(FILE* stream);

#endif
