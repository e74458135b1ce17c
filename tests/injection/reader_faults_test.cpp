// Faults met while a line is read: a failing read, memory that runs out at
// any point.  Each ends in its error with Item as it was and nothing left
// allocated.  A push-back cannot fail: the page-mark look-ahead pushes
// nothing back.
#include "text/ustrings.hpp"

#include <gtest/gtest.h>

#include "injection.hpp"
#include "support/scripted_streams.hpp"
#include "support/testing.hpp"

namespace {

std::string Letters(size_t length) {
    std::string line;
    for (size_t i = 0; i < length; ++i) line.push_back(static_cast<char>('a' + i % 26));
    return line;
}

// A failed read anywhere in a line, its line feed and the look-ahead after
// it included, is the device error; a pipe reads nothing ahead, so there
// the failure after the line feed is met by the next read.
TEST(Failing_Read, IsADeviceErrorWhereverItStrikes) {
    const size_t length = 5000;
    const std::string line = Letters(length);
    for (bool regular : {true, false}) {
        for (size_t fail_at : {size_t{0}, size_t{1}, size_t{1023}, size_t{1024}, size_t{1025},
                               size_t{4096}, length - 1, length, length + 1}) {
            SCOPED_TRACE(testing::Message() << "regular " << regular << ", fails at " << fail_at);
            Scripted_Input in(line + "\nnext\n", 512, fail_at, regular);
            Unbounded_String item("kept", 4);
            if (!regular && fail_at == length + 1) {
                Get_Line(in.File(), item);
                EXPECT_EQ(Text_Of(item), line);
            }
            EXPECT_EQ(Raised_By([&] { Get_Line(in.File(), item); }), Error_Kind::Device);
            EXPECT_EQ(Text_Of(item), regular || fail_at <= length ? "kept" : line);
        }
    }
}

// The look-ahead looks at the next character in the stream's buffer and
// takes it only when it is a page mark, so no push-back is ever asked for,
// not even after the edge of a buffer (a piece of 4 bytes ends there).
TEST(Failing_Push_Back, IsNeverMet) {
    struct Case {
        std::string input;
        bool regular;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"abc\n\fxyz\n", true, {"abc", "xyz"}},
        {"abc\nxyz\n", true, {"abc", "xyz"}},
        {"abc\n", true, {"abc"}},
        {"abc\nxyz\n", false, {"abc", "xyz"}},
    };
    for (const Case& c : cases) {
        for (size_t piece : {size_t{4}, size_t{4096}}) {
            Scripted_Input in(c.input, piece, Never, c.regular);
            Fail_Push_Back_On(in.Stream());
            std::vector<std::string> lines;
            Unbounded_String item;
            for (size_t i = 0; i < c.lines.size(); ++i) {
                Get_Line(in.File(), item);
                lines.push_back(Text_Of(item));
            }
            Error_Kind end = Raised_By([&] { Get_Line(in.File(), item); });
            Fail_Push_Back_On(nullptr);
            EXPECT_EQ(lines, c.lines);
            EXPECT_EQ(end, Error_Kind::End_Of_Input);
        }
    }
}

// The allocation that fails is the first, the second, ... until the read
// needs no more: each raises "heap exhausted", leaves Item as it was and
// leaves no block behind.
TEST(Failing_Allocation, AtEveryPointOfReadingALineIsTheStorageError) {
    for (size_t length : {10u, 1024u, 100000u}) {
        const std::string line = Letters(length);
        for (bool regular : {true, false}) {
            size_t points = 0;
            for (size_t nth = 1;; ++nth) {
                SCOPED_TRACE(testing::Message() << "length " << length << ", allocation " << nth);
                Scripted_Input in(line + "\nnext\n", 4096, Never, regular);
                Unbounded_String item("kept", 4);
                long live = Blocks_Live();
                Fail_Allocation(nth);
                Raised error = Error_Of([&] { Get_Line(in.File(), item); });
                bool reached = Allocations_Asked() >= nth;
                Fail_Allocation(0);
                EXPECT_EQ(Blocks_Live(), live);
                if (!reached) {
                    EXPECT_EQ(error.message, "no error");
                    EXPECT_EQ(Text_Of(item), line);
                    break;
                }
                EXPECT_EQ(error.kind, Error_Kind::Storage);
                EXPECT_EQ(error.message, "heap exhausted");
                EXPECT_EQ(Text_Of(item), "kept");
                ++points;
            }
            // A long line grows its block more than once.
            EXPECT_GE(points, length > 2048 ? 2u : 1u) << "length " << length;
        }
    }
}

// Where memory runs short the block's last step takes what is left: a line
// whose block cannot grow by half comes back whole as long as it fits at
// all, and one that does not fit is the storage error, Item as it was.
TEST(Short_Memory, TheLongestLineTakesWhatIsLeft) {
    const size_t most = 150000;  // 1024 grown by half: 100842, then 151263
    struct Case {
        size_t length;
        bool fits;
    } cases[] = {{100842, true}, {120000, true}, {most - 1, true},
                 {most, true},   {most + 1, false}, {most + 4096, false}};
    for (const Case& c : cases) {
        for (bool regular : {true, false}) {
            SCOPED_TRACE(testing::Message() << "length " << c.length << ", regular " << regular);
            const std::string line = Letters(c.length);
            Scripted_Input in(line + "\nnext\n", 4096, Never, regular);
            Unbounded_String item("kept", 4);
            long live = Blocks_Live();
            Fail_Allocations_Above(most);
            Raised error = Error_Of([&] { Get_Line(in.File(), item); });
            Fail_Allocations_Above(0);
            EXPECT_EQ(error.message, c.fits ? "no error" : "heap exhausted");
            EXPECT_EQ(Text_Of(item), c.fits ? line : "kept");
            if (!c.fits) {
                EXPECT_EQ(Blocks_Live(), live);
            }
        }
    }
}

}  // namespace
