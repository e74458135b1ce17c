// Standard input shared with the commands, on the DOS runtime.  Its input
// is a file (DOS makes the pipes of its command processor temporary files)
// or a device, which gives a line per read.  fflush gives back what the
// stream read and the text layer has not used: it sets a file back to the
// first byte not used, as the runtime's text mode counts the carriage
// returns it folded away, and lets the stream read on past an end of input
// (a Ctrl-Z, the end of the file) that it met before the command.
#include "shared_input.hpp"

namespace {
FILE* shared = nullptr;
}

FILE* Share_Input(FILE* stream, int) {
    shared = stream;
    return stream;
}

void Hand_Over_Input(FILE* stream) {
    if (stream != nullptr && stream == shared) fflush(stream);
}

// The runtime's position is the stream's own: nothing lags behind.  Run
// before every prompt, and using no stack, it skips the split stack's
// check (as the reader's look and take do: stream_io-dos.cpp).
[[gnu::no_split_stack]] void Catch_Up_Input(FILE* stream);
void Catch_Up_Input(FILE*) {}

// A file on DOS can always be set back.
bool Can_Give_Back_Input(FILE* stream) { return stream != nullptr && stream == shared; }
