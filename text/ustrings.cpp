// How a line is read.
//
// The reader scans the stream's own buffer for the line feed (memchr) and
// takes what it has used.  A line that lies whole in the buffer goes
// straight into the receiving string: one copy, and no allocation when the
// string's block already fits.  Any other line is gathered in a block of
// its own, its first 1024 characters in a buffer on the stack, then on the
// heap.  What the stream's buffer holds of it is copied there.  Once the
// line is as long as that buffer, the rest is read straight into the
// block where the C library allows (glibc), a buffer's worth per read,
// and what the last read brought beyond the line feed goes back into the
// stream's buffer.  So each character of a long line but the first
// buffer's worth is copied once, by the system, into the block that the
// receiving string then takes over.  Elsewhere, and for a shorter line,
// the rest comes through the stream's buffer too, a buffer at a time.
//
// The block grows by half whenever it is full (before a straight read, by
// as much as the read needs where that is more, and for a line that has
// filled the stream's buffer, by that and two straight reads at once);
// where that much memory cannot be had, by half of that, and so on down
// to one character, so that the last step takes what is left.  The whole
// line costs O(n) copying, at most one and a half times its length in
// memory where the C library grows the block in place (else two and a
// half at the moment of a move; a line not much longer than the stream's
// buffer, up to three times), and a constant depth of stack, whatever its
// length.  A block that cannot grow by a single character raises the
// storage error; nothing is then assigned.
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
    // What the stream's buffer holds is copied.  Once the line is as long
    // as a straight read, the rest is read straight into the block where
    // the C library allows, the block grown first to hold a whole read (if
    // it cannot grow so far, the buffer's way is taken, which raises only
    // when it has a character to store).  A shorter line never goes
    // straight: a read of a buffer's worth for it would bring back mostly
    // the lines after it, to be copied back into the buffer.  A line that
    // fills the buffer gets, before the buffer's worth is copied, a block
    // for it and two straight reads: on glibc a block that size is a
    // mapping of its own from the start, which then grows by mremap, where
    // a smaller one is cut from the heap's free top and copied into a
    // mapping once it outgrows it, the pages of both touched, each a page
    // fault.  Where that much cannot be had, Append grows the block as for
    // any other line.
    int Read_Line(FILE* stream) {
        const size_t straight = Straight_Size(stream);
        for (;;) {
            size_t count;
            if (straight != 0 && length_ >= straight && Room_For(straight) &&
                Read_Straight(stream, data_ + length_, capacity_ - length_, count)) {
                if (count == 0) return EOF;
                length_ += count;
                if (data_[length_ - 1] != '\n') continue;
                --length_;
                return '\n';
            }
            size_t available;
            const char* data = Buffered(stream, available);
            if (data == nullptr) return EOF;
            const char* end = static_cast<const char*>(memchr(data, '\n', available));
            count = end == nullptr ? available : static_cast<size_t>(end - data);
            if (end == nullptr && straight != 0 && length_ + count >= straight)
                Room_For(count + 2 * straight);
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
        while (capacity_ - length_ < length)
            if (!Grow(1)) Heap_Exhausted();
        memcpy(data_ + length_, text, length);
        length_ += length;
    }

    // True when the block has room for Count more characters, grown for
    // them if need be.
    bool Room_For(size_t count) {
        return capacity_ - length_ >= count || Grow(count - (capacity_ - length_));
    }

    // Grows the block by half of what it holds, or by Least characters
    // where that is more; where that much cannot be had, by half of the
    // step, and so on down to Least, so that the last step takes what is
    // left.  False, the block as it was, when not even Least can be had.
    bool Grow(size_t least) {
        const size_t most = static_cast<size_t>(-1);
        if (least > most - capacity_) return false;
        size_t step = capacity_ / 2 < least ? least : capacity_ / 2;
        if (step > most - capacity_) step = most - capacity_;
        for (;; step = step / 2 < least ? least : step / 2) {
            char* grown = static_cast<char*>(Try_Reallocate(heap_, capacity_ + step));
            if (grown != nullptr) {
                if (heap_ == nullptr) memcpy(grown, chunk_, length_);
                heap_ = data_ = grown;
                capacity_ += step;
                return true;
            }
            if (step == least) return false;
        }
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
    if (end == nullptr) return false;
    size_t count = static_cast<size_t>(end - data), taken = count + 1;
    if (regular_file) {
        if (taken == available) return false;
        if (end[1] == '\f') ++taken;
    }
    item.Assign(data, count);
    Take(stream, taken);
    return true;
}

// Any line that Took_Whole_Line did not take.  Apart, and never inlined,
// so that the common short line pays nothing for the frame that the
// line's buffer on the stack needs, nor for the guard of its stack.
[[gnu::noinline]] void Gather_Line(const Text_File& file, Unbounded_String& item) {
    FILE* stream = file.Stream;
    Line_Buffer line;
    if (line.Read_Line(stream) == '\n') {
        if (file.Regular_File) Skip_Page_Mark(stream);
    } else {
        if (ferror(stream)) TERN_RAISE_HERE(Error_Kind::Device);
        if (line.Length() == 0) TERN_RAISE_HERE(Error_Kind::End_Of_Input);
    }
    line.Move_To(item);
}

}  // namespace

void Get_Line(Text_File& file, Unbounded_String& item) {
    Check_Mode(file, File_Mode::In_File);
    if (!Took_Whole_Line(file.Stream, file.Regular_File, item)) Gather_Line(file, item);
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
