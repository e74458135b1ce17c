/*
 * Feeds lines to Parse_Command_Line and compares the commands that the recording dosshell received
 * with the expected ones. Take_Commands returns the record and starts a new one, so each check
 * sees only what came in since the last call. The cases run from a table of short lines to large
 * ones, the last of which comes through Get_Line.
 */
#include <gtest/gtest.h>

#include "shell/tern.hpp"
#include "text/ustrings.hpp"
#include "support/testing.hpp"

namespace {

struct Case {
    // Built with an explicit length where it holds a NUL: the 7 characters of "ab\0c;d;" give "ab"
    // and "d", as a command counts only up to its NUL.
    std::string line;
    // An empty command ends the whole line, so "a;;b;" gives just "a"; "\0;x;" goes on to "x",
    // because its first command has length one.
    std::vector<std::string> commands;
};

// Each line with the commands that reach dosshell, in order.
const Case cases[] = {
    {"a;b;c", {"a", "b"}},
    {"a;b;c;", {"a", "b", "c"}},
    {"a", {}},
    {"", {}},
    {";", {}},
    {";a;", {}},
    {"a;;b;", {"a"}},
    {"a;b;;c;", {"a", "b"}},
    {" a ; b ;", {" a ", " b "}},
    {"a; ;b;", {"a", " ", "b"}},
    {"echo 'x;y';", {"echo 'x", "y'"}},
    {"exit;", {"exit"}},
    {"exit", {}},
    {std::string("ab\0c;d;", 7), {"ab", "d"}},
    {std::string("\0;x;", 4), {"", "x"}},
    {"a; b; ", {"a", " b"}},
    {"\t;", {"\t"}},
    {"a;\r\n;", {"a", "\r\n"}},
};

TEST(Parse_Command_Line, RunsEveryCommandThatASemicolonEnds) {
    // Drops what earlier tests may have left, which would otherwise count for the first row.
    Take_Commands();
    for (const Case& c : cases) {
        Parse_Command_Line(Unbounded_String(c.line.data(), c.line.size()));
        EXPECT_EQ(Take_Commands(), c.commands) << "line \"" << c.line << "\"";
    }
}

TEST(Parse_Command_Line, LongLinesAndManyCommands) {
    std::string line, command(5000, 'c');
    for (int i = 0; i < 1000; ++i) line += command + ";";
    Parse_Command_Line(Unbounded_String(line.data(), line.size()));
    auto commands = Take_Commands();
    ASSERT_EQ(commands.size(), 1000u);
    for (const std::string& c : commands) ASSERT_EQ(c, command);
}

// A line read whole from a file is dispatched whole: the first command is
// the 64 MiB before the first ";".
TEST(Parse_Command_Line, A64MiBCommandIsHandedOnWhole) {
    const size_t size = 64u << 20;
    std::string line(size, 'x');
    Input_File in(Input_File::Kind::Regular, line + ";y;\n");
    Unbounded_String read;
    Get_Line(in.File(), read);
    Parse_Command_Line(read);
    auto commands = Take_Commands();
    // Stops the test here on a wrong count, before the indexing below.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].size(), size);
    EXPECT_EQ(commands[0], line);
    EXPECT_EQ(commands[1], "y");
}

}  // namespace
