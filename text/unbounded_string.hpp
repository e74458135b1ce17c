// Unbounded_String: a string of 8-bit characters of any length, with value
// semantics.  Assignment copies; each variable owns its text.  Positions
// count from 1, and a search that finds nothing answers 0.
//
// An empty string owns no memory, so declaring one cannot fail.  Every
// operation that needs memory raises the storage error when it gets none and
// then leaves the string as it was.
#ifndef TERN_UNBOUNDED_STRING_HPP
#define TERN_UNBOUNDED_STRING_HPP

#include <stddef.h>
#include <string.h>

class Unbounded_String {
public:
    Unbounded_String() noexcept = default;
    Unbounded_String(const char* text, size_t length);
    Unbounded_String(const Unbounded_String& other);
    Unbounded_String(Unbounded_String&& other) noexcept;
    Unbounded_String& operator=(const Unbounded_String& other);
    Unbounded_String& operator=(Unbounded_String&& other) noexcept;
    ~Unbounded_String();

    // Takes over Buffer, a block from Allocate with Capacity bytes of which
    // the first Length hold the text; the old text is released.
    void Adopt(char* buffer, size_t length, size_t capacity) noexcept;

    // Replaces the value by Length characters of Text, in the block the
    // string already owns when that fits.  Text must not point into this
    // string.  When memory runs out the value stays as it was.
    void Assign(const char* text, size_t length);

    size_t Length() const noexcept { return length_; }

    // The characters, not terminated; valid until the string next changes.
    const char* Data() const noexcept { return data_; }

    // Position of the first Item after position From, or 0 if none.
    size_t Index(char item, size_t from = 0) const noexcept;

    // Text must not point into this string (append a copy instead).
    void Append(const char* text, size_t length);

    // Same length and the same character at every position.  In line: a
    // text of another length, the common case, costs one comparison.
    bool Equals(const char* text, size_t length) const noexcept {
        return length == length_ && (length == 0 || memcmp(data_, text, length) == 0);
    }

    void Swap(Unbounded_String& other) noexcept;

private:
    // Assign by a block of its own.
    [[gnu::noinline]] void Replace(const char* text, size_t length);

    char* data_ = nullptr;
    size_t length_ = 0;
    size_t capacity_ = 0;
};

#endif
