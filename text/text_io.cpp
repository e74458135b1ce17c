#include "text_io.hpp"

#include <sys/stat.h>

#include "shared_input.hpp"
#include "stream_io.hpp"
#include "../base/errors.hpp"

namespace {

Text_File standard_input, standard_output, standard_error;

// Adds without wrapping round: a column that came back to 1 would claim
// that an open line is closed.
size_t Advanced(size_t column, size_t length) {
    size_t most = static_cast<size_t>(-1);
    // Comparing with the room left avoids forming a sum that overflows: at column most - 2, a
    // length of 5 gives most.
    return length > most - column ? most : column + length;
}

}  // namespace

void Open(Text_File& file, FILE* stream, int descriptor, File_Mode mode) {
    struct stat status;
    file.Stream = stream;
    file.Descriptor = descriptor;
    file.Unbuffered = false;
    file.Mode = mode;
    // A failed fstat leaves status unset, so its result is tested before st_mode is read.
    file.Regular_File = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    file.Column = 1;
    file.Is_Open = true;
}

void Close(Text_File& file) {
    if (!file.Is_Open) return;
    if (file.Mode == File_Mode::Out_File && file.Column != 1) New_Line(file);
    if (file.Mode == File_Mode::In_File) Hand_Over(file);
    file.Is_Open = false;
}

void Hand_Over(Text_File& file) { Hand_Over_Input(file.Stream); }

void Catch_Up(Text_File& file) { Catch_Up_Input(file.Stream); }

// Check_Mode found File closed or open in the other mode.
void Mode_Failure(const Text_File& file) {
    if (!file.Is_Open) TERN_RAISE_HERE(Error_Kind::Status);
    TERN_RAISE_HERE(Error_Kind::Mode);
}

void Put_Text(Text_File& file, const char* text, size_t length) {
    if (length == 0) return;
    if (Write_Text(file.Stream, file.Descriptor, file.Unbuffered, text, length) != length)
        TERN_RAISE_HERE(Error_Kind::Device);
    file.Column = Advanced(file.Column, length);
}

extern const char Line_End_Failure[] = TERN_PLACE;

// The column goes back to 1 before the write, so that a failing line end
// cannot be tried again by a later close.
void New_Line(Text_File& file) {
    file.Column = 1;
    if (Write_Text(file.Stream, file.Descriptor, file.Unbuffered, "\n", 1) != 1)
        Raise(Error_Kind::Device, Line_End_Failure);
}

Text_File& Standard_Input() noexcept { return standard_input; }
Text_File& Standard_Output() noexcept { return standard_output; }

void Open_Standard_Files() {
    setvbuf(stdout, nullptr, _IONBF, 0);
    setvbuf(stderr, nullptr, _IONBF, 0);
    Open(standard_input, Share_Input(stdin, 0), 0, File_Mode::In_File);
    // A page mark is looked for only where the character looked at can be
    // given back to a command: standard input counts as a regular file
    // only then.
    standard_input.Regular_File = standard_input.Regular_File &&
                                  Can_Give_Back_Input(standard_input.Stream);
    Open(standard_output, stdout, 1, File_Mode::Out_File);
    Open(standard_error, stderr, 2, File_Mode::Out_File);
    standard_output.Unbuffered = standard_error.Unbuffered = true;
}

void Close_Standard_Files() {
    Close(standard_input);
    Close(standard_error);
    Close(standard_output);
}
