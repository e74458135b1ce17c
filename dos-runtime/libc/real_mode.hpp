// The gate from the 32-bit protected-mode program to DOS and the BIOS.
//
// The start-up switches to real mode, loads the registers below, runs
// software interrupt Number, stores the registers back and switches to
// protected mode again (restoring GDTR, IDTR and the stack, which a child
// program may have changed).  Data passes through the transfer buffer, a
// block below 1 MiB that both modes can address.
#ifndef TERN_DOS_REAL_MODE_HPP
#define TERN_DOS_REAL_MODE_HPP

#include <stddef.h>
#include <stdint.h>

struct Real_Registers {
    uint32_t eax, ebx, ecx, edx, esi, edi, ebp;
    uint16_t ds, es;
    uint16_t flags;  // after the call; bit 0 is the carry flag
};

const uint16_t Carry_Flag = 0x0001;

// Runs INT Number in real mode with Registers, which it updates.
void Real_Mode_Interrupt(uint8_t number, Real_Registers& registers);

// The transfer buffer: its address in the flat protected-mode space, its
// real-mode segment (offset 0) and its size in bytes.
char* Transfer_Buffer();
uint16_t Transfer_Segment();
size_t Transfer_Size();

#endif
