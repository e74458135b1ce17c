// Standard input, shared with the commands that the shell starts.
//
// A command reads the same standard input as the shell.  Its input must
// begin at the first byte after the line that holds it (after the line
// feed, and after a page mark that the reader dropped), and afterwards the
// shell reads on from wherever the command left the input.  So before each
// command the shell gives back every byte that it holds beyond that point.
// How depends on the C library and on what the input is: one file per
// system, shared_input-linux.cpp, -win32.cpp, -dos.cpp.
#ifndef TERN_SHARED_INPUT_HPP
#define TERN_SHARED_INPUT_HPP

#include <stdio.h>

// Makes Stream, standard input over Descriptor, fit to be shared, and
// answers the stream that the text layer reads it through: Stream itself,
// or one that stands in for it.  Called once, at start-up; raises the
// storage error when memory for it cannot be obtained.
FILE* Share_Input(FILE* stream, int descriptor);

// Leaves the input of Stream at the first byte that the text layer has not
// taken from it, so that a command reads on from there, and makes Stream
// read on from wherever the input is left.  Called before each command and
// when the program ends; does nothing for a stream that Share_Input did
// not answer.  A failure leaves Stream as it was and is not reported: the
// command then starts where it would have started without it.  Uses
// system calls and the stream's own fields alone (no lock, no allocation),
// so that the report of a processor fault may call it too.
void Hand_Over_Input(FILE* stream);

// Called before each prompt: where the system allows, moves the input's
// position up to the first byte that the text layer has not taken, keeping
// what Stream holds, so that an end that cannot hand over (a signal's
// default action) finds the input at most one line behind; and forgets an
// end of input that is not final (a terminal's).  Fails silently, as
// Hand_Over_Input does; does nothing for a stream that Share_Input did
// not answer.
void Catch_Up_Input(FILE* stream);

// Whether a character that the text layer took beyond what it used (the
// look for a page mark after a line end) can be given back at the
// hand-over; false for a stream that Share_Input did not answer.  Where it
// cannot, the reader must not look.
bool Can_Give_Back_Input(FILE* stream);

#endif
