// The refill of the shared standard input's buffer, between the two
// msvcrt.dll files of the text layer: the reader (stream_io-win32.cpp) asks
// the sharing (shared_input-win32.cpp), which must know the raw bytes behind
// each character, to fill the buffer of the stream it reads.
#ifndef TERN_SHARED_REFILL_HPP
#define TERN_SHARED_REFILL_HPP

#include <stdio.h>

enum class Refill { Filled, Ended, Not_Shared };

// Called when Stream's buffer is empty.  For the standard input that the
// sharing reads itself (a disk file or a pipe) it fills the buffer with the
// characters as text mode gives them and answers Filled, or Ended at the
// end of the shell's input and on a failed read (then with the stream's
// error flag set).  Not_Shared for every other stream: msvcrt refills it.
Refill Refill_Shared(FILE* stream);

#endif
