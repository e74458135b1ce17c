// Building main's argument vector; the rules are in argv.hpp.
//
// Every argument goes into one pool, each behind the previous one with its
// NUL; the vector is made from the pool at the end, so the result is one
// block.  A word is scanned straight into the pool; when it turns out to be
// a pattern or an @ word it is copied out, the pool is cut back, and what
// it expands to takes its place.  Running out of memory sets a flag that
// every step checks; the caller then gets null.
//
// Map: growing buffers; scanning words; patterns; response files; the
// vector.
#include "argv.hpp"

#include <stdint.h>
#include <string.h>

#include "dos.hpp"

namespace {

// ------------------------------------------------------- growing buffers

struct Buffer {
    char* data;
    size_t length, capacity;
};

struct Builder {
    const Argument_System* system;
    Buffer pool;  // the arguments, each ended by NUL
    int count;    // how many the pool holds
    bool exhausted;
};

// Makes room in Into for More bytes, doubling; false (and the exhausted
// flag) when memory has run out, Into left as it was.
bool Reserve(Builder& builder, Buffer& into, size_t more) {
    if (builder.exhausted) return false;
    if (into.capacity - into.length >= more) return true;
    size_t capacity = into.capacity == 0 ? 64 : into.capacity;
    while (capacity - into.length < more) capacity *= 2;
    char* data = static_cast<char*>(builder.system->allocate(capacity));
    if (data == nullptr) {
        builder.exhausted = true;
        return false;
    }
    if (into.data != nullptr) {
        memcpy(data, into.data, into.length);
        builder.system->release(into.data);
    }
    into.data = data;
    into.capacity = capacity;
    return true;
}

// Appends Length bytes of Text to Into.
bool Append(Builder& builder, Buffer& into, const char* text, size_t length) {
    if (!Reserve(builder, into, length)) return false;
    memcpy(into.data + into.length, text, length);
    into.length += length;
    return true;
}

// Appends Text and its NUL to the pool as one more argument.
void Add_Argument(Builder& builder, const char* text) {
    if (Append(builder, builder.pool, text, strlen(text) + 1)) ++builder.count;
}

void Release_Buffer(Builder& builder, Buffer& buffer) {
    if (buffer.data != nullptr) builder.system->release(buffer.data);
    buffer = Buffer{nullptr, 0, 0};
}

// ---------------------------------------------------------- scanning words

struct Scanner {
    const char* next;
    const char* end;
};

bool Is_Line_End(char c) { return c == '\r' || c == '\n' || c == '\0'; }
bool Is_Blank(char c) { return c == ' ' || c == '\t' || Is_Line_End(c); }

// Scans the next word into the pool, unquoted and ended by NUL but not yet
// counted; false when only blanks are left.  Quoted tells whether the word
// held a double quote.
bool Scan_Word(Builder& builder, Scanner& scanner, bool& quoted) {
    while (scanner.next != scanner.end && Is_Blank(*scanner.next)) ++scanner.next;
    if (scanner.next == scanner.end) return false;
    bool in_quotes = false;
    quoted = false;
    for (; scanner.next != scanner.end; ++scanner.next) {
        char c = *scanner.next;
        if (c == '"') {
            in_quotes = !in_quotes;
            quoted = true;
        } else if (in_quotes ? Is_Line_End(c) : Is_Blank(c)) {
            break;
        } else if (!Append(builder, builder.pool, &c, 1)) {
            return false;
        }
    }
    return Append(builder, builder.pool, "", 1);
}

// ----------------------------------------------------------------- patterns

// Characters that no DOS name can hold (besides the wildcards and the
// separators of a path).  Kernels differ in how a search treats them: one
// takes the name as it is and matches nothing, another ends the name there.
bool Not_In_Names(char c) {
    static const char others[] = "+,;=[]<>|";
    return static_cast<unsigned char>(c) < 0x20 || memchr(others, c, sizeof others - 1) != nullptr;
}

// Whether Word holds * or ? and nothing that would make the search's
// answer depend on the kernel.
bool Is_Pattern(const char* word) {
    bool wildcard = false;
    for (; *word != '\0'; ++word) {
        if (Not_In_Names(*word)) return false;
        if (*word == '*' || *word == '?') wildcard = true;
    }
    return wildcard;
}

// The length of Pattern's directory part: up to its last \, / or :.
size_t Directory_Length(const char* pattern) {
    size_t length = 0;
    for (size_t i = 0; pattern[i] != '\0'; ++i)
        if (pattern[i] == '\\' || pattern[i] == '/' || pattern[i] == ':') length = i + 1;
    return length;
}

// Whether A sorts after B, comparing character codes.
bool After(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) ++a, ++b;
    return static_cast<unsigned char>(*a) > static_cast<unsigned char>(*b);
}

// Sorts Count names, given by their offsets in Names (a Shell sort: no
// recursion, no memory, and quick enough for a directory's worth).
void Sort_Names(const char* names, size_t* offsets, size_t count) {
    for (size_t gap = count / 2; gap > 0; gap /= 2)
        for (size_t i = gap; i < count; ++i)
            for (size_t j = i; j >= gap && After(names + offsets[j - gap], names + offsets[j]);
                 j -= gap) {
                size_t swap = offsets[j];
                offsets[j] = offsets[j - gap];
                offsets[j - gap] = swap;
            }
}

// Collects the names that Pattern matches into Names, and their offsets
// into Offsets; false when memory ran out.
bool Find_Names(Builder& builder, const char* pattern, Buffer& names, Buffer& offsets) {
    char name[Found_Name_Size];
    for (bool found = builder.system->find_first(pattern, name); found;
         found = builder.system->find_next(name)) {
        size_t offset = names.length;
        name[Found_Name_Size - 1] = '\0';
        if (!Append(builder, names, name, strlen(name) + 1)) return false;
        if (!Append(builder, offsets, reinterpret_cast<const char*>(&offset), sizeof offset))
            return false;
    }
    return true;
}

// Adds the names of the files that Pattern matches, sorted, behind its
// directory part; false when nothing matched (or memory ran out).
bool Expand_Pattern(Builder& builder, const char* pattern) {
    Buffer names{nullptr, 0, 0}, offsets{nullptr, 0, 0};
    size_t matches = 0;
    if (Find_Names(builder, pattern, names, offsets)) {
        matches = offsets.length / sizeof(size_t);
        size_t* order = reinterpret_cast<size_t*>(offsets.data);
        Sort_Names(names.data, order, matches);
        size_t directory = Directory_Length(pattern);
        for (size_t i = 0; i < matches; ++i) {
            const char* name = names.data + order[i];
            if (Append(builder, builder.pool, pattern, directory)) Add_Argument(builder, name);
        }
    }
    Release_Buffer(builder, names);
    Release_Buffer(builder, offsets);
    return matches > 0;
}

// ------------------------------------------------------------ response files

void Add_Words(Builder& builder, Scanner& scanner, int depth);

// Reads the whole file at Path into Text; false when it cannot be opened or
// read, or memory ran out (the file is closed in every case).
bool Read_File(Builder& builder, const char* path, Buffer& text) {
    int handle = builder.system->open_file(path);
    if (handle < 0) return false;
    long got = 0;
    do {
        if (!Reserve(builder, text, 512)) break;
        got = builder.system->read_file(handle, text.data + text.length,
                                        text.capacity - text.length);
        if (got > 0) text.length += static_cast<size_t>(got);
    } while (got > 0);
    builder.system->close_file(handle);
    return got == 0 && !builder.exhausted;
}

// Adds the words of the response file at Path, read at Depth; false when
// it cannot be opened or read.
bool Expand_Response_File(Builder& builder, const char* path, int depth) {
    Buffer text{nullptr, 0, 0};
    bool read = Read_File(builder, path, text);
    if (read) {
        size_t length = 0;
        while (length < text.length && text.data[length] != '\x1a') ++length;
        Scanner scanner{text.data, text.data + length};
        Add_Words(builder, scanner, depth);
    }
    Release_Buffer(builder, text);
    return read;
}

// ---------------------------------------------------------------- the vector

// Expands the word just scanned into the pool at Start, when the rules say
// so; it stays as it is otherwise.
void Add_Scanned_Word(Builder& builder, size_t start, bool quoted, int depth) {
    const char* word = builder.pool.data + start;
    bool response = word[0] == '@';
    if (quoted || (response ? depth >= Response_File_Depth : !Is_Pattern(word))) {
        ++builder.count;
        return;
    }
    size_t length = builder.pool.length - start;
    char* copy = static_cast<char*>(builder.system->allocate(length));
    if (copy == nullptr) {
        builder.exhausted = true;
        return;
    }
    memcpy(copy, word, length);
    builder.pool.length = start;
    bool replaced = response ? Expand_Response_File(builder, copy + 1, depth + 1)
                             : Expand_Pattern(builder, copy);
    if (!replaced) Add_Argument(builder, copy);
    builder.system->release(copy);
}

// Adds every word that Scanner yields, read at Depth (0: the command tail).
void Add_Words(Builder& builder, Scanner& scanner, int depth) {
    bool quoted = false;
    for (size_t start = builder.pool.length; Scan_Word(builder, scanner, quoted);
         start = builder.pool.length)
        Add_Scanned_Word(builder, start, quoted, depth);
}

// The vector of the Count arguments in Pool, with a copy of the pool behind
// its pointers; null when memory ran out.
char** Make_Vector(Builder& builder) {
    size_t table = (static_cast<size_t>(builder.count) + 1) * sizeof(char*);
    char** vector = static_cast<char**>(builder.system->allocate(table + builder.pool.length));
    if (vector == nullptr) return nullptr;
    char* strings = reinterpret_cast<char*>(vector) + table;
    memcpy(strings, builder.pool.data, builder.pool.length);
    for (int i = 0; i < builder.count; ++i) {
        vector[i] = strings;
        strings += strlen(strings) + 1;
    }
    vector[builder.count] = nullptr;
    return vector;
}

}  // namespace

char** Build_Arguments(const Argument_System& system, const char* program_path,
                       const unsigned char* command_tail, int* count) {
    Builder builder{&system, {nullptr, 0, 0}, 0, false};
    Add_Argument(builder, program_path);
    const char* tail = reinterpret_cast<const char*>(command_tail) + 1;
    Scanner scanner{tail, tail + Command_Tail_Length(command_tail)};
    Add_Words(builder, scanner, 0);
    char** vector = builder.exhausted ? nullptr : Make_Vector(builder);
    Release_Buffer(builder, builder.pool);
    *count = vector == nullptr ? 0 : builder.count;
    return vector;
}
