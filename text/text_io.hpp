// Text files: C library streams as the text layer uses them.
//
// Each one remembers whether its file is a regular file (asked of the
// system once, when it is opened) and, when open for output, its column:
// 1 while its last line is closed.  Writing text through this layer adds the
// text's length to the column; a line end sets it back to 1.  Output that
// bypasses the layer leaves the column alone.
#ifndef TERN_TEXT_IO_HPP
#define TERN_TEXT_IO_HPP

#include <stddef.h>
#include <stdio.h>

enum class File_Mode { In_File, Out_File };

struct Text_File {
    FILE* Stream = nullptr;
    File_Mode Mode = File_Mode::In_File;
    bool Is_Open = false;
    bool Regular_File = false;
    bool Unbuffered = false;  // the stream has no buffer of its own
    int Descriptor = -1;
    size_t Column = 1;
};

// Makes File a text file over Stream, whose descriptor is Descriptor.
void Open(Text_File& file, FILE* stream, int descriptor, File_Mode mode);

// Ends File's open line with a line end, then marks File closed; the C
// stream itself stays open.  A failed write raises the device error.
void Close(Text_File& file);

// Before a command runs and when File is closed: gives back what File
// holds of its input beyond what it has read (see shared_input.hpp).
void Hand_Over(Text_File& file);

// Before each prompt: brings File's input up to what it has read, where
// the system allows (see shared_input.hpp).
void Catch_Up(Text_File& file);

// Status error unless File is open, mode error unless it is open in Mode.
// In line, since every line read passes it; the raise is apart.
[[noreturn]] void Mode_Failure(const Text_File& file);
inline void Check_Mode(const Text_File& file, File_Mode mode) {
    if (!file.Is_Open || file.Mode != mode) Mode_Failure(file);
}

// Writes Length characters of Text in one call: device error unless all
// of them were taken.
void Put_Text(Text_File& file, const char* text, size_t length);

// Writes one line end: device error if it cannot be written, with the
// message Line_End_Failure (the place of detection).
void New_Line(Text_File& file);
extern const char Line_End_Failure[];

Text_File& Standard_Input() noexcept;
Text_File& Standard_Output() noexcept;

// Sets up the standard files: output and error without a buffer, input
// as buffered as sharing it with the commands allows.  Called once, at
// start-up.
void Open_Standard_Files();

// Closes the standard files: input first, since handing it over writes
// nothing and cannot fail, so that a line end that fails (and ends the
// program in the report) cannot keep what the shell holds of its input;
// then the others, the last opened first.  Called at shut-down.
void Close_Standard_Files();

#endif
