// A command for the Windows cases that shows exactly what it reads of its
// standard input:
//
//     rdx N        reads N bytes, fewer where the input ends first, and
//                  writes them as "<rdx:HH...>" and a line end, two hex
//                  digits a byte
//     rdx nowait   puts standard input, a pipe, in no-wait mode
//                  (SetNamedPipeHandleState with PIPE_NOWAIT) and leaves it so
//
// A read that stops inside a message of a message-mode pipe
// (ERROR_MORE_DATA) is a read like any other.
#include <stdlib.h>
#include <string.h>
#include <windows.h>

namespace {

int Set_No_Wait(HANDLE in) {
    DWORD state = 0;
    if (!GetNamedPipeHandleState(in, &state, nullptr, nullptr, nullptr, nullptr, 0)) return 2;
    DWORD mode = (state & PIPE_READMODE_MESSAGE) | PIPE_NOWAIT;
    return SetNamedPipeHandleState(in, &mode, nullptr, nullptr) ? 0 : 2;
}

DWORD Read_Exactly(HANDLE in, char* into, DWORD wanted) {
    DWORD length = 0;
    while (length < wanted) {
        DWORD got = 0;
        if (!ReadFile(in, into + length, wanted - length, &got, nullptr) &&
            GetLastError() != ERROR_MORE_DATA)
            break;
        if (got == 0) break;
        length += got;
    }
    return length;
}

}  // namespace

int main(int argc, char** argv) {
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE), out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (argc != 2) return 2;
    if (strcmp(argv[1], "nowait") == 0) return Set_No_Wait(in);
    static char bytes[4096];
    static char text[sizeof bytes * 2 + 16] = "<rdx:";
    DWORD wanted = static_cast<DWORD>(atoi(argv[1]));
    if (wanted > sizeof bytes) return 2;
    DWORD length = Read_Exactly(in, bytes, wanted);
    char* to = text + 5;
    for (DWORD i = 0; i < length; ++i) {
        *to++ = "0123456789abcdef"[(bytes[i] >> 4) & 15];
        *to++ = "0123456789abcdef"[bytes[i] & 15];
    }
    memcpy(to, ">\r\n", 3);
    DWORD written;
    WriteFile(out, text, static_cast<DWORD>(to + 3 - text), &written, nullptr);
    return 0;
}
