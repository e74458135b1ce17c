#include "text_mode.hpp"

size_t Fold_Input(char* data, size_t length, bool& ended) {
    size_t kept = 0;
    for (size_t i = 0; i < length; ++i) {
        char item = data[i];
        if (item == Control_Z) {
            ended = true;
            break;
        }
        if (item != '\r') data[kept++] = item;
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
