// What the program holds of the machine beside the heap: the A20 line,
// and the giving back of all of it on every way out.
#ifndef TERN_DOS_MACHINE_HPP
#define TERN_DOS_MACHINE_HPP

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
