#include "termination.hpp"

#include <stdio.h>
#include <stdlib.h>

#include "../base/platform.hpp"
#include "../text/text_io.hpp"

namespace {

bool shut_down_done = false;

// The report goes out piece by piece.  Linux and Windows write it one
// character at a time and leave carriage returns out; the DOS C library
// writes each piece whole and keeps them.
void Report_Text(const char* text) noexcept {
#if defined(TERN_SYSTEM_DOS)
    fputs(text, stderr);
#else
    for (; *text != '\0'; ++text)
        if (*text != '\r') fputc(*text, stderr);
#endif
}

}  // namespace

const char* Error_Name(Error_Kind kind) noexcept {
    switch (kind) {
        case Error_Kind::End_Of_Input: return "END_OF_INPUT_ERROR";
        case Error_Kind::Device: return "DEVICE_ERROR";
        case Error_Kind::Status: return "STATUS_ERROR";
        case Error_Kind::Mode: return "MODE_ERROR";
        case Error_Kind::Constraint: return "CONSTRAINT_ERROR";
        case Error_Kind::Program: return "PROGRAM_ERROR";
        case Error_Kind::Storage: return "STORAGE_ERROR";
    }
    return "PROGRAM_ERROR";
}

void Start_Up() { Open_Standard_Files(); }

// The flag is set first: an error raised while shutting down reaches the
// report, which must not shut down a second time.
void Shut_Down() {
    if (shut_down_done) return;
    shut_down_done = true;
    Close_Standard_Files();
}

void Report_Unhandled(Error_Kind kind, const char* message) noexcept {
    Shut_Down();
    Report_Text("\nraised ");
    Report_Text(Error_Name(kind));
    if (*message != '\0') {
        Report_Text(" : ");
        Report_Text(message);
    }
    Report_Text("\n");
    exit(1);
}
