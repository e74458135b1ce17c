// Feeds a program through a pipe that a Windows program made, as a command
// processor's "type s.txt | tern.exe" does (under wine a host pipe handed
// to a program is another kind of pipe, which cannot be looked into):
//
//     feed.exe [--rest FILE] PROGRAM [ARGUMENT...]
//
// An anonymous pipe's read end is PROGRAM's standard input; standard output
// and error are the feeder's own.  What the feeder reads of its standard
// input goes into the pipe as it comes.  With --rest, what the pipe still
// holds once PROGRAM has ended (what a following reader would get) is
// written to FILE.  The status is PROGRAM's.
#include <string.h>
#include <windows.h>

namespace {

HANDLE pipe_read, pipe_write;

// Copies standard input into the pipe until either end is done.
DWORD WINAPI Copy_Input(void*) {
    static char buffer[64 * 1024];
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    DWORD got, put;
    while (ReadFile(in, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        for (DWORD done = 0; done < got; done += put)
            if (!WriteFile(pipe_write, buffer + done, got - done, &put, nullptr)) return 0;
    }
    CloseHandle(pipe_write);
    return 0;
}

// Appends Argument to Line, quoted where it holds a blank.
void Append(char* line, const char* argument) {
    bool quote = argument[0] == '\0' || strpbrk(argument, " \t") != nullptr;
    if (line[0] != '\0') strcat(line, " ");
    if (quote) strcat(line, "\"");
    strcat(line, argument);
    if (quote) strcat(line, "\"");
}

// Reads what the pipe holds until its writer is gone, into File.
void Save_Rest(const char* path) {
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    static char buffer[64 * 1024];
    DWORD got, put;
    while (ReadFile(pipe_read, buffer, sizeof buffer, &got, nullptr) && got > 0)
        WriteFile(file, buffer, got, &put, nullptr);
    CloseHandle(file);
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    const char* rest = nullptr;
    if (argc > 2 && strcmp(argv[1], "--rest") == 0) {
        rest = argv[2];
        first = 3;
    }
    if (first >= argc) return 2;
    static char line[32 * 1024];
    for (int i = first; i < argc; ++i) Append(line, argv[i]);
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    if (!CreatePipe(&pipe_read, &pipe_write, &inherit, 0)) return 2;
    SetHandleInformation(pipe_write, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA start;
    memset(&start, 0, sizeof start);
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = pipe_read;
    start.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION child;
    if (!CreateProcessA(nullptr, line, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &child))
        return 2;
    CreateThread(nullptr, 0, Copy_Input, nullptr, 0, nullptr);
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD status = 2;
    GetExitCodeProcess(child.hProcess, &status);
    if (rest != nullptr) Save_Rest(rest);
    ExitProcess(status);
}
