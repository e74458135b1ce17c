// The status of a command on Windows, from msvcrt.dll's system.
//
// system answers cmd's exit code, or -1 with the cause in errno when it
// could not start the command processor (COMSPEC names no program that
// runs, say).  A command whose own exit code is -1 gives the same answer,
// and msvcrt may leave errno set after a start that worked, so such a
// command is reported as not run too; nothing tells the two apart.
//
// The interrupt key is not seen here: the console sends Ctrl-C to every
// process attached to it, and the shell, which installs no handler for
// it, ends by the system's default handler, as the command does.
#include "command_status.hpp"

#include <errno.h>

#include "not_run.hpp"

void Before_Command() noexcept { errno = 0; }

void After_Command(int status) noexcept {
    int cause = errno;
    if (status != -1 || cause == 0) return;
    Report_Not_Run(cause);
}
