// Extended memory through the XMS driver, as arenas for the heap, and the
// A20 line that the driver switches.  Only when the start-up found a
// driver.
#ifndef TERN_DOS_XMS_HPP
#define TERN_DOS_XMS_HPP

#include <stddef.h>
#include <stdint.h>

// Allocates and locks a block of at least Size bytes; Size is set to the
// usable size of the block, whose start is aligned to 16.  Null when XMS
// has no such block or the runtime's table of blocks is full.
void* Xms_Obtain(size_t& size);

// Unlocks and frees a block that Xms_Obtain returned.
void Xms_Give_Back(void* block);

// Frees every block still held.  Called on every way out of the program.
void Xms_Release_All();

// The free extended memory in KiB, as the driver reports it.
uint32_t Xms_Free_Kilobytes();

// Whether the A20 line is on now.
bool Xms_A20_Enabled();

// Disables the A20 line again (the start-up enabled it locally).
void Xms_Disable_A20();

// Enables the A20 line locally again if it is off.  A child program that
// enables and disables it itself may leave it off where the driver does
// not count local enables.
void Xms_Restore_A20();

#endif
