// What the C library's system answers about a command, read the way of
// each system: command_status-linux.cpp, -win32.cpp, -dos.cpp.
#ifndef TERN_COMMAND_STATUS_HPP
#define TERN_COMMAND_STATUS_HPP

// Called right before dosshell: clears what After_Command reads besides
// the status (errno, where the C library leaves the cause there).
void Before_Command() noexcept;

// Called right after dosshell with the status it answered.  When the
// command processor could not be started at all, writes one line on
// standard error that says the command was not run and why, and returns.
// When the command was ended by the interrupt or quit key (Linux), ends
// the program by the same signal, as the key at the prompt would.  Any
// other status is the command's own, and nothing is done.
void After_Command(int status) noexcept;

#endif
