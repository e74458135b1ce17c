#include "text_mode.hpp"

#include <string.h>

// Searched, not stepped through: a block without a carriage return (a file
// with bare LF line ends) costs two searches and no move; otherwise each run
// between carriage returns moves down whole.
size_t Fold_Input(char* data, size_t length, bool& ended) {
    const void* end = memchr(data, Control_Z, length);
    if (end != nullptr) {
        length = static_cast<size_t>(static_cast<const char*>(end) - data);
        ended = true;
    }
    const char* next = static_cast<const char*>(memchr(data, '\r', length));
    if (next == nullptr) return length;
    size_t kept = static_cast<size_t>(next - data);
    for (size_t from = kept + 1; from < length;) {
        next = static_cast<const char*>(memchr(data + from, '\r', length - from));
        size_t run = (next == nullptr ? length : static_cast<size_t>(next - data)) - from;
        memmove(data + kept, data + from, run);
        kept += run;
        from += run + 1;
    }
    return kept;
}

// A line feed goes out only when both of its bytes fit, so that the CR LF
// pair is never split between two writes.
size_t Expand_Output(const char* text, size_t length, char* out, size_t room, size_t& produced) {
    size_t used = 0, stored = 0;
    while (used < length) {
        char item = text[used];
        if (item == '\n') {
            if (room - stored < 2) break;
            out[stored++] = '\r';
        } else if (stored == room) {
            break;
        }
        out[stored++] = item;
        ++used;
    }
    produced = stored;
    return used;
}
