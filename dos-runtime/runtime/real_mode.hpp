// The gate from the 32-bit protected-mode program to real-mode code (DOS,
// the BIOS, the XMS driver and the program's own real-mode part), and the
// linear addresses every mode shares.  Below every provider: it includes
// only the registers (registers.hpp) and the nasm side (layout.hpp).
//
// In the raw modes and as a VCPI client the gate (asm/gate.asm) switches
// to real mode, loads the registers, runs a software interrupt or a far
// call, stores the registers back and switches to protected mode again
// (restoring GDTR, IDTR and the stack, which a child program may have
// changed); a DPMI client asks its host to do the same (dpmi.hpp).  Data
// passes through the transfer buffer, a block below 1 MiB that both modes
// can address.
#ifndef TERN_DOS_REAL_MODE_HPP
#define TERN_DOS_REAL_MODE_HPP

#include <stddef.h>
#include <stdint.h>

#include "layout.hpp"
#include "registers.hpp"

// The gate's entry of the raw modes, or of the VCPI client, from now on:
// the begin of those modes (mode.cpp).
void Raw_Gate_Begin();
void Vcpi_Gate_Begin();

// INT Number, or a call of the real-mode far routine at Target (segment
// in the high word, offset in the low), with Registers, which it updates,
// through the gate: the way of every mode but DPMI (mode.hpp has the way
// of the chosen mode).  Registers must lie below 1 MiB, where the gate
// reaches them in real mode: on the stack or in the program's data, never
// on the heap.
void Gate_Real_Interrupt(uint8_t number, Real_Registers& registers);
void Gate_Real_Far_Call(uint32_t target, Real_Registers& registers);

// Ends the program through function 4Ch in real mode, by the gate.
[[noreturn]] void Gate_End(int status);

// The far address of Routine, a far routine of the program's real-mode
// part.
uint32_t Real_Mode_Address(const char routine[]);

// The transfer buffer: its address in the flat protected-mode space, its
// real-mode segment (offset 0) and its size in bytes.
char* Transfer_Buffer();
uint16_t Transfer_Segment();
size_t Transfer_Size();

// The protected-mode pointer to linear address Address (any address: the
// flat selectors wrap round at 4 GiB).
void* From_Linear(uint32_t address);

// The linear address of Pointer.  In line: every DOS call that passes a
// buffer asks it.
inline uint32_t To_Linear(const void* pointer) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer)) + tern_load_linear;
}

// The first byte of real-mode segment Segment.
inline void* From_Segment(uint16_t segment) {
    return From_Linear(static_cast<uint32_t>(segment) << 4);
}

#endif
