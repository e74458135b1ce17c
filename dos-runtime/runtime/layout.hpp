// What the nasm start-up and the C++ runtime share: the counterpart of
// asm/layout.inc, each constant and symbol flagged with its name there.
// The layout test compares the numbers of both files; the asserts check
// the structures the gate reads.
#ifndef TERN_DOS_LAYOUT_HPP
#define TERN_DOS_LAYOUT_HPP

#include <stddef.h>
#include <stdint.h>

#include "offer.hpp"
#include "registers.hpp"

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

const size_t Transfer_Block_Size = 8192;  // TRANSFER_SIZE
const uint8_t Gate_Interrupt = 0;         // GATE_INTERRUPT
const uint8_t Gate_Far_Call = 1;          // GATE_FAR_CALL
const uint32_t Stack_Overflow_Vector = 32;  // STACK_OVERFLOW_VECTOR
// Where the INT 15h hook's block holds the KiB it reports.
const size_t Hook_Free = 4;               // HOOK_FREE
// Where its code starts: the offset of the INT 15h vector while it is the hook.
const uint16_t Hook_Code = 92;            // HOOK_CODE
const size_t Xms_Handle_Count = 64;       // XMS_HANDLE_COUNT
const uint32_t Map_Shift = 0x80000000;    // MAP_SHIFT
const size_t Exception_Count = 32;        // EXCEPTION_COUNT
const size_t Dpmi_Entry_Size = 8;         // DPMI_ENTRY_SIZE
static_assert(offsetof(Machine_Offer, virtual_8086) == 0, "OFFER_VIRTUAL_8086");
static_assert(offsetof(Machine_Offer, dpmi_32) == 1, "OFFER_DPMI_32");
static_assert(offsetof(Machine_Offer, vcpi) == 2, "OFFER_VCPI");
static_assert(offsetof(Machine_Offer, xms) == 3, "OFFER_XMS");
static_assert(offsetof(Machine_Offer, avoid_dpmi) == 4, "OFFER_AVOID_DPMI");
static_assert(offsetof(Machine_Offer, bios_kilobytes) == 8, "OFFER_BIOS_KILOBYTES");
static_assert(sizeof(Machine_Offer) == 12, "OFFER_SIZE");
static_assert(Mode_Refused_V86 == 0, "MODE_REFUSED_V86");
static_assert(Mode_Dpmi == 1, "MODE_DPMI");
static_assert(Mode_Vcpi == 2, "MODE_VCPI");
static_assert(Mode_Raw_Xms == 3, "MODE_RAW_XMS");
static_assert(Mode_Raw_Bios == 4, "MODE_RAW_BIOS");
static_assert(Mode_Refused_Memory == 5, "MODE_REFUSED_MEMORY");

extern "C" {
// Defined by the nasm start-up and gate.
extern uint16_t tern_load_segment;       // tern_load_segment
extern uint16_t tern_psp_segment;        // tern_psp_segment
extern uint32_t tern_load_linear;        // tern_load_linear
extern char tern_transfer_buffer[];      // tern_transfer_buffer
extern uint32_t tern_gate_block;         // tern_gate_block
extern uint8_t tern_gate_number;         // tern_gate_number
extern uint8_t tern_gate_kind;           // tern_gate_kind
void tern_raw_gate_enter();              // tern_raw_gate_enter
void tern_vcpi_gate_enter();             // tern_vcpi_gate_enter
extern uint16_t tern_xms_handles[Xms_Handle_Count];  // tern_xms_handles
extern uint32_t tern_xms_entry;          // tern_xms_entry
extern Mode tern_mode;                   // tern_mode
extern Machine_Offer tern_machine_offer; // tern_machine_offer
extern uint32_t tern_gate_target;        // tern_gate_target
extern uint8_t tern_a20_method;          // tern_a20_method
extern char tern_a20_query[];            // tern_a20_query
extern char tern_a20_again[];            // tern_a20_again
extern char tern_release[];              // tern_release
extern uint16_t tern_int15_segment;      // tern_int15_segment
extern char tern_bios_query[];           // tern_bios_query
extern char tern_control_c[];           // tern_control_c
extern char tern_critical_error[];      // tern_critical_error
extern volatile uint8_t tern_interrupted;  // tern_interrupted
extern uint16_t tern_environment_segment;  // tern_environment_segment
extern uint32_t tern_dpmi_entry;         // tern_dpmi_entry
extern uint16_t tern_dpmi_paragraphs;    // tern_dpmi_paragraphs
extern uint16_t tern_code_selector;      // tern_code_selector
extern uint16_t tern_data_selector;      // tern_data_selector
extern char tern_dpmi_exceptions[];      // tern_dpmi_exceptions
[[noreturn]] void tern_dpmi_end(int status);  // tern_dpmi_end
extern char tern_dpmi_breakpoint[];      // tern_dpmi_breakpoint
extern uint16_t tern_real_ss;            // tern_real_ss
extern uint16_t tern_real_sp;            // tern_real_sp
extern char tern_vcpi_entry[];           // tern_vcpi_entry
extern uint16_t tern_vcpi_tables;        // tern_vcpi_tables
extern uint16_t tern_vcpi_first_free;    // tern_vcpi_first_free
extern uint32_t tern_vcpi_switch[];      // tern_vcpi_switch
extern uint32_t tern_vcpi_switch_linear; // tern_vcpi_switch_linear

// Defined here, called or read by the nasm start-up.
Mode tern_choose_mode(const Machine_Offer* offer);  // tern_choose_mode
void tern_c_start();                     // tern_c_start
extern int tern_argument_count;          // tern_argument_count
extern char** tern_argument_vector;      // tern_argument_vector
[[noreturn]] void tern_report_fault(uint32_t vector, uint32_t address);  // tern_report_fault
extern bool tern_avoid_dpmi;             // tern_avoid_dpmi
}

#endif
