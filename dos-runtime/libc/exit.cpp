// exit: the one way out.  Extended memory goes back to XMS and A20 is
// disabled again; DOS itself restores the Ctrl-C and critical-error
// vectors from the PSP when the program ends.
#include <stdlib.h>

#include "dos.hpp"
#include "xms.hpp"

void exit(int status) {
    Xms_Release_All();
    Xms_Disable_A20();
    Dos_End_Program(status);
}
