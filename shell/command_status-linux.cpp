// The status of a command on Linux, from glibc's system.
//
// system answers the wait status of /bin/sh -c.  When the shell could not
// be started at all (the command text is longer than one argument may be,
// 128 KiB with its NUL; fork failed; /bin/sh is missing), glibc answers
// the status of an exit with 127, as for a command that was not found,
// and leaves the cause in errno; a command that ran leaves errno alone.
// So errno is cleared before the call, and 127 with a cause is a start
// that failed.
//
// While the command runs, system makes the shell ignore SIGINT and
// SIGQUIT, so the key kills only the command.  A command ended by either
// signal ends the shell by the same signal, with its default action, as
// the key would have done at the prompt; where the shell was started with
// the signal ignored, the key would not end it at the prompt either, and
// it goes on.
#include "command_status.hpp"

#include <errno.h>
#include <signal.h>
#include <sys/wait.h>

#include "not_run.hpp"

namespace {

void End_By(int signal_number) noexcept {
    struct sigaction action;
    if (sigaction(signal_number, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) return;
    action.sa_handler = SIG_DFL;
    sigaction(signal_number, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal_number);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal_number);
}

}  // namespace

void Before_Command() noexcept { errno = 0; }

void After_Command(int status) noexcept {
    int cause = errno;
    if (status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 127 && cause != 0) {
        Report_Not_Run(cause);
    } else if (status != -1 && WIFSIGNALED(status)) {
        int signal_number = WTERMSIG(status);
        if (signal_number == SIGINT || signal_number == SIGQUIT) End_By(signal_number);
    }
}
