// Whether what a DPMI host reports of its free memory backs a block or a
// resize, for hosts that know their pages, hosts that swap, and hosts that
// know nothing but their largest block.
#include "dpmi_memory.hpp"

#include <gtest/gtest.h>
#include <string.h>

namespace {

const uint32_t U = Dpmi_Free_Memory::Unknown;
const uint32_t MiB = 1024 * 1024;

struct Answer {
    const char* what;
    // The largest block is in bytes and the other three in 4096-byte pages: the first row's 8 MiB
    // is 2048 pages.
    uint32_t largest_block, most_unlocked, free_physical, paging_file;
    uint32_t bytes;
    bool backed;
};

// A request is rounded up to whole pages before it is compared, so 8 MiB + 1 needs 2049 pages and
// 2048 free ones fail it. A large linear block proves nothing when page counts are known: 6 MiB is
// 1536 pages, more than the 900 free, though the block spans 17 MiB. Swap lifts the physical limit
// but not the one on a single allocation, where 1024 pages stop at 4 MiB.
const Answer answers[] = {
    {"pages enough", 8 * MiB, 2048, 2048, 0, 8 * MiB, true},
    {"one page short of free physical pages", 64 * MiB, 16384, 2047, 0, 8 * MiB, false},
    {"a part of a page needs the whole page", 64 * MiB, 16384, 2048, 0, 8 * MiB + 1, false},
    {"linear space larger than the memory (an over-committing host)", 17 * MiB, 4352, 900, 0,
     6 * MiB, false},
    {"the most one allocation may take is less", 64 * MiB, 1024, 16384, 0, 8 * MiB, false},
    {"a swap file backs more than physical memory", 64 * MiB, 16384, 100, 8192, 8 * MiB, true},
    {"a swap file, but not for one allocation that large", 64 * MiB, 1024, 100, 8192, 8 * MiB,
     false},
    {"free physical pages alone, the swap file unknown", 64 * MiB, U, 100, U, 8 * MiB, false},
    {"nothing known but the largest block, which holds it", 8 * MiB, U, U, U, 8 * MiB, true},
    {"nothing known but the largest block, which is too small", 8 * MiB - 4096, U, U, U,
     8 * MiB, false},
    {"nothing known at all", U, U, U, U, 1024 * MiB, true},
    {"no bytes at all", 0, 0, 0, 0, 0, true},
};

TEST(Dpmi_Backs, FollowsWhatTheHostKnows) {
    for (const Answer& answer : answers) {
        Dpmi_Free_Memory free;
        // Fields the table does not set stay all ones, DPMI's mark for a value the host does not
        // supply.
        memset(&free, 0xff, sizeof free);
        free.largest_block = answer.largest_block;
        free.most_unlocked = answer.most_unlocked;
        free.free_physical = answer.free_physical;
        free.paging_file = answer.paging_file;
        EXPECT_EQ(Dpmi_Backs(free, answer.bytes), answer.backed) << answer.what;
    }
}

}  // namespace
