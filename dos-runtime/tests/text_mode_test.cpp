#include "text_mode.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Folded {
    std::string text;
    bool ended;
};

Folded Fold(std::string raw) {
    bool ended = false;
    size_t kept = Fold_Input(&raw[0], raw.size(), ended);
    return {raw.substr(0, kept), ended};
}

TEST(Text_Mode, InputDropsEveryCarriageReturnAndEndsAtControlZ) {
    struct Row {
        const char* raw;
        const char* folded;
        bool ended;
    } rows[] = {
        {"", "", false},
        {"a\r\nb\r\n", "a\nb\n", false},
        {"\ra\rb\r\r\n\r", "ab\n", false},
        {"a\n\x1a" "b\n", "a\n", true},
        {"\x1a", "", true},
        {"ab\x1a\r\n\x1a", "ab", true},
    };
    for (const Row& row : rows) {
        Folded got = Fold(row.raw);
        EXPECT_EQ(got.text, row.folded) << row.raw;
        EXPECT_EQ(got.ended, row.ended) << row.raw;
    }
    // NUL and form feed are ordinary characters.
    Folded nul = Fold(std::string("a\0\rb\f", 5));
    EXPECT_EQ(nul.text, std::string("a\0b\f", 4));
}

// Expands Text through an output buffer of Room bytes, write by write.
// No write may end in the carriage return of a pair: the texts given hold
// no carriage return of their own at the end of a write.
std::string Expand(const std::string& text, size_t room, size_t& writes) {
    std::string out, buffer(room, '?');
    writes = 0;
    for (size_t used = 0; used < text.size(); ++writes) {
        size_t produced;
        size_t consumed = Expand_Output(text.data() + used, text.size() - used, &buffer[0], room, produced);
        EXPECT_GT(consumed, 0u);
        EXPECT_LE(produced, room);
        EXPECT_FALSE(produced > 0 && buffer[produced - 1] == '\r') << room;
        out.append(buffer, 0, produced);
        used += consumed;
    }
    return out;
}

TEST(Text_Mode, OutputWritesEachLineFeedAsCarriageReturnLineFeed) {
    size_t writes;
    EXPECT_EQ(Expand("a\nb\r\n\n", 64, writes), "a\r\nb\r\r\n\r\n");
    EXPECT_EQ(writes, 1u);
    EXPECT_EQ(Expand("", 64, writes), "");
    EXPECT_EQ(writes, 0u);
}

// A pair never straddles two writes, whatever the room.
TEST(Text_Mode, OutputKeepsEachPairInOneWrite) {
    const std::string text = "ab\ncd\n\n\nefg\n";
    for (size_t room = 2; room <= 6; ++room) {
        size_t writes;
        EXPECT_EQ(Expand(text, room, writes), "ab\r\ncd\r\n\r\n\r\nefg\r\n") << room;
    }
    char out[2];
    size_t produced;
    EXPECT_EQ(Expand_Output("a\n", 2, out, 2, produced), 1u);
    EXPECT_EQ(produced, 1u);
}

}  // namespace
