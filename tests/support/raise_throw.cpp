#include "testing.hpp"

// The test build raises by throwing, so that a test can observe the error
// and the destructors on the way out release what they own.
void Raise(Error_Kind kind, const char* message) { throw Raised{kind, message}; }
