// How a line is read.
//
// The reader scans the stream's own buffer for the line feed (memchr) and
// takes what it has used, a buffer at a time.  A line that lies whole in
// the buffer goes straight into the receiving string: one copy, and no
// allocation when the string's block already fits.  Any other line is
// gathered first, its first 1024 characters in a buffer on the stack, then
// in a heap block that grows by half whenever it fills: the whole line
// costs O(n) copying, at most one and a half times its length in memory
// where the C library grows the block in place (else two and a half at the
// moment of a move), and a constant depth of stack, whatever its length.
// A block that cannot grow raises the storage error; nothing is then
// assigned.
//
// The line ends at a line feed, which is taken and dropped, or at the end
// of input, which yields whatever was read, however long.  On a regular
// file a form feed right after the line feed is a page mark and is taken
// too: the reader looks at the next character where it stands in the
// buffer, and so never pushes one back.  From a terminal or a pipe nothing
// is looked at, since that could wait for the user.  Every other character
// (carriage return, NUL, a form feed inside a line) is kept as it comes.
#include "ustrings.hpp"

#include <string.h>

#include "stream_io.hpp"
#include "../base/errors.hpp"
#include "../base/memory.hpp"

namespace {

const size_t Chunk_Size = 1024;

// The characters of a line that does not lie whole in the stream's buffer.
// It owns its heap block until the block is handed to the receiving string.
class Line_Buffer {
public:
    Line_Buffer() = default;
    Line_Buffer(const Line_Buffer&) = delete;
    Line_Buffer& operator=(const Line_Buffer&) = delete;
    ~Line_Buffer() { Release(heap_); }

    // Takes the characters of Stream up to the next line feed or the end
    // of input, and answers which of the two (or a failed read) stopped it.
    int Read_Line(FILE* stream) {
        for (;;) {
            size_t available;
            const char* data = Buffered(stream, available);
            if (data == nullptr) return EOF;
            const char* end = static_cast<const char*>(memchr(data, '\n', available));
            size_t count = end == nullptr ? available : static_cast<size_t>(end - data);
            Append(data, count);
            Take(stream, end == nullptr ? count : count + 1);
            if (end != nullptr) return '\n';
        }
    }

    size_t Length() const { return length_; }

    // Hands the line over to Item, whose old value is released.
    void Move_To(Unbounded_String& item) {
        if (heap_ == nullptr) {
            item.Assign(chunk_, length_);
        } else {
            item.Adopt(heap_, length_, capacity_);
            heap_ = nullptr;
        }
    }

private:
    void Append(const char* text, size_t length) {
        while (capacity_ - length_ < length) Grow();
        memcpy(data_ + length_, text, length);
        length_ += length;
    }

    void Grow() {
        const size_t most = static_cast<size_t>(-1);
        if (capacity_ > most / 3 * 2) Heap_Exhausted();
        size_t grown = capacity_ + capacity_ / 2;
        if (heap_ == nullptr) {
            heap_ = static_cast<char*>(Allocate(grown));
            memcpy(heap_, chunk_, length_);
        } else {
            heap_ = static_cast<char*>(Reallocate(heap_, grown));
        }
        data_ = heap_;
        capacity_ = grown;
    }

    char chunk_[Chunk_Size];
    char* heap_ = nullptr;
    char* data_ = chunk_;
    size_t length_ = 0;
    size_t capacity_ = Chunk_Size;
};

// After a line feed on a regular file: takes a form feed that follows.
void Skip_Page_Mark(FILE* stream) {
    size_t available;
    const char* next = Buffered(stream, available);
    if (next == nullptr) {
        if (ferror(stream)) TERN_RAISE_HERE(Error_Kind::Device);
    } else if (*next == '\f') {
        Take(stream, 1);
    }
}

// A line that lies whole in the buffer, with the character after it there
// too where a page mark may follow, goes straight into Item.  False, with
// nothing taken, for any other line.
bool Took_Whole_Line(FILE* stream, bool regular_file, Unbounded_String& item) {
    size_t available;
    const char* data = Buffered(stream, available);
    if (data == nullptr) return false;
    const char* end = static_cast<const char*>(memchr(data, '\n', available));
    if (end == nullptr || (regular_file && end + 1 == data + available)) return false;
    size_t count = static_cast<size_t>(end - data);
    item.Assign(data, count);
    Take(stream, count + (regular_file && end[1] == '\f' ? 2 : 1));
    return true;
}

}  // namespace

void Get_Line(Text_File& file, Unbounded_String& item) {
    Check_Mode(file, File_Mode::In_File);
    FILE* stream = file.Stream;
    if (Took_Whole_Line(stream, file.Regular_File, item)) return;
    Line_Buffer line;
    if (line.Read_Line(stream) == '\n') {
        if (file.Regular_File) Skip_Page_Mark(stream);
    } else {
        if (ferror(stream)) TERN_RAISE_HERE(Error_Kind::Device);
        if (line.Length() == 0) TERN_RAISE_HERE(Error_Kind::End_Of_Input);
    }
    line.Move_To(item);
}

void Get_Line(Unbounded_String& item) { Get_Line(Standard_Input(), item); }

void Put(Text_File& file, const Unbounded_String& item) {
    Check_Mode(file, File_Mode::Out_File);
    Put_Text(file, item.Data(), item.Length());
}

void Put(const Unbounded_String& item) { Put(Standard_Output(), item); }

void Put_Line(Text_File& file, const Unbounded_String& item) {
    Put(file, item);
    New_Line(file);
}

void Put_Line(const Unbounded_String& item) { Put_Line(Standard_Output(), item); }

void Swap(Unbounded_String& a, Unbounded_String& b) noexcept { a.Swap(b); }
