// DOS as the runtime uses it: INT 21h calls, the end of the program, and
// what DOS hands a program at start (the PSP, its command tail and the
// environment block).
#ifndef TERN_DOS_DOS_HPP
#define TERN_DOS_DOS_HPP

#include <stddef.h>
#include <stdint.h>

#include "mode.hpp"
#include "real_mode.hpp"

// The most characters a command tail holds: the PSP keeps 127 bytes for it
// at 81h, the carriage return that ends it among them.
const size_t Command_Tail_Room = 126;

// The characters of a command tail as the PSP holds it at 80h (Tail: a
// length byte, then the text, which ends at a carriage return), at most
// Command_Tail_Room.
inline size_t Command_Tail_Length(const unsigned char* tail) {
    size_t length = 0;
    while (length < tail[0] && length < Command_Tail_Room && tail[1 + length] != '\r') ++length;
    return length;
}

// Ends the program after Ctrl-C stopped its DOS call: everything goes
// back, and the status is 0, as where DOS ends a program on Ctrl-C.
[[noreturn]] void Dos_End_Interrupted();

// Runs INT 21h with Registers (see Call_Registers), which lie below 1 MiB
// (see Real_Mode_Interrupt); true unless DOS set the carry flag.  Ctrl-C
// during the call (asm/interrupts.asm notes it) ends the program.  In
// line: every prompt makes one.
__attribute__((always_inline)) inline bool Dos_Call(Real_Registers& registers) {
    Real_Mode_Interrupt(0x21, registers);
    if (tern_interrupted != 0) Dos_End_Interrupted();
    return (registers.flags & Carry_Flag) == 0;
}

// Ends the program with Status (its low byte) through DOS, and nothing
// else: whoever calls it has given back what DOS does not know of.
[[noreturn]] void Dos_End_Program(int status);

// The program's PSP and the environment block it names, and that block's
// segment.
uint16_t Psp_Segment();
const char* Environment();
uint16_t Environment_Segment();

// The program's command tail as DOS passed it: Length characters (at most
// Command_Tail_Room), no carriage return.
const char* Command_Tail(size_t& length);

#endif
