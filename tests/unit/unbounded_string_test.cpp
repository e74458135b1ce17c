#include "text/unbounded_string.hpp"

#include <gtest/gtest.h>

#include "support/testing.hpp"

namespace {

TEST(Unbounded_String, CopiesOwnTheirText) {
    Unbounded_String a("abc", 3);
    Unbounded_String b = a;
    b.Append("d", 1);
    Unbounded_String& alias = a;
    // Assigning through the alias is self-assignment, which must leave "abc" as it was.
    a = alias;
    EXPECT_EQ(Text_Of(a), "abc");
    EXPECT_EQ(Text_Of(b), "abcd");
    a = b;
    // Emptying b must not touch the text that a has just taken from it.
    b = Unbounded_String();
    EXPECT_EQ(Text_Of(a), "abcd");
    EXPECT_EQ(b.Length(), 0u);
}

TEST(Unbounded_String, IndexGivesFirstPositionAfterFromOrZero) {
    Unbounded_String s("a;b;", 4);
    struct {
        // Positions count from 1 and from is the number of characters skipped: in "a;b;" from 2
        // passes the semicolon at 2 and finds the one at 4, and from 4 leaves nothing to search.
        size_t from, expected;
    } cases[] = {{0, 2}, {1, 2}, {2, 4}, {3, 4}, {4, 0}};
    for (auto c : cases) EXPECT_EQ(s.Index(';', c.from), c.expected) << "from " << c.from;
    EXPECT_EQ(Unbounded_String().Index(';'), 0u);
}

TEST(Unbounded_String, EqualityNeedsSameLengthAndCase) {
    Unbounded_String exit_word("exit", 4);
    EXPECT_TRUE(exit_word.Equals("exit", 4));
    EXPECT_FALSE(exit_word.Equals("exi", 3));
    EXPECT_FALSE(exit_word.Equals("Exit", 4));
    EXPECT_TRUE(Unbounded_String().Equals("", 0));
}

TEST(Unbounded_String, AppendingManyPiecesKeepsEveryCharacter) {
    Unbounded_String s;
    std::string expected;
    for (int i = 0; i < 10000; ++i) {
        char c = static_cast<char>('a' + i % 26);
        s.Append(&c, 1);
        expected.push_back(c);
    }
    EXPECT_EQ(Text_Of(s), expected);
}

}  // namespace

// Assign reuses the string's block when it fits and takes a new one when
// the text is longer or far shorter; the value is the text either way.
TEST(Unbounded_String, AssignGivesTheTextWhateverBlockItHad) {
    Unbounded_String s;
    for (size_t length : {0u, 5u, 3u, 3u, 3000u, 2999u, 2u, 0u, 7u}) {
        std::string text;
        // The alphabet is shifted by the length, so length 5 starts at 'f' and length 3 at 'd';
        // characters left over from the previous, different length would show.
        for (size_t i = 0; i < length; ++i) text.push_back(static_cast<char>('a' + (i + length) % 26));
        s.Assign(text.data(), text.size());
        EXPECT_EQ(Text_Of(s), text) << "length " << length;
    }
}

// A short text is copied in line, in overlapping words: every length up to
// past the longest such text, into a block that already holds other
// characters, must come back exactly, nothing kept of what was there.
TEST(Unbounded_String, AssignOfEveryShortLengthCopiesExactly) {
    Unbounded_String s;
    for (size_t length = 0; length <= 20; ++length) {
        s.Assign("####################", 20);
        std::string text;
        for (size_t i = 0; i < length; ++i) text.push_back(static_cast<char>('a' + i));
        s.Assign(text.data(), text.size());
        EXPECT_EQ(Text_Of(s), text) << "length " << length;
    }
}
