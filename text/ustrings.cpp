// How a line is read.
//
// Characters come from the C library's stream buffer, a run at a time
// where the platform allows it, else one by one.  The first 1023 of a line
// go to a buffer on the stack, so an ordinary line costs no allocation
// beyond the one of the string it is handed to, and none when that
// string's block already fits.  A longer line moves to a
// heap block that doubles whenever it fills: the whole line costs O(n)
// copying, at most twice its length in memory, and a constant depth of
// stack, whatever its length.  A block that cannot grow raises the storage
// error; nothing is then assigned.
//
// The line ends at a line feed, which is consumed and dropped, or at the
// end of input, which yields whatever was read, however long.  On a regular
// file a form feed right after the line feed is a page mark and is dropped
// too; from a terminal or a pipe nothing is read ahead, since that read
// could wait for the user.  Every other character (carriage return, NUL, a
// form feed inside a line) is kept as it comes.
#include "ustrings.hpp"

#include <string.h>

#include "stream_io.hpp"
#include "../base/errors.hpp"
#include "../base/memory.hpp"

namespace {

const size_t Chunk_Size = 1024;

// The characters of the line being read.  It owns its heap block until
// the block is handed to the receiving string.
class Line_Buffer {
public:
    Line_Buffer() = default;
    Line_Buffer(const Line_Buffer&) = delete;
    Line_Buffer& operator=(const Line_Buffer&) = delete;
    ~Line_Buffer() { Release(heap_); }

    // Stores the characters of Stream up to the next line feed or the end
    // of input, and answers which of the two (or a failed read) stopped it.
    // Each piece read leaves one byte spare, which the reader may use, and
    // pieces grow with the line: a short line is read in one small piece.
    int Read_Line(FILE* stream) {
        const size_t first_piece = 128;
        for (;;) {
            if (capacity_ - length_ < 2) Grow();
            size_t room = capacity_ - length_ - 1;
            if (room > length_ + first_piece) room = length_ + first_piece;
            int stop;
            length_ += Read_Piece(stream, data_ + length_, room, stop);
            if (stop != 0) return stop;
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
    void Grow() {
        const size_t most = static_cast<size_t>(-1);
        if (capacity_ > most / 2) Raise(Error_Kind::Storage, TERN_MESSAGE("heap exhausted"));
        size_t grown = capacity_ * 2;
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

// After a line feed on a regular file: drops a form feed that follows,
// pushes anything else back.
void Skip_Page_Mark(FILE* stream) {
    int next = Next_Char(stream);
    if (next == EOF) {
        if (ferror(stream)) TERN_RAISE_HERE(Error_Kind::Device);
    } else if (next != '\f' && Push_Back(next, stream) == EOF) {
        TERN_RAISE_HERE(Error_Kind::Device);
    }
}

}  // namespace

void Get_Line(Text_File& file, Unbounded_String& item) {
    Check_Mode(file, File_Mode::In_File);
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
