// Presses Ctrl-C on the console of a tern.exe run, as a user at the console
// would, for tests/win32/interrupt.py:
//
//     interrupt.exe run INPUT OUT TERN [ARGUMENT...]
//     interrupt.exe wait
//
// "run" starts TERN on this program's console, standard input the file
// INPUT ("-": a pipe that nothing is written to, so that tern waits at its
// prompt; "+FILE": a pipe that holds FILE's bytes and stays open, so that a
// tern that lived on after the key would wait at its next prompt; "=FILE":
// the same pipe, tern at its prompt once it has read them), standard
// output and error the file OUT.  Once the command has begun (the file
// "started" is there) or tern waits at its prompt (a second after it has
// written to OUT and read all that its pipe held) it sends Ctrl-C to every
// process of the console, this one excepted, waits for tern to end and
// writes to the file "report" tern's exit code, whether the command saw
// the key and, in hex, what the pipe still held ("left").  "wait" is that
// command: it makes "started", notes the key in "interrupted" and lets the
// system's default end it; uninterrupted, it ends by itself after 30 s.
#include <stdio.h>
#include <string.h>
#include <windows.h>

namespace {

BOOL WINAPI Note_Key(DWORD event) {
    if (event == CTRL_C_EVENT) CloseHandle(CreateFileA("interrupted", GENERIC_WRITE, 0, nullptr,
                                                       CREATE_ALWAYS, 0, nullptr));
    return FALSE;
}

int Wait() {
    SetConsoleCtrlHandler(Note_Key, TRUE);
    CloseHandle(CreateFileA("started", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    Sleep(30000);
    return 0;
}

bool Exists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// Tern waits at its prompt: it has written something and read all that
// its pipe held.
bool At_Prompt(HANDLE out, HANDLE input) {
    DWORD held = 0;
    PeekNamedPipe(input, nullptr, 0, nullptr, &held, nullptr);
    return GetFileSize(out, nullptr) > 0 && held == 0;
}

HANDLE Inheritable(HANDLE handle) {
    SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    return handle;
}

int Run(int argc, char** argv) {
    static char line[8192];
    for (int i = 4; i < argc; ++i) {
        if (i > 4) strcat(line, " ");
        bool quote = strchr(argv[i], ' ') != nullptr || argv[i][0] == '\0';
        if (quote) strcat(line, "\"");
        strcat(line, argv[i]);
        if (quote) strcat(line, "\"");
    }
    HANDLE input, writer = nullptr;
    bool at_prompt = strcmp(argv[2], "-") == 0 || argv[2][0] == '=';
    if (strcmp(argv[2], "-") == 0) {
        CreatePipe(&input, &writer, nullptr, 0);
    } else if (argv[2][0] == '+' || argv[2][0] == '=') {
        CreatePipe(&input, &writer, nullptr, 0);
        static char bytes[4096];
        FILE* text = fopen(argv[2] + 1, "rb");
        DWORD size = text ? fread(bytes, 1, sizeof bytes, text) : 0, written;
        if (text) fclose(text);
        WriteFile(writer, bytes, size, &written, nullptr);
    } else {
        input = CreateFileA(argv[2], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                            nullptr);
    }
    HANDLE out = CreateFileA(argv[3], GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0,
                             nullptr);
    STARTUPINFOA start;
    memset(&start, 0, sizeof start);
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = Inheritable(input);
    start.hStdOutput = start.hStdError = Inheritable(out);
    PROCESS_INFORMATION child;
    if (!CreateProcessA(nullptr, line, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &child))
        return 2;
    // Only now: a child inherits the choice to ignore the key.
    SetConsoleCtrlHandler(nullptr, TRUE);
    for (int waited = 0; waited < 20000; waited += 50) {
        if (Exists("started") || (at_prompt && At_Prompt(out, input))) break;
        Sleep(50);
    }
    if (at_prompt) Sleep(1000);
    BOOL sent = GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    DWORD ended = WaitForSingleObject(child.hProcess, 20000), code = 0;
    GetExitCodeProcess(child.hProcess, &code);
    if (ended != WAIT_OBJECT_0) TerminateProcess(child.hProcess, 1);
    // Each process of the console gets the key on a thread of its own, so
    // tern may be gone before the command's handler has run.
    for (int waited = 0; !at_prompt && !Exists("interrupted") && waited < 5000; waited += 50)
        Sleep(50);
    FILE* report = fopen("report", "w");
    fprintf(report, "sent %s\ntern %s %08lx\ncommand %s\nleft ", sent ? "yes" : "no",
            ended == WAIT_OBJECT_0 ? "ended" : "still running", code,
            Exists("interrupted") ? "interrupted" : "not interrupted");
    if (writer != nullptr) {
        CloseHandle(writer);
        unsigned char byte;
        DWORD got;
        while (ReadFile(input, &byte, 1, &got, nullptr) && got == 1) fprintf(report, "%02x", byte);
    }
    fputs("\n", report);
    fclose(report);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && strcmp(argv[1], "wait") == 0) return Wait();
    if (argc >= 5 && strcmp(argv[1], "run") == 0) return Run(argc, argv);
    fputs("usage: interrupt.exe run INPUT|- OUT TERN [ARGUMENT...] | interrupt.exe wait\n", stderr);
    return 2;
}
