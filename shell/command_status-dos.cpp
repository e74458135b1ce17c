// The status of a command on DOS: the DOS runtime's system answers the
// command processor's exit code, or -1 when it could not start it, and
// then it has written the reason on standard error itself.  Ctrl-C during
// a command is the command processor's affair: it ends the command, and
// the shell goes on.
#include "command_status.hpp"

void Before_Command() noexcept {}

void After_Command(int) noexcept {}
