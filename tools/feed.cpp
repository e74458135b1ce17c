// Feeds a program through a pipe that a Windows program made, as a command
// processor's "type s.txt | tern.exe" does (under wine a host pipe handed
// to a program is another kind of pipe, which cannot be looked into):
//
//     feed.exe [--rest FILE] [--messages] [--hold] [--part FILE]... PROGRAM [ARGUMENT...]
//
// An anonymous pipe's read end is PROGRAM's standard input; standard output
// and error are the feeder's own.  What the feeder reads of its standard
// input goes into the pipe as it comes.  With --part, the pipe gets each
// FILE instead, whole in one write, in order; before each part after the
// first the feeder waits until PROGRAM has taken some of what the pipe
// holds (at most 5 seconds), and then a second more, so that PROGRAM
// meets the pipe as the part before left it.  With --messages the pipe is
// a message-mode named pipe, read in message mode, and each write is one
// message.  With --hold the pipe's writer stays open until PROGRAM has
// ended.  With --rest, what the pipe still holds once PROGRAM has ended
// (what a following reader would get) is written to FILE.  The status is
// PROGRAM's; where the feeder itself fails, it says so on standard error,
// beginning "feed: ", and its status is 2.
#include <stdio.h>
#include <string.h>
#include <windows.h>

namespace {

HANDLE pipe_read, pipe_write;
const char* parts[16];
int part_count = 0;
bool hold = false;

bool Write_All(const char* data, DWORD length) {
    DWORD put;
    for (DWORD done = 0; done < length; done += put)
        if (!WriteFile(pipe_write, data + done, length - done, &put, nullptr)) return false;
    return true;
}

DWORD Held() {
    DWORD held = 0;
    PeekNamedPipe(pipe_read, nullptr, 0, nullptr, &held, nullptr);
    return held;
}

// Writes each part in one write, waiting between them as the head says.
void Write_Parts() {
    static char buffer[1 << 20];
    DWORD written = 0;  // what the pipe held just after the last write
    for (int i = 0; i < part_count; ++i) {
        HANDLE file = CreateFileA(parts[i], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  0, nullptr);
        DWORD length = 0;
        ReadFile(file, buffer, sizeof buffer, &length, nullptr);
        CloseHandle(file);
        if (i > 0) {
            for (int waited = 0; Held() >= written && waited < 500; ++waited) Sleep(10);
            Sleep(1000);
        }
        DWORD before = Held();
        if (!Write_All(buffer, length)) return;
        written = before + length;
    }
}

// Copies standard input into the pipe, or writes the parts, until either
// end is done.
DWORD WINAPI Feed(void*) {
    if (part_count > 0) {
        Write_Parts();
    } else {
        static char buffer[64 * 1024];
        HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
        DWORD got;
        while (ReadFile(in, buffer, sizeof buffer, &got, nullptr) && got > 0)
            if (!Write_All(buffer, got)) break;
    }
    if (!hold) CloseHandle(pipe_write);
    return 0;
}

// The pipe, its read end inherited: anonymous, or in message mode a named
// pipe whose server end reads and whose client end writes.
bool Make_Pipe(bool messages) {
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    if (!messages) {
        if (!CreatePipe(&pipe_read, &pipe_write, &inherit, 0)) return false;
        return SetHandleInformation(pipe_write, HANDLE_FLAG_INHERIT, 0);
    }
    char name[64];
    wsprintfA(name, "\\\\.\\pipe\\tern-feed-%lu", GetCurrentProcessId());
    pipe_read = CreateNamedPipeA(name, PIPE_ACCESS_INBOUND,
                                 PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 1, 0,
                                 64 * 1024, 0, &inherit);
    if (pipe_read == INVALID_HANDLE_VALUE) return false;
    pipe_write = CreateFileA(name, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    return pipe_write != INVALID_HANDLE_VALUE;
}

// Appends Argument to Line, quoted where it holds a blank.
void Append(char* line, const char* argument) {
    bool quote = argument[0] == '\0' || strpbrk(argument, " \t") != nullptr;
    if (line[0] != '\0') strcat(line, " ");
    if (quote) strcat(line, "\"");
    strcat(line, argument);
    if (quote) strcat(line, "\"");
}

// Reads what the pipe holds until its writer is gone, into File; a read
// that stops inside a message reads on.
void Save_Rest(const char* path) {
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    static char buffer[64 * 1024];
    DWORD got, put;
    for (;;) {
        bool read = ReadFile(pipe_read, buffer, sizeof buffer, &got, nullptr);
        if ((!read && GetLastError() != ERROR_MORE_DATA) || got == 0) break;
        WriteFile(file, buffer, got, &put, nullptr);
    }
    CloseHandle(file);
}

// The feeder's own failure, told apart from anything PROGRAM writes.
int Fail(const char* what) {
    fprintf(stderr, "feed: %s failed (error %lu)\n", what, GetLastError());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    const char* rest = nullptr;
    bool messages = false;
    for (; first + 1 < argc && strncmp(argv[first], "--", 2) == 0; ++first) {
        if (strcmp(argv[first], "--rest") == 0) {
            rest = argv[++first];
        } else if (strcmp(argv[first], "--part") == 0 && part_count < 16) {
            parts[part_count++] = argv[++first];
        } else if (strcmp(argv[first], "--messages") == 0) {
            messages = true;
        } else if (strcmp(argv[first], "--hold") == 0) {
            hold = true;
        } else {
            first = argc;
        }
    }
    if (first >= argc) {
        fputs("feed: usage: feed.exe [--rest FILE] [--messages] [--hold] [--part FILE]... "
              "PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    static char line[32 * 1024];
    for (int i = first; i < argc; ++i) Append(line, argv[i]);
    if (!Make_Pipe(messages)) return Fail("making the pipe");
    STARTUPINFOA start;
    memset(&start, 0, sizeof start);
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = pipe_read;
    start.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION child;
    if (!CreateProcessA(nullptr, line, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &child))
        return Fail("starting PROGRAM");
    CreateThread(nullptr, 0, Feed, nullptr, 0, nullptr);
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD status = 2;
    GetExitCodeProcess(child.hProcess, &status);
    if (hold) CloseHandle(pipe_write);
    if (rest != nullptr) Save_Rest(rest);
    ExitProcess(status);
}
