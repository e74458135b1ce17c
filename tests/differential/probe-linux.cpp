// The differential test's command on Linux (probe.hpp): plain reads and
// writes of the descriptors, a Ctrl-Z being an ordinary byte there.
#include <errno.h>
#include <unistd.h>

#include "probe.hpp"

const char Probe_Line_End[] = "\n";

bool Probe_Read(unsigned char& byte) {
    ssize_t got;
    do got = read(0, &byte, 1);
    while (got < 0 && errno == EINTR);
    return got == 1;
}

void Probe_Write(const char* data, size_t length) {
    while (length > 0) {
        ssize_t put = write(1, data, length);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return;
        data += put;
        length -= static_cast<size_t>(put);
    }
}

int main(int argc, char** argv) { return Probe_Main(argc, argv); }
