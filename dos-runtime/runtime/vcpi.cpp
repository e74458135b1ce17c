// The tables the start-up left (asm/vcpi.asm): the directory and table 0,
// two pages of conventional memory at tern_vcpi_tables.  New page tables
// are XMS, so that the release at the end, which frees every XMS handle,
// gives them back as well.
//
// They come from one block taken before the first arena, with a table for
// every 4 MiB up to the end of the driver's memory: tables taken one by
// one as the heap grows would lie between its arenas for good, and the
// arenas freed on either side of one could no longer join (a line that
// the raw mode read whole at 64 MiB ran out of memory here).  Where the
// driver cannot say where its memory ends, or a table is needed beyond,
// a table is a block of 8 KiB of its own.
//
// Memory is mapped at a fixed distance above its physical address
// (Page_Tables::Shift_For the end of the driver's memory).
#include "vcpi.hpp"

#include "layout.hpp"
#include "page_tables.hpp"
#include "real_mode.hpp"
#include "xms.hpp"

namespace {

Page_Tables tables;
bool tables_set = false;

const uint32_t Page = Page_Tables::Page;
const uint32_t Table_Span = 4u << 20;  // what one page table maps

// The pages of the block of tables not handed out yet: from Next to End.
uint32_t pool_next = 0, pool_end = 0;
bool pool_taken = false;
uint32_t shift = Map_Shift;

uint32_t Page_Up(uint32_t address) { return (address + Page - 1) & ~(Page - 1); }

void Take_Pool() {
    pool_taken = true;
    uint32_t end = Xms_Highest_Address();
    if (end == 0) return;
    uint32_t count = end / Table_Span + 1;
    shift = Page_Tables::Shift_For(end, Map_Shift);
    size_t entry;
    uint32_t physical = Xms_Take((count + 1) * (Page / 1024), entry);
    if (physical == 0) return;
    pool_next = Page_Up(physical);
    pool_end = pool_next + count * Page;
}

// A page from the block of tables, else from a block of 8 KiB: one whole
// page lies in it somewhere.
uint32_t New_Table() {
    if (pool_next != pool_end) {
        uint32_t page = pool_next;
        pool_next += Page;
        return page;
    }
    size_t entry;
    uint32_t physical = Xms_Take(8, entry);
    return physical == 0 ? 0 : Page_Up(physical);
}

void* At(uint32_t linear) { return From_Linear(linear); }

void Flush() {
    uint32_t cr3;
    asm volatile("movl %%cr3, %0; movl %0, %%cr3" : "=r"(cr3) : : "memory");
}

Page_Tables& Tables() {
    if (!tables_set) {
        uint32_t directory = static_cast<uint32_t>(tern_vcpi_tables) << 4;
        uint32_t table_0_physical = *static_cast<uint32_t*>(From_Linear(directory)) & ~0xfffu;
        tables.Reset(Page_Services{New_Table, At, Flush}, directory, directory + 4096,
                     table_0_physical, tern_vcpi_first_free, shift);
        tables_set = true;
    }
    return tables;
}

}  // namespace

void Vcpi_Unmap_All() {
    if (tables_set) tables.Clear();
}

uint32_t Vcpi_Map(uint32_t physical, uint32_t bytes) {
    return Tables().Map(physical, bytes) ? physical + shift : 0;
}


void* Vcpi_Obtain(size_t& size) {
    if (!pool_taken) Take_Pool();
    return Xms_Obtain(size, Vcpi_Map);
}

void* Vcpi_Extend(void* arena, size_t held, size_t& size) {
    return Xms_Extend(arena, held, size, Vcpi_Map);
}
