// A dosshell for stress runs: instead of running a command it writes the
// length and CRC-32 of the text it was handed to descriptor 3, one line
// each, so that a run can hand on any bytes in any amount and be checked
// afterwards.  Descriptor 3 is buffered; exit flushes it.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "shell/dosshell.h"

namespace {

FILE* tally = nullptr;

// The CRC-32 of zip and zlib (reflected, polynomial 0xEDB88320).
uint32_t Crc32(const char* text, size_t length) {
    static uint32_t table[256];
    if (table[1] == 0) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
    }
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i)
        crc = table[(crc ^ static_cast<unsigned char>(text[i])) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

}  // namespace

extern "C" int dosshell(const char* command) {
    if (tally == nullptr && (tally = fdopen(3, "w")) == nullptr) abort();
    size_t length = strlen(command);
    fprintf(tally, "%zu %08x\n", length, static_cast<unsigned>(Crc32(command, length)));
    return 0;
}
