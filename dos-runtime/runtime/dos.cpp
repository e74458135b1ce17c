// The PSP and the end of the program.
#include "dos.hpp"

#include "layout.hpp"
#include "machine.hpp"

void Dos_End_Program(int status) { End_In_Mode(status); }

bool Dos_Interrupted() { return tern_interrupted != 0; }

void Dos_End_Interrupted() {
    Release_Machine();
    Dos_End_Program(0);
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
