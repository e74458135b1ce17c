/*
 * Refuses a request at the first known page limit it exceeds.
 */
#include "dpmi_memory.hpp"

bool Dpmi_Backs(const Dpmi_Free_Memory& free, uint32_t bytes) {
    const uint32_t unknown = Dpmi_Free_Memory::Unknown;
    // Rounds up without overflow: 4097 bytes make 2 pages.
    uint32_t pages = bytes / 4096 + (bytes % 4096 != 0);
    // A swap file of unknown size counts as none.
    bool swaps = free.paging_file != unknown && free.paging_file != 0;
    bool known = false;
    if (free.most_unlocked != unknown) {
        if (pages > free.most_unlocked) return false;
        known = true;
    }
    if (!swaps && free.free_physical != unknown) {
        if (pages > free.free_physical) return false;
        known = true;
    }
    // largest_block also decides when swapping leaves free_physical unchecked.
    return known || free.largest_block == unknown || bytes <= free.largest_block;
}
