// Start-up and shut-down of the program's services, and the report of an
// error that nothing handles.
#ifndef TERN_TERMINATION_HPP
#define TERN_TERMINATION_HPP

#include <stddef.h>

#include "../base/errors.hpp"

// Sets up the services, the standard files last.  Called once by main,
// before the shell runs.
void Start_Up();

// Finalises the services, the last set up first: an open line on standard
// output gets its line end.  Runs at most once, whoever calls it.
void Shut_Down();

// The end of the program after an unhandled error: shuts down unless that
// was done, writes a line end, "raised ", the name of Kind, " : " and
// Message when Message is not empty, and a line end to standard error,
// then exits with status 1.  It writes through the streams and ends by
// exit, so it is only for errors raised by the program's own code: the
// fault handlers call Report_Fault instead.
[[noreturn]] void Report_Unhandled(Error_Kind kind, const char* message) noexcept;

// How the report of a processor fault writes: all Length bytes of Text to
// standard output (Descriptor 1) or standard error (2) with system calls
// alone, each line feed as the system's text mode writes a line end.
// False when not all of them could be written.
using Raw_Write = bool (*)(int descriptor, const char* text, size_t length) noexcept;

// The report after a processor fault, for a handler that may have stopped
// the program inside the C library, holding one of its locks: the steps
// and the bytes of Report_Unhandled (standard input handed over, the open
// line ended, the report), each write through Write from a buffer on the
// stack, and nothing of the C library's streams, allocator or exit.  It
// returns; the handler then ends the process at once with status 1.
void Report_Fault(Error_Kind kind, const char* message, Raw_Write write) noexcept;

#endif
