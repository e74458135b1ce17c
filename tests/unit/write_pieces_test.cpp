#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/write_pieces.hpp"

namespace {

// A writer that takes at most Take bytes a call and fails on call Fail
// (counted from 1; 0 never): what it was offered and what it took.
struct Writer {
    size_t take, fail;
    std::vector<size_t> offered;
    std::string taken;

    bool operator()(const char* piece, size_t size, size_t& written) {
        offered.push_back(size);
        if (offered.size() == fail) return false;
        written = size < take ? size : take;
        taken.append(piece, written);
        return true;
    }
};

// Pieces never longer than the limit (the limit stands for WriteFile's
// 32-bit length: a text longer than it must not be cut to its remainder),
// each from the first byte not yet written, with a short write, a failed
// one and one that writes nothing stopping or going on as they should.
TEST(Write_In_Pieces, OffersPiecesThatFitFromWhereTheLastWriteStopped) {
    const std::string text = "0123456789";
    const struct {
        size_t most, take, fail, done;
        std::vector<size_t> offered;
    } table[] = {
        {3, 100, 0, 10, {3, 3, 3, 1}},
        {10, 100, 0, 10, {10}},
        {100, 100, 0, 10, {10}},
        {4, 3, 0, 10, {4, 4, 4, 1}},     // short writes: 3, 3, 3, 1
        {3, 100, 3, 6, {3, 3, 3}},       // the third write fails
        {3, 0, 0, 0, {3}},               // a write of nothing ends it
    };
    for (const auto& row : table) {
        Writer writer{row.take, row.fail, {}, {}};
        size_t done = Write_In_Pieces(text.data(), text.size(), row.most,
                                      [&writer](const char* piece, size_t size, size_t& written) {
                                          return writer(piece, size, written);
                                      });
        EXPECT_EQ(done, row.done) << "most " << row.most << ", take " << row.take;
        EXPECT_EQ(writer.offered, row.offered) << "most " << row.most << ", take " << row.take;
        EXPECT_EQ(writer.taken, text.substr(0, row.done));
    }
}

TEST(Write_In_Pieces, WritesNothingOfAnEmptyText) {
    Writer writer{100, 0, {}, {}};
    EXPECT_EQ(Write_In_Pieces("", 0, 3, [&writer](const char* p, size_t s, size_t& w) {
                  return writer(p, s, w);
              }),
              0u);
    EXPECT_TRUE(writer.offered.empty());
}

}  // namespace
