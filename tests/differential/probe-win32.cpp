// The differential test's command on Windows (probe.hpp): ReadFile and
// WriteFile on the standard handles.  A Ctrl-Z is left where it is: a file
// is set back over it, and a pipe is looked into (PeekNamedPipe) before
// its byte is taken.
#include <windows.h>

#include "probe.hpp"

const char Probe_Line_End[] = "\r\n";

namespace {

const unsigned char Ctrl_Z = 0x1a;

// The next byte of a pipe, taken only when it is no Ctrl-Z; an empty pipe
// is waited on with a read of no bytes, which takes nothing.
bool Read_Pipe(HANDLE in, unsigned char& byte) {
    for (;;) {
        DWORD got = 0, available = 0;
        if (!PeekNamedPipe(in, &byte, 1, &got, &available, nullptr)) return false;
        if (got == 1) {
            if (byte == Ctrl_Z) return false;
            return ReadFile(in, &byte, 1, &got, nullptr) && got == 1;
        }
        if (!ReadFile(in, &byte, 0, &got, nullptr)) return false;
    }
}

}  // namespace

bool Probe_Read(unsigned char& byte) {
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    if (GetFileType(in) == FILE_TYPE_PIPE) return Read_Pipe(in, byte);
    DWORD got = 0;
    if (!ReadFile(in, &byte, 1, &got, nullptr) || got != 1) return false;
    if (byte != Ctrl_Z) return true;
    SetFilePointer(in, -1, nullptr, FILE_CURRENT);
    return false;
}

void Probe_Write(const char* data, size_t length) {
    DWORD put;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), data, static_cast<DWORD>(length), &put, nullptr);
}

int main(int argc, char** argv) { return Probe_Main(argc, argv); }
