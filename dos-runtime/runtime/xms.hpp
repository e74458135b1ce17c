// Extended memory through the XMS driver, as arenas for the heap.  The
// driver's A20 calls are made in real mode (asm/a20.asm).
#ifndef TERN_DOS_XMS_HPP
#define TERN_DOS_XMS_HPP

#include <stddef.h>
#include <stdint.h>

// Whether the start-up found a driver.
bool Xms_Present();

// Allocates and locks a block of at least Size bytes; Size is set to the
// usable size of the block, whose start is aligned to 16.  Null when XMS
// has no such block or the runtime's table of blocks is full.
void* Xms_Obtain(size_t& size);

// Unlocks and frees a block that Xms_Obtain returned.
void Xms_Give_Back(void* block);

// The free extended memory in KiB, as the driver reports it.
uint32_t Xms_Free_Kilobytes();

#endif
