// The block is a run of NAME=value texts, each ended by a NUL, then one
// more NUL, a word (the count of texts that follow, 1) and the path.
#include "environment.hpp"

#include <string.h>

#include "dos.hpp"

namespace {

// Past the double NUL that ends the variables.
const char* Environment_End() {
    const char* entry = Environment();
    while (*entry != '\0') entry += strlen(entry) + 1;
    return entry + 1;
}

}  // namespace

const char* Environment_Value(const char* name) {
    size_t length = strlen(name);
    for (const char* entry = Environment(); *entry != '\0'; entry += strlen(entry) + 1)
        if (memcmp(entry, name, length) == 0 && entry[length] == '=') return entry + length + 1;
    return nullptr;
}

const char* Program_Path() {
    const char* end = Environment_End();
    if (end[0] == 0 && end[1] == 0) return "";
    return end + 2;
}
