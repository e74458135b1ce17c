// The raw mode without XMS: the heap's arenas from the top of the BIOS's
// extended memory, and what INT 15h reports free (through the program's
// own hook while it holds some).  The mode's provider (mode.hpp).
#ifndef TERN_DOS_BIOS_ARENAS_HPP
#define TERN_DOS_BIOS_ARENAS_HPP

#include <stddef.h>
#include <stdint.h>

void* Bios_Obtain(size_t& size);
void Bios_Give_Back(void* block);
// Grows the lowest block downwards, its bytes moved with it (Arena_Source's
// Extend).
void* Bios_Extend(void* arena, size_t held, size_t& size);
uint32_t Bios_Free_Kilobytes();

#endif
