/*
 * Gives tests real streams to work on: input comes from a pipe or temporary file filled
 * beforehand, output goes to a temporary file that can be read back. The stream's owner closes it
 * on destruction. Argument lists are likewise kept in storage owned by the fixture while they are
 * recorded.
 */
#include <stdexcept>

#include "testing.hpp"

#include "base/arguments.hpp"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
// Binary mode keeps line ends untranslated; the 1 MiB buffer matters because everything is written
// before anyone reads.
#define pipe(fds) _pipe((fds), 1 << 20, _O_BINARY)
#define write _write
#define close _close
#define fdopen _fdopen
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace {

// A pipe whose writing end has taken all of Bytes and is closed; Bytes
// must fit the pipe's buffer (64 KiB on Linux).
FILE* Pipe_Holding(const std::string& bytes) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    size_t done = 0;
    while (done < bytes.size()) {
        long n = write(fds[1], bytes.data() + done, static_cast<unsigned>(bytes.size() - done));
        if (n <= 0) throw std::runtime_error("write to pipe");
        done += static_cast<size_t>(n);
    }
    // Without this close a reader would block after the last byte instead of meeting end of input.
    close(fds[1]);
    return fdopen(fds[0], "rb");
}

FILE* File_Holding(const std::string& bytes) {
    FILE* stream = tmpfile();
    if (stream == nullptr) throw std::runtime_error("tmpfile");
    fwrite(bytes.data(), 1, bytes.size(), stream);
    rewind(stream);
    return stream;
}

}  // namespace

Input_File::Input_File(Kind kind, const std::string& bytes)
    : stream_(kind == Kind::Pipe ? Pipe_Holding(bytes) : File_Holding(bytes)) {
    Open(file_, stream_, fileno(stream_), File_Mode::In_File);
}

Input_File::~Input_File() { fclose(stream_); }

// Reads on from the stream's current position, so it returns only what earlier reads left, and
// uses it up.
std::string Input_File::Rest() {
    std::string rest;
    for (int c; (c = fgetc(stream_)) != EOF;) rest.push_back(static_cast<char>(c));
    return rest;
}

Output_File::Output_File() : stream_(tmpfile()) {
    if (stream_ == nullptr) throw std::runtime_error("tmpfile");
    Open(file_, stream_, fileno(stream_), File_Mode::Out_File);
}

Output_File::~Output_File() { fclose(stream_); }

std::string Output_File::Content() {
    fflush(stream_);
    rewind(stream_);
    std::string content;
    for (int c; (c = fgetc(stream_)) != EOF;) content.push_back(static_cast<char>(c));
    return content;
}

void Argument_Vector::Use(std::vector<std::string> words) {
    storage_ = std::move(words);
    storage_.insert(storage_.begin(), "tern");
    vector_.clear();
    // Pointers are taken only once storage_ is complete, since inserting moves the strings; {"x"}
    // gives "tern", "x", null and a count of 2.
    for (std::string& word : storage_) vector_.push_back(&word[0]);
    vector_.push_back(nullptr);
    Record_Arguments(static_cast<int>(storage_.size()), vector_.data());
}

Argument_Vector::~Argument_Vector() { Record_Arguments(0, nullptr); }
