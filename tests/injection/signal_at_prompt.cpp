// tern itself, linked with --wrap=write: at its third write to standard
// output (the third prompt) a SIGTERM from outside ends it by the signal's
// default action, which no hand-over can follow.
#include <signal.h>
#include <unistd.h>

extern "C" ssize_t __real_write(int descriptor, const void* data, size_t length);

namespace {
int writes_to_output = 0;
}

extern "C" ssize_t __wrap_write(int descriptor, const void* data, size_t length) {
    if (descriptor == 1 && ++writes_to_output == 3) kill(getpid(), SIGTERM);
    return __real_write(descriptor, data, length);
}
