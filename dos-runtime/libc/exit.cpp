// exit: the one way out.  What DOS does not know of goes back first; DOS
// itself restores the Ctrl-C and critical-error vectors from the PSP when
// the program ends.
#include <stdlib.h>

#include "dos.hpp"
#include "machine.hpp"
#include "mode.hpp"

void exit(int status) {
    Release_Machine();
    Dos_End_Program(status);
}
