// Start-up and shut-down of the program's services, and the report of an
// error that nothing handles.
#ifndef TERN_TERMINATION_HPP
#define TERN_TERMINATION_HPP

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
// then exits with status 1.  Allocates nothing, so fault handlers may call
// it.
[[noreturn]] void Report_Unhandled(Error_Kind kind, const char* message) noexcept;

#endif
