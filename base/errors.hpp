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

// The kinds of error, one row each: the kind, the name that the report
// prints for it (fixed: the manual lists the names and scripts match them),
// and what it means.  Error_Kind and Error_Name are both made from it.
#define TERN_ERROR_TABLE(X)                                                              \
    X(End_Of_Input, "END_OF_INPUT_ERROR", "a line read begins at the end of its input")  \
    X(Device, "DEVICE_ERROR", "a read or a write that the C library failed")             \
    X(Status, "STATUS_ERROR", "a text file used while it is not open")                   \
    X(Mode, "MODE_ERROR", "a text file used in the other direction")                     \
    X(Constraint, "CONSTRAINT_ERROR", "a value out of its range, an arithmetic fault")   \
    X(Program, "PROGRAM_ERROR", "a fault or system exception that fits no other kind")   \
    X(Storage, "STORAGE_ERROR", "memory exhausted, or a stack overflow")

enum class Error_Kind {
#define TERN_ERROR_KIND_(kind, name, meaning) kind,
    TERN_ERROR_TABLE(TERN_ERROR_KIND_)
#undef TERN_ERROR_KIND_
};

// The name that the report prints for Kind (PROGRAM_ERROR for a value that
// is no kind).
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
