// The tables the start-up left (asm/vcpi.asm): the directory and table 0,
// two pages of conventional memory at tern_vcpi_tables.  New page tables
// are XMS blocks, so that the release at the end, which frees every XMS
// handle, gives them back as well.
#include "vcpi.hpp"

#include "layout.hpp"
#include "page_tables.hpp"
#include "real_mode.hpp"
#include "xms.hpp"

namespace {

Page_Tables tables;
bool tables_set = false;

// A page from a block of 8 KiB: one whole page lies in it somewhere.
uint32_t New_Table() {
    size_t entry;
    uint32_t physical = Xms_Take(8, entry);
    return physical == 0 ? 0 : (physical + Page_Tables::Page - 1) & ~(Page_Tables::Page - 1);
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
                     table_0_physical, tern_vcpi_first_free, Map_Shift);
        tables_set = true;
    }
    return tables;
}

}  // namespace

void Vcpi_Unmap_All() {
    if (tables_set) tables.Clear();
}

uint32_t Vcpi_Map(uint32_t physical, uint32_t bytes) {
    return Tables().Map(physical, bytes) ? physical + Map_Shift : 0;
}

void* Vcpi_Obtain(size_t& size) { return Xms_Obtain(size, Vcpi_Map); }
