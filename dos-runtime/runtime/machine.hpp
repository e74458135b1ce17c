// What the program holds of the machine, in the mode the start-up chose:
// the heap's extended memory, the A20 line, and the giving back of all of
// it on every way out.
#ifndef TERN_DOS_MACHINE_HPP
#define TERN_DOS_MACHINE_HPP

#include <stddef.h>
#include <stdint.h>

#include "heap.hpp"

// The heap's source of arenas (see Arena_Source), from the chosen mode's
// provider (mode.hpp).
void* Extended_Obtain(size_t& size);
void Extended_Give_Back(void* arena);
void* Extended_Extend(void* arena, size_t held, size_t& size);

// The extended memory that the mode's provider reports free, in KiB: the
// XMS driver, the DPMI host's largest block, or what INT 15h reports.
uint32_t Free_Extended_Kilobytes();

// The raw mode without XMS: blocks from the top of the BIOS's extended
// memory, and what INT 15h reports free (through the program's own hook
// while it holds some).
void* Bios_Obtain(size_t& size);
void Bios_Give_Back(void* block);
uint32_t Bios_Free_Kilobytes();

// Whether the A20 line is on now.
bool A20_Enabled();

// Switches A20 on again where the program switched it and a child left it
// off.  Called after every EXEC.
void Restore_After_Child();

// Gives back everything DOS does not know of: the extended memory, the
// A20 line as it was found, the INT 15h hook.  Called on every way out of
// the program; the heap is gone afterwards.
void Release_Machine();

#endif
