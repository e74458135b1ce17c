#include "text_mode.hpp"

#include <string.h>

#include "byte_search.hpp"

// One search for the carriage return and the Ctrl-Z together: a block
// without either (a file with bare LF line ends) is looked at once and not
// moved; otherwise each run between carriage returns moves down whole.
size_t Fold_Input(char* data, size_t length, bool& ended) {
    size_t kept = 0, from = 0;
    for (;;) {
        const char* stop =
            reinterpret_cast<const char*>(Find_Either(data + from, '\r', Control_Z, length - from));
        size_t run = (stop == nullptr ? length : static_cast<size_t>(stop - data)) - from;
        if (kept != from) memmove(data + kept, data + from, run);
        kept += run;
        from += run;
        if (stop == nullptr) return kept;
        if (*stop == Control_Z) {
            ended = true;
            return kept;
        }
        ++from;
    }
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
