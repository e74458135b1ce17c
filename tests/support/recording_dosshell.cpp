#include <string.h>

#include "shell/dosshell.h"
#include "testing.hpp"

namespace {
std::vector<std::string> commands;
}

std::vector<std::string> Take_Commands() {
    std::vector<std::string> taken;
    taken.swap(commands);
    return taken;
}

// Records the hand-over text as the command processor would see it: up to
// its NUL.
extern "C" int dosshell(const char* command) {
    commands.emplace_back(command, strlen(command));
    return 7;
}
