// A command for the Windows cases that shows exactly what it reads of its
// standard input:
//
//     rdx N        reads N bytes, fewer where the input ends first, and
//                  writes them as "<rdx:HH...>" and a line end, two hex
//                  digits a byte
//     rdx nowait   puts standard input, a pipe, in no-wait mode
//                  (SetNamedPipeHandleState with PIPE_NOWAIT) and leaves it so
//     rdx fault MS makes the shell that runs it (the parent of its command
//                  processor) fault: a thread started in the shell at an
//                  address that nothing is mapped at.  With MS 0 at once,
//                  rdx waiting until the shell has ended; else MS
//                  milliseconds later, rdx itself ending at once
//
// A read that stops inside a message of a message-mode pipe
// (ERROR_MORE_DATA) is a read like any other.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>
#include <tlhelp32.h>

namespace {

DWORD Parent_Of(DWORD process) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 entry;
    entry.dwSize = sizeof entry;
    DWORD parent = 0;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        if (entry.th32ProcessID == process) parent = entry.th32ParentProcessID;
    CloseHandle(snapshot);
    return parent;
}

// The delay runs in a copy of rdx that inherits nothing, so that neither
// rdx nor the shell's command waits for it and it holds no pipe open.
int Fault_At(DWORD shell, DWORD delay) {
    Sleep(delay);
    HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, shell);
    if (process == nullptr) return 2;
    LPTHREAD_START_ROUTINE nowhere = reinterpret_cast<LPTHREAD_START_ROUTINE>(16);
    if (!CreateRemoteThread(process, nullptr, 0, nowhere, nullptr, 0, nullptr)) return 2;
    WaitForSingleObject(process, 10000);
    return 0;
}

int Fault(const char* delay) {
    DWORD shell = Parent_Of(Parent_Of(GetCurrentProcessId()));
    if (strcmp(delay, "0") == 0) return Fault_At(shell, 0);
    char line[MAX_PATH + 64], path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    snprintf(line, sizeof line, "\"%s\" fault-at %lu %s", path, shell, delay);
    STARTUPINFOA start;
    memset(&start, 0, sizeof start);
    start.cb = sizeof start;
    PROCESS_INFORMATION copy;
    if (!CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                        nullptr, &start, &copy))
        return 2;
    return 0;
}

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
    if (argc == 3 && strcmp(argv[1], "fault") == 0) return Fault(argv[2]);
    if (argc == 4 && strcmp(argv[1], "fault-at") == 0)
        return Fault_At(strtoul(argv[2], nullptr, 10), strtoul(argv[3], nullptr, 10));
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
