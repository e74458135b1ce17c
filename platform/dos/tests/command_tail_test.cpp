/*
 * Checks how Build_Argument_Vector splits a DOS command tail into words. Psp_Tail lays text out as
 * DOS does, and Split runs the builder on it and returns strings for the table of cases. The
 * second test calls the builder directly, because it alters the length byte by hand.
 */
#include "command_tail.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

// Tail as DOS stores it: length byte, text, carriage return.
std::vector<unsigned char> Psp_Tail(const std::string& text) {
    // Room for the length byte, at most 126 characters and the carriage return.
    std::vector<unsigned char> tail(128, 0);
    tail[0] = static_cast<unsigned char>(text.size());
    memcpy(&tail[1], text.data(), text.size());
    tail[1 + text.size()] = '\r';
    return tail;
}

std::vector<std::string> Split(const std::string& text) {
    int count = -1;
    char** vector = Build_Argument_Vector("C:\\TERN.EXE", Psp_Tail(text).data(), &count);
    std::vector<std::string> words;
    for (int i = 0; i < count; ++i) words.push_back(vector[i]);
    EXPECT_EQ(vector[count], nullptr);
    // Pointers and texts share one block, so one free is enough once the words are copied.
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

// The length byte or the carriage return ends the tail, whichever comes
// first.
TEST(Command_Tail, EndsAtItsLengthOrItsCarriageReturn) {
    std::vector<unsigned char> tail = Psp_Tail("ab cd");
    // Length 4 cuts the text to "ab c", which with the program makes three elements.
    tail[0] = 4;
    int count = 0;
    char** vector = Build_Argument_Vector("P", tail.data(), &count);
    ASSERT_EQ(count, 3);
    EXPECT_STREQ(vector[2], "c");
    free(vector);
    // The length byte is 5 here, but the carriage return ends the tail after two characters.
    tail = Psp_Tail("ab\rcd");
    vector = Build_Argument_Vector("P", tail.data(), &count);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(vector[1], "ab");
    free(vector);
}

}  // namespace
