// The runtime's own view of DOS: addresses below 1 MiB, the PSP, and the
// far call that XMS needs.  Used only inside dos-runtime.
#ifndef TERN_DOS_DOS_HPP
#define TERN_DOS_DOS_HPP

#include <stddef.h>
#include <stdint.h>

#include "real_mode.hpp"

// The protected-mode pointer to linear address Address (any address: the
// flat selectors wrap round at 4 GiB).
void* From_Linear(uint32_t address);

// The linear address of Pointer.
uint32_t To_Linear(const void* pointer);

// The first byte of real-mode segment Segment.
inline void* From_Segment(uint16_t segment) {
    return From_Linear(static_cast<uint32_t>(segment) << 4);
}

// The program's PSP and the environment block it names.
uint16_t Psp_Segment();
const char* Environment();

// The program's command tail as DOS passed it: Length characters, no
// carriage return.
const char* Command_Tail(size_t& length);

// Calls the XMS driver's entry with Registers, which it updates.
void Real_Mode_Far_Call(Real_Registers& registers);

// Registers for INT 21h function Function: AH set, everything else zero
// until the caller fills in what the function takes.
Real_Registers Dos_Registers(uint8_t function);

// Runs INT 21h; true unless DOS set the carry flag.
bool Dos_Call(Real_Registers& registers);

#endif
