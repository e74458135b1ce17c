// The program as a 32-bit DPMI client: the host's INT 31h services that
// take the place of the gate, XMS and the processor's vectors.  Only in
// the DPMI mode.
#ifndef TERN_DOS_DPMI_HPP
#define TERN_DOS_DPMI_HPP

#include <stddef.h>
#include <stdint.h>

#include "registers.hpp"

// Runs INT Number in real mode (function 0300h), on the program's own
// real-mode stack, with Registers, which it updates; where the host
// refuses the call, Registers come back with the carry flag set and AX 0.
void Dpmi_Real_Interrupt(uint8_t number, Real_Registers& registers);

// Calls the real-mode far routine at Target (function 0301h) likewise.
void Dpmi_Real_Far_Call(uint32_t target, Real_Registers& registers);

// A block of at least Size bytes, aligned to 16, from the host (function
// 0501h); Size is set to its usable size.  Null when the host has no such
// block or the runtime's table of blocks is full.
void* Dpmi_Obtain(size_t& size);

// Resizes a block that Dpmi_Obtain returned, Held bytes, to at least Size
// bytes (function 0503h), and sets Size to its usable size: where the
// block is now, its bytes with it, or null (the block untouched).
// Arena_Source's Extend.
void* Dpmi_Extend(void* arena, size_t held, size_t& size);

// Gives back a block that Dpmi_Obtain returned (function 0502h).
void Dpmi_Give_Back(void* block);

// Frees every block still held.
void Dpmi_Release_All();

// The largest block the host could give now, in KiB (function 0500h).
uint32_t Dpmi_Free_Kilobytes();

// Ends the client in protected mode, where its host sees it end.
[[noreturn]] void Dpmi_End(int status);

// Points the real-mode Ctrl-C and critical-error vectors at the runtime's
// handlers, past the host, and the host's exception handlers and the
// breakpoint interrupt at the runtime's fault report.  Called once by the
// C start-up.
void Dpmi_Begin();

#endif
