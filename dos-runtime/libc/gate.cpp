// The C++ side of the real-mode gate: the registers go through one block
// that the nasm gate loads and stores.
#include "dos.hpp"
#include "layout.hpp"

namespace {

// Hands Registers to the gate, runs Kind in real mode, takes them back.
void Through_Gate(uint8_t kind, uint8_t number, Real_Registers& registers) {
    tern_gate_registers = registers;
    tern_gate_number = number;
    tern_gate_kind = kind;
    tern_gate_enter();
    registers = tern_gate_registers;
}

}  // namespace

void Real_Mode_Interrupt(uint8_t number, Real_Registers& registers) {
    Through_Gate(Gate_Interrupt, number, registers);
}

void Real_Mode_Far_Call(Real_Registers& registers) {
    Through_Gate(Gate_Far_Call, 0, registers);
}

char* Transfer_Buffer() { return tern_transfer_buffer; }

uint16_t Transfer_Segment() {
    return static_cast<uint16_t>(To_Linear(tern_transfer_buffer) >> 4);
}

size_t Transfer_Size() { return Transfer_Block_Size; }

void* From_Linear(uint32_t address) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(address - tern_load_linear));
}

uint32_t To_Linear(const void* pointer) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer)) + tern_load_linear;
}

uint16_t Psp_Segment() { return tern_psp_segment; }

// The environment's segment is the word at offset 2Ch of the PSP.
const char* Environment() {
    const auto* psp = static_cast<const uint16_t*>(From_Segment(tern_psp_segment));
    return static_cast<const char*>(From_Segment(psp[0x2c / 2]));
}

Real_Registers Dos_Registers(uint8_t function) {
    Real_Registers registers{};
    registers.eax = static_cast<uint32_t>(function) << 8;
    return registers;
}

bool Dos_Call(Real_Registers& registers) {
    Real_Mode_Interrupt(0x21, registers);
    return (registers.flags & Carry_Flag) == 0;
}
