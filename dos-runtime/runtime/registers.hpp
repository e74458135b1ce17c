// The registers of a call in real mode, as the gate and the DPMI host
// take them.
#ifndef TERN_DOS_REGISTERS_HPP
#define TERN_DOS_REGISTERS_HPP

#include <stdint.h>

// The registers a real-mode call takes and gives back.  The gate reads and
// writes them at the offsets of layout.inc (RR_*).
struct Real_Registers {
    uint32_t eax, ebx, ecx, edx, esi, edi, ebp;
    uint16_t ds, es;
    uint16_t flags;  // after the call; bit 0 is the carry flag
};

const uint16_t Carry_Flag = 0x0001;

// Registers for a call that takes its function number in AH (DOS, XMS):
// everything else zero until the caller fills in what the function takes.
inline Real_Registers Call_Registers(uint8_t function) {
    Real_Registers registers{};
    registers.eax = static_cast<uint32_t>(function) << 8;
    return registers;
}

#endif
