// The argument vector from a DOS command tail: the minimal rule, kept in
// its own file so that a fuller start-up can replace it.
//
// Blanks and tabs separate words.  A double quote begins or ends a quoted
// stretch, in which blanks and tabs are part of the word; the quotes
// themselves are dropped, so "" is an empty word and a"b c"d is the one
// word ab cd.  Nothing else is special.
#ifndef TERN_DOS_COMMAND_TAIL_HPP
#define TERN_DOS_COMMAND_TAIL_HPP

#include <stddef.h>

// The vector of Program followed by the words of Tail (Length characters),
// ended by a null pointer, in one block from malloc; Count is set to the
// number of words plus one.  Null when memory runs out.
char** Split_Command_Tail(const char* program, const char* tail, size_t length, int& count);

#endif
