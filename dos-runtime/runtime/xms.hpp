// Extended memory through the XMS driver, as arenas for the heap.  The
// driver's A20 calls are made in real mode (asm/a20.asm).
#ifndef TERN_DOS_XMS_HPP
#define TERN_DOS_XMS_HPP

#include <stddef.h>
#include <stdint.h>

#include "registers.hpp"

// Whether the start-up found a driver.
bool Xms_Present();

// Maps Bytes bytes of physical memory from Physical on (both multiples of
// 4096) into the linear space: that linear address, or 0.
using Xms_Map = uint32_t (*)(uint32_t physical, uint32_t bytes);

// Allocates and locks a block of at least Size bytes; Size is set to the
// usable size of the block, whose start is aligned to 16, or to a page
// where Map (when not null) maps it.  Null when XMS has no such block,
// the runtime's table of blocks is full or the block cannot be mapped.
void* Xms_Obtain(size_t& size, Xms_Map map);

// Allocates and locks Kilobytes of XMS, for the runtime itself: the
// block's physical address, or 0.  Entry is set to its entry in the table
// of handles; the block goes back with the others at the end.
uint32_t Xms_Take(uint32_t kilobytes, size_t& entry);

// Grows the arena Arena (a block from Xms_Obtain with the same Map, Held
// bytes) to at least Size bytes with blocks that begin where it ends, and
// sets Size to what it holds then: Arena, or null when no such block is
// had.  Arena_Source's Extend; the arena never moves.
void* Xms_Extend(void* arena, size_t held, size_t& size, Xms_Map map);

// Unlocks and frees a block that Xms_Obtain returned, with the blocks
// joined to it.
void Xms_Give_Back(void* block);

// The free extended memory in KiB, as the driver reports it.
uint32_t Xms_Free_Kilobytes();

// The same, the driver called through Call (a program's measure, in
// whatever mode it runs: mode.hpp's Real_Mode_Far_Call).
using Xms_Far_Call = void (*)(uint32_t target, Real_Registers& registers);
uint32_t Xms_Free_Kilobytes_By(Xms_Far_Call call);

// The highest address of the driver's memory (its last byte), or 0 where
// the driver does not say (before version 3.0).
uint32_t Xms_Highest_Address();

#endif
