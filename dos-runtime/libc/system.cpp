// system: EXEC of the command processor named by COMSPEC with the tail
// " /C command".  A command that does not fit the tail whole is refused,
// with a message, and never cut short; a command processor that cannot be
// found or started is reported the same way.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "environment.hpp"
#include "dos.hpp"
#include "exec.hpp"

namespace {

const char Switch[] = " /C ";
const size_t Switch_Length = sizeof Switch - 1;
const size_t Longest_Command = Command_Tail_Room - Switch_Length;

// A tail ends at the first carriage return, so a command holding one
// cannot be passed whole either.
bool Fits_Tail(const char* command, size_t length) {
    if (length > Longest_Command) return false;
    for (size_t i = 0; i < length; ++i)
        if (command[i] == '\r') return false;
    return true;
}

}  // namespace

int system(const char* command) {
    const char* path = Environment_Value("COMSPEC");
    if (command == nullptr) return path != nullptr;
    if (path == nullptr) {
        fputs("system: COMSPEC is not set, not run\n", stderr);
        return -1;
    }
    size_t length = strlen(command);
    if (!Fits_Tail(command, length)) {
        fputs("system: command does not fit a DOS command tail, not run\n", stderr);
        return -1;
    }
    char tail[Command_Tail_Room];
    memcpy(tail, Switch, Switch_Length);
    memcpy(tail + Switch_Length, command, length);
    int status = Exec(path, tail, Switch_Length + length);
    if (status == -1) fputs("system: the command processor could not be started, not run\n", stderr);
    return status;
}
