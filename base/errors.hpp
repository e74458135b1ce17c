// Errors: named conditions that end the operation that raised them.
//
// The shell handles none of them.  Raise never returns: in the program it
// ends in the report of an unhandled error (exit status 1); a test binary
// links its own Raise that throws, so that unwinding can be checked.  It is
// declared here, at the bottom, and defined at the top (startup/raise.cpp):
// a seam of the link, not an include.
#ifndef TERN_ERRORS_HPP
#define TERN_ERRORS_HPP

#include "platform.hpp"

enum class Error_Kind {
    End_Of_Input,  // a line read begins at the end of its input
    Device,        // a read or a write that the C library failed
    Status,        // a text file used while it is not open
    Mode,          // a text file used in the other direction
    Constraint,    // a value out of its range, an arithmetic fault
    Program,       // a fault or system exception that fits no other kind
    Storage,       // memory exhausted, or a stack overflow
};

// The upper-case name that the report prints for Kind.
const char* Error_Name(Error_Kind kind) noexcept;

// Raises an error of Kind with Message, which may be empty and must stay
// valid until the process ends (a literal, as a rule).
[[noreturn]] void Raise(Error_Kind kind, const char* message);

#define TERN_STRINGIFY_(x) #x
#define TERN_STRINGIFY(x) TERN_STRINGIFY_(x)

// "file:line" of the raising statement, or the empty message on DOS.
#define TERN_PLACE TERN_MESSAGE(__FILE_NAME__ ":" TERN_STRINGIFY(__LINE__))

// Raises Kind with the place of detection as its message.
#define TERN_RAISE_HERE(kind) Raise((kind), TERN_PLACE)

#endif
