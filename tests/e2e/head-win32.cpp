// A command for the end-to-end cases on Windows that reads one line of its
// standard input, exactly: a byte per read, so that it takes nothing beyond
// the line feed, from a file or a pipe alike.  It writes the line (without
// a CR before the line feed) and a CR LF.  Named head.exe, it stands in for
// the "head -n 1" of the Linux cases; its arguments are ignored.
#include <windows.h>

int main() {
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE), out = GetStdHandle(STD_OUTPUT_HANDLE);
    static char line[1 << 16];
    DWORD length = 0, got = 0;
    char byte;
    while (length < sizeof line - 2 && ReadFile(in, &byte, 1, &got, nullptr) && got == 1 &&
           byte != '\n')
        line[length++] = byte;
    if (length > 0 && line[length - 1] == '\r') --length;
    line[length++] = '\r';
    line[length++] = '\n';
    DWORD written;
    WriteFile(out, line, length, &written, nullptr);
    return 0;
}
