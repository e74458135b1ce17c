// The command of the differential test, the same on every system: it
// writes one line that shows its arguments and the lines it read of its
// standard input, so that the builds' runs can be compared byte for
// byte and a difference comes from tern, not from the command.
//
//     probe [N [WORD...]]
//
// reads N lines (a line ends after its line feed, or where the input
// ends) a byte per read, taking nothing beyond them, and writes
//
//     probe [N] [WORD]... <HEX>...
//
// with each line read in hexadecimal, and the system's line end.  On DOS
// and Windows a Ctrl-Z ends the probe's input as text mode ends it, and
// stays unread for the next reader, so that on every system a Ctrl-Z is
// the end of everybody's input or of nobody's.
//
// Each system's file defines the three calls below and main calls
// Probe_Main.
#ifndef TERN_TESTS_PROBE_HPP
#define TERN_TESTS_PROBE_HPP

#include <stddef.h>
#include <string.h>

// The next byte of standard input in Byte; false at the end of the input.
bool Probe_Read(unsigned char& byte);

// Writes Length bytes of Data to standard output as they are.
void Probe_Write(const char* data, size_t length);

// The system's line end.
extern const char Probe_Line_End[];

namespace probe {

// Output gathered in one buffer, written when full and at the end.
class Output {
public:
    void Put(const char* text, size_t length) {
        for (size_t i = 0; i < length; ++i) {
            if (used_ == sizeof buffer_) Flush();
            buffer_[used_++] = text[i];
        }
    }
    void Put(const char* text) { Put(text, strlen(text)); }
    void Flush() {
        Probe_Write(buffer_, used_);
        used_ = 0;
    }

private:
    char buffer_[4096];
    size_t used_ = 0;
};

// The line count of the first argument: its decimal digits, 0 for none.
inline unsigned Lines_Asked(int argc, char** argv) {
    unsigned lines = 0;
    if (argc > 1)
        for (const char* c = argv[1]; *c >= '0' && *c <= '9'; ++c) lines = lines * 10 + (*c - '0');
    return lines;
}

}  // namespace probe

inline int Probe_Main(int argc, char** argv) {
    static probe::Output out;
    out.Put("probe");
    for (int i = 1; i < argc; ++i) {
        out.Put(" [");
        out.Put(argv[i]);
        out.Put("]");
    }
    static const char digits[] = "0123456789abcdef";
    for (unsigned line = probe::Lines_Asked(argc, argv); line > 0; --line) {
        out.Put(" <");
        unsigned char byte = 0;
        while (Probe_Read(byte)) {
            char hex[2] = {digits[byte >> 4], digits[byte & 15]};
            out.Put(hex, 2);
            if (byte == '\n') break;
        }
        out.Put(">");
    }
    out.Put(Probe_Line_End);
    out.Flush();
    return 0;
}

#endif
