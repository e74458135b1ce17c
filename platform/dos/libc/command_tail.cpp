#include "command_tail.hpp"

#include <stdlib.h>
#include <string.h>

namespace {

bool Is_Blank(char item) { return item == ' ' || item == '\t'; }

// Walks Tail once.  Counts the words and the characters they keep; when
// Vector is not null it also stores each word, NUL-terminated, at Text
// and its start in Vector.
void Scan(const char* tail, size_t length, size_t& words, size_t& characters,
          char** vector, char* text) {
    words = characters = 0;
    size_t i = 0;
    for (;;) {
        while (i < length && Is_Blank(tail[i])) ++i;
        if (i == length) return;
        if (vector != nullptr) vector[words] = text + characters + words;
        bool quoted = false;
        for (; i < length && (quoted || !Is_Blank(tail[i])); ++i) {
            if (tail[i] == '"') {
                quoted = !quoted;
            } else {
                if (vector != nullptr) text[characters + words] = tail[i];
                ++characters;
            }
        }
        if (vector != nullptr) text[characters + words] = '\0';
        ++words;
    }
}

}  // namespace

// The text of Command_Tail up to its carriage return or its length byte.
size_t Tail_Length(const unsigned char* command_tail) {
    size_t most = command_tail[0] < 126 ? command_tail[0] : 126;
    size_t length = 0;
    while (length < most && command_tail[1 + length] != '\r') ++length;
    return length;
}

char** Build_Argument_Vector(const char* program, const unsigned char* command_tail, int* count) {
    const char* tail = reinterpret_cast<const char*>(command_tail + 1);
    size_t length = Tail_Length(command_tail);
    size_t words, characters;
    *count = 0;
    Scan(tail, length, words, characters, nullptr, nullptr);
    size_t program_length = strlen(program) + 1;
    size_t pointers = (words + 2) * sizeof(char*);
    auto** vector = static_cast<char**>(malloc(pointers + program_length + characters + words));
    if (vector == nullptr) return nullptr;
    char* text = reinterpret_cast<char*>(vector) + pointers;
    memcpy(text, program, program_length);
    vector[0] = text;
    Scan(tail, length, words, characters, vector + 1, text + program_length);
    vector[words + 1] = nullptr;
    *count = static_cast<int>(words + 1);
    return vector;
}
