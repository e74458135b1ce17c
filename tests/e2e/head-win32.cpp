// A command for the end-to-end cases on Windows that reads exactly what it
// is asked for of its standard input, a byte per read, so that it takes
// nothing more, from a file or a pipe alike.  It stands in for head on the
// Linux cases: "head -c N" writes the next N bytes as they are; any other
// arguments ("head -n 1") read one line and write it (without a CR before
// the line feed) and a CR LF.
#include <stdlib.h>
#include <string.h>
#include <windows.h>

int main(int argc, char** argv) {
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE), out = GetStdHandle(STD_OUTPUT_HANDLE);
    static char line[1 << 16];
    bool bytes = argc == 3 && strcmp(argv[1], "-c") == 0;
    DWORD wanted = sizeof line - 2;
    if (bytes && static_cast<DWORD>(atoi(argv[2])) < wanted) wanted = static_cast<DWORD>(atoi(argv[2]));
    DWORD length = 0, got = 0;
    char byte;
    while (length < wanted && ReadFile(in, &byte, 1, &got, nullptr) && got == 1 &&
           (bytes || byte != '\n'))
        line[length++] = byte;
    if (!bytes) {
        if (length > 0 && line[length - 1] == '\r') --length;
        line[length++] = '\r';
        line[length++] = '\n';
    }
    DWORD written;
    WriteFile(out, line, length, &written, nullptr);
    return 0;
}
