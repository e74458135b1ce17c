#include "command_tail.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Split(const std::string& tail) {
    int count = -1;
    char** vector = Split_Command_Tail("C:\\TERN.EXE", tail.data(), tail.size(), count);
    std::vector<std::string> words;
    for (int i = 0; i < count; ++i) words.push_back(vector[i]);
    EXPECT_EQ(vector[count], nullptr);
    free(vector);
    return words;
}

TEST(Command_Tail, SplitsAtBlanksAndGroupsWithQuotes) {
    using Words = std::vector<std::string>;
    struct Row {
        const char* tail;
        Words words;
    } rows[] = {
        {"", {}},
        {"   \t ", {}},
        {"a", {"a"}},
        {" a  b\tc ", {"a", "b", "c"}},
        {"\"echo a;\" b;", {"echo a;", "b;"}},
        {"\"\" \"echo a;\"", {"", "echo a;"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"open ended", {"open ended"}},
        {"a;b;;c; x*.?", {"a;b;;c;", "x*.?"}},
    };
    for (const Row& row : rows) {
        Words expected = row.words;
        expected.insert(expected.begin(), "C:\\TERN.EXE");
        EXPECT_EQ(Split(row.tail), expected) << row.tail;
    }
}

// The tail's length, not a NUL, ends it.
TEST(Command_Tail, TakesExactlyLengthCharacters) {
    int count = 0;
    char** vector = Split_Command_Tail("P", "ab cd", 4, count);
    ASSERT_EQ(count, 3);
    EXPECT_STREQ(vector[1], "ab");
    EXPECT_STREQ(vector[2], "c");
    free(vector);
}

}  // namespace
