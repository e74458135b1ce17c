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

// The vector of Program_Path followed by the words of Command_Tail (a copy
// of the 128 bytes at offset 80h of the PSP: a length byte, up to 126
// characters, a carriage return), ended by a null pointer, in one block
// from malloc; Count is set to the number of elements before the null.
// Null, with Count 0, when memory runs out.  The fuller start-up offers
// the same call.
char** Build_Argument_Vector(const char* program_path, const unsigned char* command_tail,
                             int* count);

#endif
