// The differential test's command on DOS (probe.hpp): INT 21h reads and
// writes of the standard handles through the transfer buffer.  A Ctrl-Z is
// left where it is: the file is set back over it.
//
// Its second use, PROBE.EXE --rest FILE PROGRAM: runs PROGRAM (with no
// arguments) on the same standard input, then writes what that input
// still holds to FILE, as the next reader would get it, and exits with
// PROGRAM's status.  A DOS batch file cannot look at a redirected input
// once the program that had it has ended.
#include <string.h>

#include "dos.hpp"
#include "exec.hpp"
#include "probe.hpp"

// The probe's words are no patterns and no response files.
extern "C" {
bool tern_expand_arguments = false;
}

const char Probe_Line_End[] = "\r\n";

namespace {

const unsigned char Ctrl_Z = 0x1a;

// A DOS read (3Fh) or write (40h) of Length bytes of the transfer buffer on
// Handle: the bytes moved, 0 when DOS fails the call.
size_t Transfer(uint8_t function, uint16_t handle, size_t length) {
    Real_Registers registers = Call_Registers(function);
    registers.ebx = handle;
    registers.ecx = static_cast<uint32_t>(length);
    registers.ds = Transfer_Segment();
    if (!Dos_Call(registers)) return 0;
    return registers.eax & 0xffff;
}

// Creates File and copies the rest of standard input into it.
void Save_Rest(const char* file) {
    size_t name = strlen(file) + 1;
    if (name > Transfer_Size()) return;
    memcpy(Transfer_Buffer(), file, name);
    Real_Registers create = Call_Registers(0x3c);
    create.ds = Transfer_Segment();
    if (!Dos_Call(create)) return;
    uint16_t handle = static_cast<uint16_t>(create.eax);
    size_t block = Transfer_Size() < 0x8000 ? Transfer_Size() : 0x8000;
    for (size_t got; (got = Transfer(0x3f, 0, block)) > 0;)
        if (Transfer(0x40, handle, got) != got) break;
    Real_Registers close = Call_Registers(0x3e);
    close.ebx = handle;
    Dos_Call(close);
}

}  // namespace

bool Probe_Read(unsigned char& byte) {
    if (Transfer(0x3f, 0, 1) != 1) return false;
    byte = static_cast<unsigned char>(Transfer_Buffer()[0]);
    if (byte != Ctrl_Z) return true;
    Real_Registers back = Call_Registers(0x42);
    back.eax |= 1;  // from the current position
    back.ecx = 0xffff;
    back.edx = 0xffff;  // by -1
    Dos_Call(back);
    return false;
}

void Probe_Write(const char* data, size_t length) {
    while (length > 0) {
        size_t part = length < Transfer_Size() ? length : Transfer_Size();
        memcpy(Transfer_Buffer(), data, part);
        if (Transfer(0x40, 1, part) != part) return;
        data += part;
        length -= part;
    }
}

int main(int argc, char** argv) {
    if (argc == 4 && strcmp(argv[1], "--rest") == 0) {
        int status = Exec(argv[3], "", 0);
        Save_Rest(argv[2]);
        return status < 0 ? 255 : status;
    }
    return Probe_Main(argc, argv);
}
