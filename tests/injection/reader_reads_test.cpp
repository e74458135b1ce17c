// How often the reader has the C library read its input: a buffer's worth
// at a time whatever the lines, so that no kind of line costs a read of
// its own.  A line that goes past the buffer is read straight into its
// block only once it is as long as a buffer, so that the lines after it
// are not read in small pieces.
#include "text/ustrings.hpp"

#include <gtest/gtest.h>

#include "support/scripted_streams.hpp"
#include "support/testing.hpp"

namespace {

std::string Lines(size_t count, size_t length) {
    std::string line(length, 'x');
    std::string all;
    for (size_t i = 0; i < count; ++i) all += line + "\n";
    return all;
}

TEST(Reads, AreOneABufferWhateverTheLines) {
    const size_t buffer = 4096;
    struct Case {
        const char* name;
        std::string input;
    } cases[] = {
        {"short lines", Lines(20000, 14)},
        {"lines across the buffer's edges", Lines(300, 999)},
        {"lines a little longer than the buffer", Lines(60, buffer + 904)},
        {"one long line", Lines(1, 300000) + "next\n"},
    };
    for (const Case& c : cases) {
        for (bool regular : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << ", regular " << regular);
            Scripted_Input in(c.input, Never, Never, regular);
            setvbuf(in.Stream(), nullptr, _IOFBF, buffer);
            Unbounded_String item;
            std::string read;
            for (;;) {
                try {
                    Get_Line(in.File(), item);
                } catch (const Raised& error) {
                    EXPECT_EQ(error.kind, Error_Kind::End_Of_Input);
                    break;
                }
                read += Text_Of(item) + "\n";
            }
            EXPECT_EQ(read, c.input);
            // Whole buffers, the last one part full, and the read that meets the end.
            EXPECT_LE(in.Reads(), (c.input.size() + buffer - 1) / buffer + 1);
        }
    }
}

}  // namespace
