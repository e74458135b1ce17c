// tern itself, linked with --wrap=lseek64,--wrap=splice,--wrap=recv: the
// first call that moves standard input (an lseek that sets it, lseek64 with
// 64-bit offsets; a splice or receive that consumes from it) meets a fault
// signal sent from outside, just before the call when built with
// FAULT_BEFORE_MOVE, else just after it returned.  The report's hand-over must then move the input neither
// twice nor not at all.
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

extern "C" {
off64_t __real_lseek64(int descriptor, off64_t offset, int whence);
ssize_t __real_splice(int in, loff_t* in_offset, int out, loff_t* out_offset, size_t length,
                      unsigned flags);
ssize_t __real_recv(int descriptor, void* buffer, size_t length, int flags);
}

namespace {

bool sent = false;

#ifdef FAULT_BEFORE_MOVE
const bool Before = true;
#else
const bool Before = false;
#endif

// Runs Call, sending the fault before or after it the first time Moves.
template <typename Call>
auto Faulting(bool moves, Call call) {
    bool now = moves && !sent;
    if (now) sent = true;
    if (now && Before) kill(getpid(), SIGSEGV);
    auto result = call();
    if (now && !Before) kill(getpid(), SIGSEGV);
    return result;
}

}  // namespace

extern "C" off64_t __wrap_lseek64(int descriptor, off64_t offset, int whence) {
    return Faulting(descriptor == 0 && (whence != SEEK_CUR || offset != 0),
                    [=] { return __real_lseek64(descriptor, offset, whence); });
}

extern "C" ssize_t __wrap_splice(int in, loff_t* in_offset, int out, loff_t* out_offset,
                                 size_t length, unsigned flags) {
    return Faulting(in == 0, [=] {
        return __real_splice(in, in_offset, out, out_offset, length, flags);
    });
}

extern "C" ssize_t __wrap_recv(int descriptor, void* buffer, size_t length, int flags) {
    return Faulting(descriptor == 0 && (flags & MSG_PEEK) == 0,
                    [=] { return __real_recv(descriptor, buffer, length, flags); });
}
