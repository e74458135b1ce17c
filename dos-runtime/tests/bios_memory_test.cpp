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

TEST(Bios_Memory, RoundsTheRangeInwardsToWholeUnits) {
    Bios_Memory memory;
    memory.Reset(Base + 1, Base + 3 * Bios_Memory::Unit - 1);
    EXPECT_EQ(memory.Free_Kilobytes(), Bios_Memory::Unit / 1024);
    memory.Reset(Base, Base - 1);  // less than nothing
    EXPECT_EQ(memory.Free_Kilobytes(), 0u);
}

}  // namespace
