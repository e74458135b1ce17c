// C library streams whose reads and writes a test scripts (Linux, through
// fopencookie): input handed over in pieces of a chosen size, a read that
// fails at a chosen byte, output that has room for a chosen number of
// bytes.  The C library itself sees the failure, sets the stream's error
// indicator and answers the text layer as it would for a failing device.
#ifndef TERN_TESTS_SCRIPTED_STREAMS_HPP
#define TERN_TESTS_SCRIPTED_STREAMS_HPP

#include <stdio.h>

#include <string>

#include "text/text_io.hpp"

const size_t Never = static_cast<size_t>(-1);

// A text file for reading over Bytes, handed to the C library at most
// Piece bytes per read; the read that reaches byte Fail_At (counted from
// 0) fails instead.  Regular sets the regular-file flag, which a stream
// without a descriptor cannot get from the system.
class Scripted_Input {
public:
    Scripted_Input(const std::string& bytes, size_t piece, size_t fail_at, bool regular);
    ~Scripted_Input();
    Scripted_Input(const Scripted_Input&) = delete;
    Scripted_Input& operator=(const Scripted_Input&) = delete;
    Text_File& File() { return file_; }
    FILE* Stream() { return stream_; }
    // How often the C library has read from it.
    size_t Reads() const { return reads_; }

private:
    std::string bytes_;
    size_t next_ = 0, piece_, fail_at_, reads_ = 0;
    FILE* stream_ = nullptr;
    Text_File file_;
    static ssize_t Read(void* self, char* buffer, size_t size);
};

// A text file for writing, without a buffer like standard output, that
// takes Room bytes in all; a write beyond that takes what still fits when
// Short_Writes, and fails outright otherwise.
class Scripted_Output {
public:
    Scripted_Output(size_t room, bool short_writes);
    ~Scripted_Output();
    Scripted_Output(const Scripted_Output&) = delete;
    Scripted_Output& operator=(const Scripted_Output&) = delete;
    Text_File& File() { return file_; }
    const std::string& Taken() const { return taken_; }

private:
    std::string taken_;
    size_t room_;
    bool short_writes_;
    FILE* stream_ = nullptr;
    Text_File file_;
    static ssize_t Write(void* self, const char* buffer, size_t size);
};

#endif
