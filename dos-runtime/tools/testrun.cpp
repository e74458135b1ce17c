// TESTRUN ERRFILE STATUSFILE PROGRAM [TAIL]: runs PROGRAM with standard
// error in ERRFILE and the rest of the command tail passed on unchanged,
// then writes "STATUS MODE TICKS" and groups "NAME BEFORE AFTER" to
// STATUSFILE: the program's exit code, the mode TESTRUN itself runs in
// (not as a DPMI client where it can switch itself, so that it sees what
// the host holds from outside), the BIOS timer ticks the run took, and each resource
// measured before and after it (resources.hpp).
// It exits with the program's code.  DOS's own shell cannot redirect
// standard error, and a batch file cannot easily keep an exit code.
#include <stdlib.h>
#include <string.h>

#include "dos.hpp"
#include "exec.hpp"
#include "mode.hpp"
#include "resources.hpp"

// The tail goes to the program as it stands; this program's start-up must
// not read the response files or search the patterns in it.
extern "C" {
bool tern_expand_arguments = false;
__attribute__((section(".data16"))) bool tern_avoid_dpmi = true;
}

namespace {

// The next word of Tail from Position on, copied NUL-terminated to Word
// (Room bytes); Position moves past it.
void Next_Word(const char* tail, size_t length, size_t& position, char* word, size_t room) {
    while (position < length && tail[position] == ' ') ++position;
    size_t stored = 0;
    while (position < length && tail[position] != ' ') {
        if (stored + 1 < room) word[stored++] = tail[position];
        ++position;
    }
    word[stored] = '\0';
}

// A DOS call on a file handle or name: AX after it, or -1 on failure.
int Handle_Call(uint8_t function, uint32_t bx, uint32_t cx, const char* name) {
    Real_Registers registers = Call_Registers(function);
    registers.ebx = bx;
    registers.ecx = cx;
    if (name != nullptr) {
        memcpy(Transfer_Buffer(), name, strlen(name) + 1);
        registers.ds = Transfer_Segment();
    }
    if (!Dos_Call(registers)) return -1;
    return static_cast<int>(registers.eax & 0xffff);
}

void Write_File(const char* name, const char* text, size_t length) {
    int handle = Handle_Call(0x3c, 0, 0, name);
    if (handle < 0) return;
    memcpy(Transfer_Buffer(), text, length);
    Real_Registers write = Call_Registers(0x40);
    write.ebx = static_cast<uint32_t>(handle);
    write.ecx = static_cast<uint32_t>(length);
    write.ds = Transfer_Segment();
    Dos_Call(write);
    Handle_Call(0x3e, static_cast<uint32_t>(handle), 0, nullptr);
}

}  // namespace

int main() {
    size_t length, position = 0;
    const char* tail = Command_Tail(length);
    char error_file[80], status_file[80], program[80];
    Next_Word(tail, length, position, error_file, sizeof error_file);
    Next_Word(tail, length, position, status_file, sizeof status_file);
    Next_Word(tail, length, position, program, sizeof program);
    static Resources before, after;
    Measure(before);
    int file = Handle_Call(0x3c, 0, 0, error_file);
    int saved = Handle_Call(0x45, 2, 0, nullptr);
    if (file < 0 || saved < 0) return 255;
    Handle_Call(0x46, static_cast<uint32_t>(file), 2, nullptr);
    Handle_Call(0x3e, static_cast<uint32_t>(file), 0, nullptr);
    uint32_t start = Bios_Ticks();
    int status = Exec(program, tail + position, length - position);
    uint32_t ticks = Bios_Ticks() - start;
    Handle_Call(0x46, static_cast<uint32_t>(saved), 2, nullptr);
    Measure(after);
    char line[300];
    char* end = Put_Number(line, static_cast<uint32_t>(status), ' ');
    const char* mode = Mode_Name();
    memcpy(end, mode, strlen(mode));
    end += strlen(mode);
    *end++ = ' ';
    end = Put_Number(end, ticks, '\0') - 1;
    end = Compare(before, after, end);
    *end++ = '\r';
    *end++ = '\n';
    Write_File(status_file, line, static_cast<size_t>(end - line));
    return status < 0 ? 255 : status;
}
