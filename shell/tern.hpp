// The shell: the main procedure and the splitting of a command line.
#ifndef TERN_TERN_HPP
#define TERN_TERN_HPP

#include "../text/unbounded_string.hpp"

// Runs the shell once: with arguments, the commands they hold; without,
// the commands of each line read until the line "exit".  Returns only in
// those two cases; the end of input and every other failure raise.
void tern();

// Runs every command of Line that a ";" ends, in order, stopping at the
// first empty one.  Text after the last ";" is never run.
void Parse_Command_Line(const Unbounded_String& line);

#endif
