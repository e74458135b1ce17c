// The process arguments, as the C start-up passed them to main.
#ifndef TERN_ARGUMENTS_HPP
#define TERN_ARGUMENTS_HPP

#include <stddef.h>

// Remembers main's Count and Vector; element 0 is the program's name.
void Record_Arguments(int count, char** vector) noexcept;

// The number of arguments, the program's own name not counted.
size_t Argument_Count() noexcept;

// The NUL-terminated bytes of argument Number, 1 to Argument_Count, as the
// start-up passed them; any other Number raises the constraint error.
const char* Argument(size_t number);

#endif
