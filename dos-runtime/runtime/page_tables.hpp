// The page tables of the VCPI client: the page directory and page table 0
// (the VCPI server fills table 0 with its view of the first megabytes),
// and the mapping of the extended memory the program takes (XMS blocks,
// physically contiguous) at a fixed distance above its physical address.
// A new page table is a 4 KiB page the caller provides; it is written
// through a window: an unused entry of table 0 that maps it for good.
// Pure bookkeeping over the tables; the caller says how a linear address
// becomes a pointer and how the processor forgets old translations.
#ifndef TERN_DOS_PAGE_TABLES_HPP
#define TERN_DOS_PAGE_TABLES_HPP

#include <stddef.h>
#include <stdint.h>

struct Page_Services {
    // A 4 KiB page for a new page table: its physical address (a multiple
    // of 4096), or 0 when there is none.
    uint32_t (*new_table)();
    // The pointer to linear address Linear (the first MiB and the windows).
    void* (*at)(uint32_t linear);
    // Makes the processor drop the translations it holds (reloads CR3).
    void (*flush)();
};

class Page_Tables {
public:
    static const uint32_t Page = 4096;
    static const uint32_t Entry_Flags = 0x003;  // present, writable, supervisor

    // The directory at linear Directory and table 0 at linear Table_0
    // (physical Table_0_Physical), entries of table 0 from First_Free on
    // unused, memory mapped at its physical address + Shift.  Clears the
    // directory and enters table 0.
    void Reset(const Page_Services& services, uint32_t directory, uint32_t table_0,
               uint32_t table_0_physical, size_t first_free, uint32_t shift);

    // Maps Bytes bytes of physical memory from Physical (both multiples of
    // Page) at Physical + Shift; false when a page table or a window for
    // one cannot be had.  Tables made before a failure stay.
    bool Map(uint32_t physical, uint32_t bytes);

    // Takes every table made out of the directory and its window out of
    // table 0, before the pages they are in go back.
    void Clear();

    // The distance above its physical address at which memory up to End
    // (its last byte) is mapped, modulo 4 GiB: Usual where the memory ends
    // below it, else one that maps no memory onto linear 0 to 4 MiB (the
    // server's table 0): 4 GiB less the end in whole 4 MiB.  Usual where
    // no such distance is left (memory in the last 4 MiB).
    static uint32_t Shift_For(uint32_t end, uint32_t usual);

private:
    // The page table for directory entry Index, made when missing; null
    // for entry 0, the server's, and when none can be made.
    uint32_t* Table(uint32_t index);

    Page_Services services_{};
    uint32_t* directory_ = nullptr;
    uint32_t* table_0_ = nullptr;
    uint16_t windows_[1024] = {};  // the window of each table made, 0: none
    size_t next_window_ = 0;
    uint32_t shift_ = 0;
};

#endif
