// Ustrings: whole lines of any length in and out of text files.
//
// The shell calls only the standard-input form of Get_Line.  The stream
// form, both forms of Put and Put_Line, and Swap are the rest of the
// module's interface, kept whole with it; the unit tests hold them to it.
#ifndef TERN_USTRINGS_HPP
#define TERN_USTRINGS_HPP

#include "text_io.hpp"
#include "unbounded_string.hpp"

// Reads the next line of File into Item, without its line feed.  The end
// of input before the first character raises the end-of-input error; a
// failed read the device error.  Item changes only when a whole line was
// read.
void Get_Line(Text_File& file, Unbounded_String& item);
void Get_Line(Unbounded_String& item);  // from standard input

// Writes Item unchanged, in one write; Put_Line then adds a line end.
void Put(Text_File& file, const Unbounded_String& item);
void Put(const Unbounded_String& item);  // to standard output
void Put_Line(Text_File& file, const Unbounded_String& item);
void Put_Line(const Unbounded_String& item);

// Exchanges the values of A and B.
void Swap(Unbounded_String& a, Unbounded_String& b) noexcept;

#endif
