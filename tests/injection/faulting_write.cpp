// tern itself, linked with --wrap=write: its second write to standard
// output (the second prompt) goes out, and then the program faults while
// another thread holds the locks of standard output and standard error, as
// a fault inside the C library would leave one of them.  A report that
// waited for a lock would never come.
#include <pthread.h>
#include <stdio.h>
#include <unistd.h>

extern "C" ssize_t __real_write(int descriptor, const void* data, size_t length);

namespace {

int writes_to_output = 0;
int held[2];  // a byte through this pipe says the locks are held

void* Hold_Streams(void*) {
    flockfile(stdout);
    flockfile(stderr);
    __real_write(held[1], "", 1);
    for (;;) pause();
}

void Fault_With_Streams_Held() {
    pthread_t holder;
    char byte;
    if (pipe(held) != 0 || pthread_create(&holder, nullptr, Hold_Streams, nullptr) != 0 ||
        read(held[0], &byte, 1) != 1)
        _exit(99);
    *reinterpret_cast<volatile int*>(16) = 0;
}

}  // namespace

extern "C" ssize_t __wrap_write(int descriptor, const void* data, size_t length) {
    ssize_t done = __real_write(descriptor, data, length);
    if (descriptor == 1 && ++writes_to_output == 2) Fault_With_Streams_Held();
    return done;
}
