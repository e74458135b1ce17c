#include "../base/errors.hpp"
#include "termination.hpp"

// No part of the program handles an error, so raising one is the report.
void Raise(Error_Kind kind, const char* message) { Report_Unhandled(kind, message); }
