#include "scripted_streams.hpp"

#include <algorithm>
#include <stdexcept>

// The stream reads through Read; nothing else is scripted.
Scripted_Input::Scripted_Input(const std::string& bytes, size_t piece, size_t fail_at, bool regular)
    : bytes_(bytes), piece_(piece == 0 ? 1 : piece), fail_at_(fail_at) {
    cookie_io_functions_t io = {};
    io.read = Read;
    stream_ = fopencookie(this, "r", io);
    if (stream_ == nullptr) throw std::runtime_error("fopencookie");
    Open(file_, stream_, -1, File_Mode::In_File);
    file_.Regular_File = regular;
}

Scripted_Input::~Scripted_Input() { fclose(stream_); }

// What the C library asks for, cut to the piece and to the failing byte;
// -1 is how a cookie reports a failed read.
ssize_t Scripted_Input::Read(void* self, char* buffer, size_t size) {
    Scripted_Input& in = *static_cast<Scripted_Input*>(self);
    ++in.reads_;
    if (in.next_ == in.fail_at_) return -1;
    size_t count = std::min({size, in.piece_, in.bytes_.size() - in.next_});
    if (in.fail_at_ != Never && in.fail_at_ > in.next_)
        count = std::min(count, in.fail_at_ - in.next_);
    in.bytes_.copy(buffer, count, in.next_);
    in.next_ += count;
    return static_cast<ssize_t>(count);
}

// Unbuffered, as standard output is, so each write reaches Write at once.
Scripted_Output::Scripted_Output(size_t room, bool short_writes)
    : room_(room), short_writes_(short_writes) {
    cookie_io_functions_t io = {};
    io.write = Write;
    stream_ = fopencookie(this, "w", io);
    if (stream_ == nullptr) throw std::runtime_error("fopencookie");
    setvbuf(stream_, nullptr, _IONBF, 0);
    Open(file_, stream_, -1, File_Mode::Out_File);
}

Scripted_Output::~Scripted_Output() { fclose(stream_); }

// A write that fails takes nothing: the C library then sets the error
// indicator.  It would do that for -1 too, but an unbuffered fwrite of
// glibc then counts the -1 as bytes written and reports success.
ssize_t Scripted_Output::Write(void* self, const char* buffer, size_t size) {
    Scripted_Output& out = *static_cast<Scripted_Output*>(self);
    size_t left = out.room_ == Never ? size : out.room_ - std::min(out.room_, out.taken_.size());
    size_t count = std::min(size, left);
    if (count < size && !out.short_writes_) count = 0;
    out.taken_.append(buffer, count);
    return static_cast<ssize_t>(count);
}
