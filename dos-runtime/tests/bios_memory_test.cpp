// The bookkeeping of the extended memory taken from the BIOS: blocks from
// the top down, what INT 15h may report to children, and the memory coming
// back in any order.
#include "bios_memory.hpp"

#include <gtest/gtest.h>

namespace {

const uint32_t Base = 0x100000;
const uint32_t Top = Base + 31 * 1024 * 1024;

class Bios_Memory_Test : public ::testing::Test {
protected:
    void SetUp() override { memory.Reset(Base, Top); }
    uint32_t Take(size_t size) { return memory.Take(size); }
    Bios_Memory memory;
};

TEST_F(Bios_Memory_Test, TakesWholeUnitsFromTheTopAndReportsWhatIsBelow) {
    EXPECT_EQ(memory.Free_Kilobytes(), 31u * 1024);
    size_t size = 65536 + 1;
    uint32_t first = memory.Take(size);
    EXPECT_EQ(size, 65536u + Bios_Memory::Unit);
    EXPECT_EQ(first, Top - size);
    EXPECT_EQ(memory.Free_Kilobytes(), (first - Base) / 1024);
    uint32_t second = Take(1);
    EXPECT_EQ(second, first - Bios_Memory::Unit);
    EXPECT_EQ(Take(0), second - Bios_Memory::Unit);
}

TEST_F(Bios_Memory_Test, GrowsBackOnlyWhenNothingBelowIsHeld) {
    uint32_t high = Take(8192), middle = Take(8192), low = Take(8192);
    uint32_t reported = memory.Free_Kilobytes();
    memory.Give_Back(middle);
    EXPECT_EQ(memory.Free_Kilobytes(), reported);  // the low block still holds the floor
    EXPECT_EQ(Take(4096), middle);                 // the hole is used again, whole
    memory.Give_Back(middle);
    memory.Give_Back(low);
    EXPECT_EQ(memory.Free_Kilobytes(), (high - Base) / 1024);
    memory.Give_Back(high);
    EXPECT_EQ(memory.Free_Kilobytes(), 31u * 1024);
}

// Only the lowest block grows, downwards, into the memory below it.
TEST_F(Bios_Memory_Test, TheLowestBlockGrowsDownwards) {
    uint32_t high = Take(8192), low = Take(8192);
    size_t size = 8192;
    EXPECT_EQ(memory.Extend_Down(high, size), 0u);
    size = 3 * 4096 + 1;
    uint32_t grown = memory.Extend_Down(low, size);
    EXPECT_EQ(grown, low - 2 * Bios_Memory::Unit);
    EXPECT_EQ(size, 4u * Bios_Memory::Unit);
    EXPECT_EQ(memory.Free_Kilobytes(), (grown - Base) / 1024);
    size = Top - Base;
    EXPECT_EQ(memory.Extend_Down(grown, size), 0u);
    memory.Give_Back(grown);
    EXPECT_EQ(memory.Free_Kilobytes(), (high - Base) / 1024);
}

TEST_F(Bios_Memory_Test, RefusesWhatDoesNotFitWithoutWrapping) {
    EXPECT_EQ(Take(Top - Base + 1), 0u);
    EXPECT_EQ(Take(static_cast<size_t>(UINT32_MAX)), 0u);
    EXPECT_EQ(Take(Top - Base), Base);  // all of it
    EXPECT_EQ(memory.Free_Kilobytes(), 0u);
    EXPECT_EQ(Take(1), 0u);
}

TEST_F(Bios_Memory_Test, RefusesWhenTheTableIsFull) {
    for (size_t i = 0; i < Bios_Memory::Block_Count; ++i) ASSERT_NE(Take(1), 0u);
    EXPECT_EQ(Take(1), 0u);
}

// What INT 15h answers through the programs that hooked it after the
// program's own hook: the end of what they leave free.
uint32_t others_leave = UINT32_MAX;
int asked = 0;
uint32_t Others_Leave() {
    ++asked;
    return others_leave;
}

class Others_Test : public Bios_Memory_Test {
protected:
    void SetUp() override {
        memory.Reset(Base, Top, Others_Leave);
        others_leave = UINT32_MAX;
        asked = 0;
    }
};

// A resident program took the MiB below the lowest block on the hook's
// answer: new blocks go below it, the lowest block cannot grow into it,
// and it is never given back, whatever the program gives back.
TEST_F(Others_Test, MemoryOthersTookBelowTheLowestBlockIsNeverTaken) {
    uint32_t first = Take(65536);
    EXPECT_EQ(asked, 1);
    others_leave = first - 1024 * 1024;
    size_t size = 2 * 65536;
    EXPECT_EQ(memory.Extend_Down(first, size), 0u);
    EXPECT_EQ(memory.Free_Kilobytes(), (others_leave - Base) / 1024);
    uint32_t second = Take(65536);
    EXPECT_EQ(second, others_leave - 65536);
    memory.Give_Back(second);
    memory.Give_Back(first);
    EXPECT_EQ(memory.Free_Kilobytes(), (others_leave - Base) / 1024);
    EXPECT_EQ(Take(65536), first);  // its own memory above theirs is used again
    EXPECT_EQ(Take(65536), others_leave - 65536);
}

// Where nobody else took any, the blocks are where they would be without
// asking; a held block given back is used again without asking.
TEST_F(Others_Test, AsksOnlyBeforeGoingBelowTheLowestBlock) {
    uint32_t first = Take(8192);
    EXPECT_EQ(first, Top - 8192);
    size_t size = 16384;
    uint32_t grown = memory.Extend_Down(first, size);
    EXPECT_EQ(grown, Top - 16384);
    EXPECT_EQ(asked, 2);
    uint32_t second = Take(8192);
    memory.Give_Back(grown);
    EXPECT_EQ(Take(4096), grown);
    EXPECT_EQ(asked, 3);
    memory.Give_Back(second);
}

// Others answering less and less at each question take one entry of the
// table, not one per question; once they hold all of it, nothing is left.
TEST_F(Others_Test, OthersGrowingDownTakeOneEntryAndCanTakeEverything) {
    uint32_t low = Take(4096);
    for (size_t i = 1; i < 2 * Bios_Memory::Block_Count; ++i) {
        others_leave = low - static_cast<uint32_t>(i) * Bios_Memory::Unit;
        size_t size = 2 * 4096;
        ASSERT_EQ(memory.Extend_Down(low, size), 0u) << i;
    }
    uint32_t below = Take(4096);
    EXPECT_EQ(below, others_leave - 4096);
    others_leave = Base + 4096 / 2;  // not a whole unit: none of it
    EXPECT_EQ(Take(4096), 0u);
    EXPECT_EQ(memory.Free_Kilobytes(), 0u);
    others_leave = 0;
    EXPECT_EQ(Take(4096), 0u);
}

TEST(Bios_Memory, RoundsTheRangeInwardsToWholeUnits) {
    Bios_Memory memory;
    memory.Reset(Base + 1, Base + 3 * Bios_Memory::Unit - 1);
    EXPECT_EQ(memory.Free_Kilobytes(), Bios_Memory::Unit / 1024);
    memory.Reset(Base, Base - 1);  // less than nothing
    EXPECT_EQ(memory.Free_Kilobytes(), 0u);
}

}  // namespace
