#include "tern.hpp"

#include <string.h>

#include "../base/arguments.hpp"
#include "../base/memory.hpp"
#include "../text/text_io.hpp"
#include "../text/ustrings.hpp"
#include "command_status.hpp"
#include "dosshell.h"

namespace {

const char Prompt[] = "tern$ ";
const char Exit_Word[] = "exit";

template <size_t N>
constexpr size_t Length_Of(const char (&)[N]) { return N - 1; }

// Every argument followed by one blank, the last one too: nothing quoted,
// trimmed or escaped.
void Run_Arguments(size_t count) {
    Unbounded_String line;
    for (size_t i = 1; i <= count; ++i) {
        const char* argument = Argument(i);
        line.Append(argument, strlen(argument));
        line.Append(" ", 1);
    }
    Parse_Command_Line(line);
}

// Standard output has no buffer, so the prompt is on the console before
// the read begins.  The input is brought up to the last line read first:
// the prompt's write may be where the program is ended.  The standard
// files are the same objects all along, so they are looked up once.
void Run_Interactive() {
    Text_File& input = Standard_Input();
    Text_File& output = Standard_Output();
    Unbounded_String line;
    for (;;) {
        Catch_Up(input);
        Put_Text(output, Prompt, Length_Of(Prompt));
        Get_Line(input, line);
        if (line.Equals(Exit_Word, Length_Of(Exit_Word))) return;
        Parse_Command_Line(line);
    }
}

// Commands shorter than this are copied to the stack, longer ones to a
// block of their own: the common short command costs no allocation.
const size_t Short_Command = 256;

// The hand-over text: Command and a NUL.  A NUL inside it ends it there,
// where the command processor stops reading.  The command reads standard
// input from just after the line that holds it.
void Run_Command(const char* text, size_t length) {
    char on_stack[Short_Command];
    char* command = length < sizeof on_stack ? on_stack : static_cast<char*>(Allocate(length + 1));
    memcpy(command, text, length);
    command[length] = '\0';
    Hand_Over(Standard_Input());
    Before_Command();
    After_Command(dosshell(command));
    if (command != on_stack) Release(command);
}

// The commands of Line, the first of which ends at the ";" at position Sep.
// Start counts the characters already dealt with; each search begins right
// after the ";" that ended the previous command.  Apart, and never
// inlined, so that a line without a command, the common case, needs no
// frame for running one.
[[gnu::noinline]] void Run_Commands(const Unbounded_String& line, size_t sep) {
    size_t start = 0;
    for (;;) {
        size_t length = sep - 1 - start;
        if (length == 0) return;
        Run_Command(line.Data() + start, length);
        start = sep;
        sep = line.Index(';', start);
        if (sep == 0) return;
    }
}

}  // namespace

void tern() {
    size_t count = Argument_Count();
    if (count != 0)
        Run_Arguments(count);
    else
        Run_Interactive();
}

void Parse_Command_Line(const Unbounded_String& line) {
    size_t sep = line.Index(';');
    if (sep != 0) Run_Commands(line, sep);
}
