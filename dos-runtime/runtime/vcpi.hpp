// The VCPI client's extended memory: XMS blocks mapped into its linear
// space through page tables of its own (page_tables.hpp), made of XMS
// pages.  Only in the VCPI mode.
#ifndef TERN_DOS_VCPI_HPP
#define TERN_DOS_VCPI_HPP

#include <stddef.h>
#include <stdint.h>

// An XMS block mapped where the client sees it (see Xms_Obtain).
void* Vcpi_Obtain(size_t& size);

// Grows such a block, mapped right after it (see Xms_Extend).
void* Vcpi_Extend(void* arena, size_t held, size_t& size);

// Maps Bytes bytes of physical memory from Physical on (both multiples of
// 4096) at a fixed distance above it (Page_Tables::Shift_For); that linear
// address, or 0 when no page table can be made for it (or it would fall
// on the first 4 MiB, which the server's table maps).
uint32_t Vcpi_Map(uint32_t physical, uint32_t bytes);

// Unmaps everything Vcpi_Map mapped, before the memory goes back.
void Vcpi_Unmap_All();

#endif
