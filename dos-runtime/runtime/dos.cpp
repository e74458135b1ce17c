// The PSP and the end of the program.
#include "dos.hpp"

#include "layout.hpp"

// Function 4Ch never returns; the loops tell the compiler so.
void Dos_End_Program(int status) {
    for (;;) Services().end(status);
}

void Dos_End_From_Real_Mode(int status) {
    Real_Registers end = Call_Registers(0x4c);
    end.eax |= static_cast<uint32_t>(status) & 0xff;
    for (;;) Real_Mode_Interrupt(0x21, end);
}

uint16_t Psp_Segment() { return tern_psp_segment; }

// The start-up took the environment's segment from the PSP, where a DPMI
// host puts a selector in its place.
const char* Environment() { return static_cast<const char*>(From_Segment(tern_environment_segment)); }

uint16_t Environment_Segment() { return tern_environment_segment; }

// The tail is at offset 80h of the PSP: a length byte, then the text,
// which ends at a carriage return.
const char* Command_Tail(size_t& length) {
    const auto* psp = static_cast<const char*>(From_Segment(Psp_Segment()));
    const char* text = psp + 0x81;
    size_t most = static_cast<unsigned char>(psp[0x80]);
    if (most > Command_Tail_Room) most = Command_Tail_Room;
    length = 0;
    while (length < most && text[length] != '\r') ++length;
    return text;
}
