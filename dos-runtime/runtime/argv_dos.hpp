// main's argument vector on DOS: the services that argv.hpp's builder
// needs, through INT 21h.
#ifndef TERN_DOS_ARGV_DOS_HPP
#define TERN_DOS_ARGV_DOS_HPP

#include <stddef.h>

// The DOS start-up's entry: Build_Arguments through INT 21h, with the C
// library's malloc and free.  Command_Tail points to a copy of
// the 128 bytes at offset 80h of the program segment prefix, taken before
// anything has used the default transfer area there.  With Expand false
// the words are only split: no pattern is looked up, no file read.
char** Build_Argument_Vector(const char* program_path, const unsigned char* command_tail,
                             int* count, bool expand = true);

#endif
