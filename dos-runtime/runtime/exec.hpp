// Running a program with DOS EXEC.
#ifndef TERN_DOS_EXEC_HPP
#define TERN_DOS_EXEC_HPP

#include <stddef.h>

// Runs the program at Path with the command tail Tail (Length characters,
// at most Command_Tail_Room of dos.hpp, with no carriage return) and the
// program's own environment, and waits for it.  Its exit code, or -1 when
// DOS cannot start it.
int Exec(const char* path, const char* tail, size_t length);

#endif
