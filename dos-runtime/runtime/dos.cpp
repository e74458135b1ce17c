// The PSP and the end of the program.
#include "dos.hpp"

#include "layout.hpp"
#include "machine.hpp"

void Dos_End_Program(int status) { End_In_Mode(status); }

void Dos_End_Interrupted() {
    Release_Machine();
    Dos_End_Program(0);
}

uint16_t Psp_Segment() { return tern_psp_segment; }

// The start-up took the environment's segment from the PSP, where a DPMI
// host puts a selector in its place.
const char* Environment() { return static_cast<const char*>(From_Segment(tern_environment_segment)); }

uint16_t Environment_Segment() { return tern_environment_segment; }

// The tail is at offset 80h of the PSP.
const char* Command_Tail(size_t& length) {
    const auto* tail = static_cast<const unsigned char*>(From_Segment(Psp_Segment())) + 0x80;
    length = Command_Tail_Length(tail);
    return reinterpret_cast<const char*>(tail + 1);
}
