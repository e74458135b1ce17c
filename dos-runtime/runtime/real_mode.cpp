// The C++ side of the real-mode gate: the nasm gate loads and stores the
// caller's register block where it lies.
#include "real_mode.hpp"

#include "layout.hpp"

namespace {

// The mode's entry of the gate (asm/gate.asm), which its begin names.
void (*gate_entry)() = nullptr;

// Runs Kind in real mode with Registers, which the gate reads and writes
// in place by their real-mode address (offset in the low word): they lie
// below 1 MiB, on the stack or in the program's data, so they need no
// copy into a block of the gate's own.
__attribute__((always_inline)) inline void Through_Gate(uint8_t kind, uint8_t number,
                                                       Real_Registers& registers) {
    uint32_t linear = To_Linear(&registers);
    tern_gate_block = (linear >> 4) << 16 | (linear & 15);
    tern_gate_number = number;
    tern_gate_kind = kind;
    gate_entry();
}

}  // namespace

void Raw_Gate_Begin() { gate_entry = tern_raw_gate_enter; }

void Vcpi_Gate_Begin() { gate_entry = tern_vcpi_gate_enter; }

void Gate_Real_Interrupt(uint8_t number, Real_Registers& registers) {
    Through_Gate(Gate_Interrupt, number, registers);
}

void Gate_Real_Far_Call(uint32_t target, Real_Registers& registers) {
    tern_gate_target = target;
    Through_Gate(Gate_Far_Call, 0, registers);
}

// Function 4Ch never returns; the loop tells the compiler so.
void Gate_End(int status) {
    Real_Registers end = Call_Registers(0x4c);
    end.eax |= static_cast<uint32_t>(status) & 0xff;
    for (;;) Gate_Real_Interrupt(0x21, end);
}

// The program's offsets are offsets in its load segment in both modes.
uint32_t Real_Mode_Address(const char routine[]) {
    return static_cast<uint32_t>(tern_load_segment) << 16 |
           static_cast<uint32_t>(reinterpret_cast<uintptr_t>(routine));
}

char* Transfer_Buffer() { return tern_transfer_buffer; }

uint16_t Transfer_Segment() {
    return static_cast<uint16_t>(To_Linear(tern_transfer_buffer) >> 4);
}

size_t Transfer_Size() { return Transfer_Block_Size; }

void* From_Linear(uint32_t address) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(address - tern_load_linear));
}
