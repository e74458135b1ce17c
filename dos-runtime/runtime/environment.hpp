// The program's environment block and the path DOS stores after it.
#ifndef TERN_DOS_ENVIRONMENT_HPP
#define TERN_DOS_ENVIRONMENT_HPP

// The value of variable Name (its exact upper-case spelling), or null.
const char* Environment_Value(const char* name);

// The program's full path, which DOS 3 and later put after the
// environment; the empty text if it is missing.
const char* Program_Path();

#endif
