#include "termination.hpp"

#include <stdio.h>
#include <stdlib.h>

#include "../base/platform.hpp"
#include "../text/text_io.hpp"

namespace {

bool shut_down_done = false;

// The report goes out piece by piece.  Linux and Windows write each run
// between carriage returns and leave those out; the DOS C library writes
// each piece whole and keeps them.
void Report_Text(const char* text) noexcept {
#if defined(TERN_SYSTEM_DOS)
    fputs(text, stderr);
#else
    for (;;) {
        const char* run = text;
        while (*text != '\0' && *text != '\r') ++text;
        fwrite(run, 1, static_cast<size_t>(text - run), stderr);
        if (*text++ == '\0') return;
    }
#endif
}

// The pieces of the report, in order, each handed to Put.
template <typename Put>
void Report_Pieces(Error_Kind kind, const char* message, Put put) noexcept {
    put("\nraised ");
    put(Error_Name(kind));
    if (*message != '\0') {
        put(" : ");
        put(message);
    }
    put("\n");
}

// The fault path's report, gathered on the stack without its carriage
// returns and written to standard error a buffer at a time.
class Fault_Report {
public:
    explicit Fault_Report(Raw_Write write) noexcept : write_(write) {}
    void Add(const char* text) noexcept {
        for (; *text != '\0'; ++text) {
            if (*text == '\r') continue;
            if (length_ == sizeof text_) Flush();
            text_[length_++] = *text;
        }
    }
    void Flush() noexcept {
        write_(2, text_, length_);
        length_ = 0;
    }

private:
    Raw_Write write_;
    char text_[256];
    size_t length_ = 0;
};

// The shut-down of the fault path, in the order of Close_Standard_Files:
// standard input handed over, then the open line of standard output ended
// through Write.  False when that line end could not be written.
bool Shut_Down_By(Raw_Write write) noexcept {
    Hand_Over(Standard_Input());
    Text_File& output = Standard_Output();
    if (!output.Is_Open || output.Column == 1) return true;
    output.Column = 1;
    return write(output.Descriptor, "\n", 1);
}

}  // namespace

void Start_Up() { Open_Standard_Files(); }

// The flag is set first: an error raised while shutting down reaches the
// report, which must not shut down a second time.
void Shut_Down() {
    if (shut_down_done) return;
    shut_down_done = true;
    Close_Standard_Files();
}

// An error that the program raises itself comes from a known point of its
// own code, never from inside a call into the C library, so its report may
// use the streams and exit as the rest of the program does.
void Report_Unhandled(Error_Kind kind, const char* message) noexcept {
    Shut_Down();
    Report_Pieces(kind, message, Report_Text);
    exit(1);
}

// A fault can strike anywhere, inside the C library too, holding a lock or
// halfway through a change of a stream: so nothing here calls the
// streams, the allocator or exit.  A line end that fails gives the device
// error, as New_Line raises it on the other path.
void Report_Fault(Error_Kind kind, const char* message, Raw_Write write) noexcept {
    if (!shut_down_done) {
        shut_down_done = true;
        if (!Shut_Down_By(write)) {
            kind = Error_Kind::Device;
            message = Line_End_Failure;
        }
    }
    Fault_Report report(write);
    Report_Pieces(kind, message, [&](const char* text) { report.Add(text); });
    report.Flush();
}
