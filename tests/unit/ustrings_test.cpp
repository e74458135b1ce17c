#include "text/ustrings.hpp"

#include <gtest/gtest.h>

#include "support/testing.hpp"

namespace {

using Kind = Input_File::Kind;

class Both_Kinds : public testing::TestWithParam<Kind> {};
INSTANTIATE_TEST_SUITE_P(Files, Both_Kinds, testing::Values(Kind::Regular, Kind::Pipe));

// Reads Input to its end, one line after another.
std::vector<std::string> All_Lines(Kind kind, const std::string& input) {
    Input_File in(kind, input);
    std::vector<std::string> lines;
    Unbounded_String item;
    for (;;) {
        try {
            Get_Line(in.File(), item);
        } catch (const Raised& error) {
            EXPECT_EQ(error.kind, Error_Kind::End_Of_Input);
            return lines;
        }
        lines.push_back(Text_Of(item));
    }
}

// Lengths around the 1024-character chunk, each followed by a line feed
// and a second line that must begin exactly where the first ended.
TEST_P(Both_Kinds, LinesOfEveryLengthAroundTheChunkComeBackWhole) {
    for (size_t length : {0u, 1u, 1023u, 1024u, 1025u, 2048u, 3000u, 60000u}) {
        std::string line;
        for (size_t i = 0; i < length; ++i) line.push_back(static_cast<char>('a' + i % 26));
        auto lines = All_Lines(GetParam(), line + "\nnext\n");
        ASSERT_EQ(lines.size(), 2u) << "length " << length;
        EXPECT_EQ(lines[0], line) << "length " << length;
        EXPECT_EQ(lines[1], "next") << "length " << length;
    }
}

// The last line without a line feed comes back whole at any length, a
// multiple of the chunk size included, and the next read is the end.
TEST_P(Both_Kinds, LastLineWithoutLineFeedIsReturned) {
    for (size_t length : {5u, 1024u, 2048u, 3000u}) {
        std::string line(length, 'x');
        auto lines = All_Lines(GetParam(), "first\n" + line);
        ASSERT_EQ(lines.size(), 2u) << "length " << length;
        EXPECT_EQ(lines[1], line) << "length " << length;
    }
}

// The reader looks for the line feed with memchr, so a NUL is an ordinary
// character: NULs where the stack buffer gives way to the heap block and
// where that block doubles (1024, 2048, 4096), across the stream's
// buffers, and at a line's end, all come back.  (Two lines must fit the
// pipe fixture.)
TEST_P(Both_Kinds, NulsAtEveryBufferBoundaryAreKept) {
    for (size_t length : {1u, 1023u, 1024u, 1025u, 2048u, 2049u, 4096u, 4097u, 30000u}) {
        std::string line;
        for (size_t i = 0; i < length; ++i) line.push_back(i % 3 == 1 ? 'n' : '\0');
        auto lines = All_Lines(GetParam(), line + "\n" + line);
        ASSERT_EQ(lines.size(), 2u) << "length " << length;
        EXPECT_EQ(lines[0], line) << "length " << length;
        EXPECT_EQ(lines[1], line) << "length " << length;
    }
}

// Once a line is as long as the stream's buffer (4096 bytes for these
// files) the rest of it is read past that buffer, straight into the line's
// own block, a buffer's worth at a time: the bytes that the last read
// brought beyond the line feed must stay the stream's, a page mark right
// after it and the lines after it, whether the line ends inside a read or
// at its last byte, and just short of the length that goes straight.
// (Two lines must fit the pipe.)
TEST_P(Both_Kinds, WhatFollowsALongLineIsLeftToTheStream) {
    for (size_t length : {4095u, 4096u, 4097u, 8191u, 8192u, 8193u, 12287u, 12288u, 50000u}) {
        std::string line;
        for (size_t i = 0; i < length; ++i) line.push_back(static_cast<char>('a' + i % 26));
        auto lines = All_Lines(GetParam(), line + "\n\fnext\nlast");
        std::vector<std::string> expected = {line, "next", "last"};
        if (GetParam() == Kind::Pipe) expected[1] = "\fnext";
        EXPECT_EQ(lines, expected) << "length " << length;
    }
}

// After a line read past the stream's buffer the stream stands just after
// it, for its position as for the characters it hands out next.
TEST(Get_Line, ALongLineLeavesTheFileJustAfterIt) {
    for (size_t length : {4097u, 100000u, 1000000u}) {
        Input_File in(Kind::Regular, std::string(length, 'x') + "\nrest\n");
        Unbounded_String item;
        Get_Line(in.File(), item);
        EXPECT_EQ(item.Length(), length);
        EXPECT_EQ(ftell(in.File().Stream), static_cast<long>(length + 1)) << "length " << length;
        EXPECT_EQ(in.Rest(), "rest\n") << "length " << length;
    }
}

TEST_P(Both_Kinds, CharactersOtherThanLineFeedAreKept) {
    std::string odd("a\rb\0c\x1a" "d\fe\xff\r", 11);
    auto lines = All_Lines(GetParam(), odd + "\n" + odd);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], odd);
    EXPECT_EQ(lines[1], odd);
}

TEST_P(Both_Kinds, EndOfInputLeavesItemAsItWas) {
    Input_File in(GetParam(), "only\n");
    Unbounded_String item;
    Get_Line(in.File(), item);
    EXPECT_EQ(Raised_By([&] { Get_Line(in.File(), item); }), Error_Kind::End_Of_Input);
    EXPECT_EQ(Text_Of(item), "only");
}

TEST(Get_Line, EmptyInputRaisesEndOfInput) {
    Input_File in(Kind::Regular, "");
    Unbounded_String item("kept", 4);
    EXPECT_EQ(Raised_By([&] { Get_Line(in.File(), item); }), Error_Kind::End_Of_Input);
    EXPECT_EQ(Text_Of(item), "kept");
}

// A form feed right after a line end is a page mark on a regular file and
// an ordinary character on a pipe; inside a line it is always kept.
TEST(Get_Line, FormFeedAfterLineEndDependsOnTheFile) {
    struct Case {
        Kind kind;
        std::vector<std::string> lines;
    } cases[] = {
        {Kind::Regular, {"a\fb", "c", "d"}},
        {Kind::Pipe, {"a\fb", "\fc", "d"}},
    };
    for (const Case& c : cases) EXPECT_EQ(All_Lines(c.kind, "a\fb\n\fc\nd\n"), c.lines);
}

// The look for a page mark after a line takes only a page mark: the rest of
// the file stays where it was.
TEST(Get_Line, LookAheadLeavesTheRestOfTheFile) {
    Input_File in(Kind::Regular, "one\ntwo\n");
    Unbounded_String item;
    Get_Line(in.File(), item);
    EXPECT_EQ(in.Rest(), "two\n");
}

TEST(Get_Line, FilesThatAreNotOpenForReadingAreRefused) {
    Unbounded_String item;
    Text_File closed;
    EXPECT_EQ(Raised_By([&] { Get_Line(closed, item); }), Error_Kind::Status);
    Output_File out;
    EXPECT_EQ(Raised_By([&] { Get_Line(out.File(), item); }), Error_Kind::Mode);
}

TEST(Put, WritesTheTextUnchangedAndKeepsTheColumn) {
    Output_File out;
    Put(out.File(), Unbounded_String());
    EXPECT_EQ(out.File().Column, 1u);
    Put(out.File(), Unbounded_String("a\0b", 3));
    EXPECT_EQ(out.File().Column, 4u);
    Put_Line(out.File(), Unbounded_String("cd", 2));
    EXPECT_EQ(out.File().Column, 1u);
    Put_Line(out.File(), Unbounded_String());
    EXPECT_EQ(out.Content(), std::string("a\0bcd\n\n", 7));
}

TEST(Put, FilesThatAreNotOpenForWritingAreRefused) {
    Text_File closed;
    EXPECT_EQ(Raised_By([&] { Put(closed, Unbounded_String("x", 1)); }), Error_Kind::Status);
    Input_File in(Kind::Regular, "");
    EXPECT_EQ(Raised_By([&] { Put_Line(in.File(), Unbounded_String()); }), Error_Kind::Mode);
}

TEST(Swap, ExchangesValuesAndToleratesItself) {
    Unbounded_String a("x", 1), b;
    Swap(a, b);
    EXPECT_EQ(Text_Of(a), "");
    EXPECT_EQ(Text_Of(b), "x");
    Swap(b, b);
    EXPECT_EQ(Text_Of(b), "x");
}

}  // namespace
