// The splitter on arbitrary bytes: the commands that reach dosshell are
// those of a plain model, and the line itself shows that each one ran with
// its ";", none was empty and nothing after the last ";" ran.
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "property.hpp"
#include "shell/tern.hpp"
#include "support/testing.hpp"

namespace {

const size_t None = std::string::npos;

// The commands of Line worked out the plain way: cut at every ";", drop
// what follows the last one, stop at the first empty piece, and cut each
// piece at its first NUL, as the hand-over text is.
std::vector<std::string> Model(const std::string& line) {
    std::vector<std::string> commands;
    size_t start = 0;
    for (size_t sep; (sep = line.find(';', start)) != None; start = sep + 1) {
        if (sep == start) break;
        std::string piece = line.substr(start, sep - start);
        commands.push_back(piece.substr(0, piece.find('\0')));
    }
    return commands;
}

// Walks Line along Commands: each stands where the previous one's ";"
// left off, is not empty before its cut, and ends at a ";" or a NUL.
void Check_Walk(const std::string& line, const std::vector<std::string>& commands) {
    size_t at = 0;
    for (const std::string& command : commands) {
        size_t sep = line.find(';', at);
        Expect(sep != None, "a command without its ';' ran");
        Expect(sep > at, "an empty command ran");
        Expect(line.compare(at, command.size(), command) == 0, "a command is not the text of its line");
        Expect(command.size() == sep - at || line[at + command.size()] == '\0',
               "a command was cut short other than at a NUL");
        at = sep + 1;
    }
    size_t sep = line.find(';', at);
    Expect(sep == None || sep == at, "a command ended by ';' was left out");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    Parse_Command_Line(Unbounded_String(line.data(), line.size()));
    std::vector<std::string> commands = Take_Commands();
    Check_Walk(line, commands);
    Expect(commands == Model(line), "the commands differ from the model's");
    return 0;
}
