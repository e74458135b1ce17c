// Running a program with DOS EXEC.
#ifndef TERN_DOS_EXEC_HPP
#define TERN_DOS_EXEC_HPP

#include <stddef.h>

// The most characters a command tail holds.
const size_t Tail_Room = 126;

// Runs the program at Path with the command tail Tail (Length characters,
// at most Tail_Room, with no carriage return) and the program's own
// environment, and waits for it.  Its exit code, or -1 when DOS cannot
// start it.
int Exec(const char* path, const char* tail, size_t length);

#endif
