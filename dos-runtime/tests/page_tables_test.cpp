// The VCPI client's page tables against a small model of the processor:
// physical pages in a map, linear addresses translated through the page
// directory and tables the class writes, as the processor would.
#include "page_tables.hpp"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

const uint32_t Page = Page_Tables::Page;
const uint32_t Shift = 0x80000000;

std::map<uint32_t, std::vector<uint32_t>> physical_pages;  // physical -> 1024 words
uint32_t directory_physical, table_0_physical, next_free_page;
int flushes;
size_t tables_left;

uint32_t* Physical(uint32_t address) {
    auto& page = physical_pages[address & ~(Page - 1)];
    page.resize(1024);
    return page.data() + (address & (Page - 1)) / 4;
}

// The processor's walk: directory entry, table entry, both present.
uint32_t Translate(uint32_t linear) {
    uint32_t directory_entry = *Physical(directory_physical + (linear >> 22) * 4);
    if ((directory_entry & 1) == 0) return 0xffffffff;
    uint32_t table_entry = *Physical((directory_entry & ~(Page - 1)) + ((linear >> 12) & 1023) * 4);
    if ((table_entry & 1) == 0) return 0xffffffff;
    return (table_entry & ~(Page - 1)) | (linear & (Page - 1));
}

// The first MiB is the tables' own linear space, mapped one to one by the
// server's table 0 as the test sets it up; the windows are above it.
void* At(uint32_t linear) { return Physical(Translate(linear)); }

uint32_t New_Table() {
    if (tables_left == 0) return 0;
    --tables_left;
    next_free_page += Page;
    return next_free_page;
}

void Flush() { ++flushes; }

class Page_Tables_Test : public ::testing::Test {
protected:
    void SetUp() override {
        physical_pages.clear();
        directory_physical = 0x9f000, table_0_physical = 0x9e000;
        next_free_page = 0x01000000, flushes = 0, tables_left = 100;
        *Physical(directory_physical) = table_0_physical | 3;  // what the start-up sets
        for (uint32_t i = 0; i < 272; ++i) *Physical(table_0_physical + i * 4) = i * Page | 7;
        tables.Reset(Page_Services{New_Table, At, Flush}, directory_physical,
                     table_0_physical, table_0_physical, 272, Shift);
    }
    Page_Tables tables;
};

TEST_F(Page_Tables_Test, MapsBlocksAtTheirPhysicalAddressAboveTheShift) {
    ASSERT_TRUE(tables.Map(0x00110000, 3 * Page));
    ASSERT_TRUE(tables.Map(0x003ff000, 2 * Page));  // across a table's end
    for (uint32_t at : {0x00110000u, 0x00112ffcu, 0x003ff000u, 0x00400abcu})
        EXPECT_EQ(Translate(at + Shift), at) << std::hex << at;
    EXPECT_EQ(Translate(0x00113000 + Shift), 0xffffffffu);  // not taken, not mapped
    EXPECT_EQ(Translate(0x00010000), 0x00010000u);          // the first MiB as before
    EXPECT_GT(flushes, 0);
}

TEST_F(Page_Tables_Test, MakesOneTableFor4MiBAndKeepsItsWindow) {
    ASSERT_TRUE(tables.Map(0x00800000, Page));
    size_t after_one = tables_left;
    ASSERT_TRUE(tables.Map(0x00a00000, 16 * Page));  // the same 4 MiB
    EXPECT_EQ(tables_left, after_one);
    EXPECT_EQ(*Physical(table_0_physical + 272 * 4) & ~(Page - 1), next_free_page);
    EXPECT_EQ(Translate(0x00a0f000 + Shift), 0x00a0f000u);
}

TEST_F(Page_Tables_Test, FailsWhenNoTableCanBeMade) {
    tables_left = 1;
    EXPECT_TRUE(tables.Map(0x00400000, Page));
    EXPECT_FALSE(tables.Map(0x00800000, Page));
    EXPECT_EQ(Translate(0x00400000 + Shift), 0x00400000u);  // what was made stays
}

TEST_F(Page_Tables_Test, FailsWhenTableZeroHasNoWindowLeft) {
    tables.Reset(Page_Services{New_Table, At, Flush}, directory_physical, table_0_physical,
                 table_0_physical, 1023, Shift);
    EXPECT_TRUE(tables.Map(0x00400000, Page));
    EXPECT_FALSE(tables.Map(0x00800000, Page));
}

// Memory at 2 GiB and above moved by 2 GiB would land on table 0, the
// server's: where the memory reaches that far the distance leaves no
// memory on the first 4 MiB, and a block at 2 GiB maps.
TEST_F(Page_Tables_Test, MemoryAt2GiBMapsWhereTheDistanceForItsEndPutsIt) {
    const uint32_t MiB = 1024 * 1024;
    struct End {
        uint32_t end;
        uint32_t shift;
    } const ends[] = {
        {16 * MiB - 1, Shift},
        {2048 * MiB - 1, Shift},
        {2048 * MiB, 2044 * MiB},
        {3072 * MiB - 128 * 1024 - 1, 1024 * MiB},  // a 3 GiB machine
        {4092 * MiB - 1, 4 * MiB},
        {4096 * MiB - 1, Shift},  // no distance left: blocks there fail to map
    };
    for (const End& e : ends) {
        uint32_t shift = Page_Tables::Shift_For(e.end, Shift);
        EXPECT_EQ(shift, e.shift) << std::hex << e.end;
        if (e.end < 4092 * MiB) {
            for (uint64_t at = 0; at <= e.end; at += 4 * MiB)
                ASSERT_GE(static_cast<uint32_t>(at + shift), 4 * MiB) << std::hex << e.end;
        }
    }
    uint32_t shift = Page_Tables::Shift_For(3072 * MiB - 1, Shift);
    tables.Reset(Page_Services{New_Table, At, Flush}, directory_physical, table_0_physical,
                 table_0_physical, 272, shift);
    ASSERT_TRUE(tables.Map(0x80000000, 2 * Page));
    EXPECT_EQ(Translate(0x80001234 + shift), 0x80001234u);
    EXPECT_EQ(Translate(0x00010000), 0x00010000u);  // table 0 as the server made it
    tables.Reset(Page_Services{New_Table, At, Flush}, directory_physical, table_0_physical,
                 table_0_physical, 272, Shift);
    EXPECT_FALSE(tables.Map(0x80000000, Page));  // the usual distance cannot map it
}

// Before the memory goes back every mapping goes, windows included; the
// first MiB stays as the server made it.
TEST_F(Page_Tables_Test, ClearTakesOutEveryTableMade) {
    ASSERT_TRUE(tables.Map(0x00400000, 2 * Page));
    int before = flushes;
    tables.Clear();
    EXPECT_GT(flushes, before);
    EXPECT_EQ(Translate(0x00400000 + Shift), 0xffffffffu);
    EXPECT_EQ(*Physical(table_0_physical + 272 * 4), 0u);
    EXPECT_EQ(Translate(0x00010000), 0x00010000u);
}

}  // namespace
