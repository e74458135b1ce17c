// memchr's and text mode's searches against a plain byte loop, at every
// alignment and at lengths around the steps they take, with the data
// ending at an unreadable page so that a read past the end faults.
#include "byte_search.hpp"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace {

// Size bytes that end where an inaccessible page begins.
class Guarded_Bytes {
public:
    Guarded_Bytes() {
        page_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        base_ = static_cast<unsigned char*>(
            mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        mprotect(base_ + page_, page_, PROT_NONE);
    }
    ~Guarded_Bytes() { munmap(base_, 2 * page_); }
    unsigned char* End() { return base_ + page_; }

private:
    size_t page_;
    unsigned char* base_;
};

const unsigned char* Plain_Search(const unsigned char* data, unsigned char byte, size_t length) {
    for (size_t i = 0; i < length; ++i)
        if (data[i] == byte) return data + i;
    return nullptr;
}

// The first of the Length bytes at Data that equals One or Other.
const unsigned char* Plain_Control(const unsigned char* data, unsigned char one,
                                   unsigned char other, size_t length) {
    for (size_t i = 0; i < length; ++i)
        if (data[i] == one || data[i] == other) return data + i;
    return nullptr;
}

TEST(Find_Byte, AgreesWithAPlainLoopAtEveryAlignmentAndNeverReadsPastTheEnd) {
    Guarded_Bytes guard;
    // Bytes that trip a careless word test: the byte's neighbours in value,
    // 0x80 and 0xff, and zero.
    const unsigned char fill[] = {0x00, 0x01, 0x7f, 0x80, 0x81, 0xfe, 0xff, 'a', 'b'};
    for (size_t length = 0; length <= 72; ++length)
        for (size_t tail_gap = 0; tail_gap < 4; ++tail_gap) {
            unsigned char* data = guard.End() - tail_gap - length;
            for (unsigned char wanted : fill)
                for (size_t at = 0; at <= length; ++at) {
                    for (size_t i = 0; i < length; ++i)
                        data[i] = fill[(i * 5 + length) % sizeof fill] == wanted
                                      ? static_cast<unsigned char>(wanted + 1)
                                      : fill[(i * 5 + length) % sizeof fill];
                    if (at < length) data[at] = wanted;
                    ASSERT_EQ(Find_Byte(data, wanted, length), Plain_Search(data, wanted, length))
                        << "length " << length << ", byte at " << at << ", gap " << tail_gap;
                }
        }
}

TEST(Find_Byte, TakesTheValueAsAnUnsignedCharAndFindsTheFirst) {
    const unsigned char text[] = "x\xe9yx\xe9";
    EXPECT_EQ(Find_Byte(text, 0x100 + 0xe9, 5), text + 1);
    EXPECT_EQ(Find_Byte(text, -0x17, 5), text + 1);  // (unsigned char)-23 is 0xe9
    EXPECT_EQ(Find_Byte(text, 'x', 5), text);
    EXPECT_EQ(Find_Byte(text, 'z', 5), nullptr);
}

// The search for two control characters, each of the pair placed alone and
// both together in either order, among other control characters, over the
// same alignments and lengths.
TEST(Find_Control, AgreesWithAPlainLoopAtEveryAlignmentAndNeverReadsPastTheEnd) {
    Guarded_Bytes guard;
    const unsigned char fill[] = {0x00, 0x01, 0x0c, 0x0e, 0x19, 0x1b, 0x80, 0xff, 'a'};
    const unsigned char one = '\r', other = 0x1a;
    for (size_t length = 0; length <= 40; ++length)
        for (size_t tail_gap = 0; tail_gap < 4; ++tail_gap) {
            unsigned char* data = guard.End() - tail_gap - length;
            for (size_t at = 0; at <= length; ++at)
                for (size_t second = 0; second <= length; ++second) {
                    for (size_t i = 0; i < length; ++i) data[i] = fill[(i * 5 + length) % sizeof fill];
                    if (at < length) data[at] = one;
                    if (second < length) data[second] = other;
                    ASSERT_EQ(Find_Control(data, one, other, length),
                              Plain_Control(data, one, other, length))
                        << "length " << length << ", at " << at << " and " << second;
                }
        }
}

// Longer text, where the search passes whole steps: bytes that trip a
// careless word test but are no control characters, and maybe one other
// control character (a line feed) before, in or after the window that it
// starts; each of the pair at every place, with the other beside it,
// before it or absent.
TEST(Find_Control, PassesStepsWithoutControlCharactersAndScansFromThoseWithOne) {
    Guarded_Bytes guard;
    const unsigned char fill[] = {0x20, 0x21, 0x7f, 0x80, 0x9f, 0xa0, 0xff, 'a'};
    const unsigned char one = '\r', other = 0x1a;
    const size_t none = static_cast<size_t>(-1);
    const size_t decoys[] = {none, 0, 5, Control_Step - 1, Control_Step, Control_Window + 3,
                             Control_Window + Control_Step + 1};
    for (size_t length : {Control_Window + 2 * Control_Step, Control_Window + 2 * Control_Step + 7,
                          2 * Control_Window + Control_Step + 1})
        for (size_t tail_gap = 0; tail_gap < 4; ++tail_gap) {
            unsigned char* data = guard.End() - tail_gap - length;
            for (size_t decoy : decoys)
                for (size_t at = 0; at <= length; ++at)
                    for (size_t second : {none, at + 1, at - 1, length - 1}) {
                        for (size_t i = 0; i < length; ++i)
                            data[i] = fill[(i * 3 + length) % sizeof fill];
                        if (decoy < length) data[decoy] = '\n';
                        if (second < length) data[second] = other;
                        if (at < length) data[at] = one;
                        ASSERT_EQ(Find_Control(data, one, other, length),
                                  Plain_Control(data, one, other, length))
                            << "length " << length << ", gap " << tail_gap << ", line feed at "
                            << decoy << ", at " << at << " and " << second;
                    }
        }
}

}  // namespace
