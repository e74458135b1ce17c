// What a DPMI host says of its free memory (function 0500h), and whether
// that backs a block of more bytes: a host may grant a block or a resize
// whose pages it cannot give when they are touched, so the program asks
// before it grows.  Pure, so that the rule is tested on the host.
#ifndef TERN_DOS_DPMI_MEMORY_HPP
#define TERN_DOS_DPMI_MEMORY_HPP

#include <stdint.h>

// The 48 bytes of function 0500h; every field but the first counts 4 KiB
// pages, and Unknown stands where the host does not know it.
struct Dpmi_Free_Memory {
    static const uint32_t Unknown = 0xffffffff;
    uint32_t largest_block;     // bytes
    uint32_t most_unlocked;     // the most pages one allocation may take
    uint32_t most_locked;
    uint32_t linear_space;
    uint32_t unlocked;
    uint32_t free_physical;     // physical pages free
    uint32_t physical;
    uint32_t free_linear;
    uint32_t paging_file;       // pages of the host's swap file
    uint32_t reserved[3];
};
static_assert(sizeof(Dpmi_Free_Memory) == 48, "function 0500h's answer");

// Whether Free backs Bytes more of memory: as many pages as one allocation
// may take, and, where the host has no swap file, free physical pages.
// A host that knows neither is taken at its largest block.
bool Dpmi_Backs(const Dpmi_Free_Memory& free, uint32_t bytes);

#endif
