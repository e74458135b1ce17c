// What the unit tests share: the error that the test build's Raise throws,
// the commands the recording dosshell received, and input files made from
// given bytes.
#ifndef TERN_TESTS_TESTING_HPP
#define TERN_TESTS_TESTING_HPP

#include <stdio.h>

#include <string>
#include <vector>

#include "base/errors.hpp"
#include "text/text_io.hpp"
#include "text/unbounded_string.hpp"

struct Raised {
    Error_Kind kind;
    std::string message;
};

// The commands handed to dosshell since the last call, in order.
std::vector<std::string> Take_Commands();

// The kind of the error that Action raises; fails the test if none.
template <typename Action>
Error_Kind Raised_By(Action action) {
    try {
        action();
    } catch (const Raised& error) {
        return error.kind;
    }
    throw std::string("no error was raised");
}

inline std::string Text_Of(const Unbounded_String& item) {
    return std::string(item.Data() == nullptr ? "" : item.Data(), item.Length());
}

// A text file for reading whose content is Bytes, on a regular file or
// on a pipe; the stream is closed with it.
class Input_File {
public:
    enum class Kind { Regular, Pipe };
    Input_File(Kind kind, const std::string& bytes);
    ~Input_File();
    Input_File(const Input_File&) = delete;
    Input_File& operator=(const Input_File&) = delete;
    Text_File& File() { return file_; }
    // The characters left unread in the stream.
    std::string Rest();

private:
    FILE* stream_ = nullptr;
    Text_File file_;
};

// A text file for writing on a regular file, whose content can be read.
class Output_File {
public:
    Output_File();
    ~Output_File();
    Output_File(const Output_File&) = delete;
    Output_File& operator=(const Output_File&) = delete;
    Text_File& File() { return file_; }
    std::string Content();

private:
    FILE* stream_ = nullptr;
    Text_File file_;
};

// Words recorded as main's argument vector, behind a program name, until
// the next Use; nothing is recorded once it is gone.
class Argument_Vector {
public:
    Argument_Vector() = default;
    Argument_Vector(const Argument_Vector&) = delete;
    Argument_Vector& operator=(const Argument_Vector&) = delete;
    ~Argument_Vector();
    void Use(std::vector<std::string> words);

private:
    std::vector<std::string> storage_;
    std::vector<char*> vector_;
};

#endif
