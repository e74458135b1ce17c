// What the nasm start-up (asm/layout.inc) and the C++ runtime share.  Keep
// in sync with layout.inc; the asserts check the C++ side.
#ifndef TERN_DOS_LAYOUT_HPP
#define TERN_DOS_LAYOUT_HPP

#include <stddef.h>
#include <stdint.h>

#include "real_mode.hpp"

static_assert(offsetof(Real_Registers, eax) == 0, "RR_EAX");
static_assert(offsetof(Real_Registers, ebx) == 4, "RR_EBX");
static_assert(offsetof(Real_Registers, ecx) == 8, "RR_ECX");
static_assert(offsetof(Real_Registers, edx) == 12, "RR_EDX");
static_assert(offsetof(Real_Registers, esi) == 16, "RR_ESI");
static_assert(offsetof(Real_Registers, edi) == 20, "RR_EDI");
static_assert(offsetof(Real_Registers, ebp) == 24, "RR_EBP");
static_assert(offsetof(Real_Registers, ds) == 28, "RR_DS");
static_assert(offsetof(Real_Registers, es) == 30, "RR_ES");
static_assert(offsetof(Real_Registers, flags) == 32, "RR_FLAGS");
static_assert(sizeof(Real_Registers) == 36, "RR_SIZE");

const size_t Transfer_Block_Size = 8192;   // TRANSFER_SIZE
const uint8_t Gate_Interrupt = 0;          // GATE_INTERRUPT
const uint8_t Gate_Far_Call = 1;           // GATE_FAR_CALL

// Defined by the start-up and the gate (nasm).
extern "C" {
extern Real_Registers tern_gate_registers;
extern uint8_t tern_gate_number;
extern uint8_t tern_gate_kind;
extern uint16_t tern_load_segment;
extern uint16_t tern_psp_segment;
extern uint32_t tern_load_linear;
extern char tern_transfer_buffer[];
void tern_gate_enter();
}

#endif
