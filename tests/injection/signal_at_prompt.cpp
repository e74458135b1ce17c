// tern itself, linked with --wrap=write: at its third write to standard
// output (the third prompt) a signal ends it by its default action, which
// no hand-over can follow: a SIGTERM from outside, or with BROKEN_PIPE the
// kernel's SIGPIPE, standard output having become a pipe whose reader is
// gone.
#include <signal.h>
#include <unistd.h>

extern "C" ssize_t __real_write(int descriptor, const void* data, size_t length);

namespace {

int writes_to_output = 0;

void Signal_At_Prompt() {
#ifdef BROKEN_PIPE
    int ends[2];
    if (pipe(ends) != 0 || close(ends[0]) != 0 || dup2(ends[1], 1) != 1) _exit(99);
#else
    kill(getpid(), SIGTERM);
#endif
}

}  // namespace

extern "C" ssize_t __wrap_write(int descriptor, const void* data, size_t length) {
    if (descriptor == 1 && ++writes_to_output == 3) Signal_At_Prompt();
    return __real_write(descriptor, data, length);
}
