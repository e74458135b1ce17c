// exit: the one way out.  Extended memory goes back to XMS and A20 is
// disabled again; DOS itself restores the Ctrl-C and critical-error
// vectors from the PSP when the program ends.
#include <stdlib.h>

#include "dos.hpp"
#include "xms.hpp"

void exit(int status) {
    Xms_Release_All();
    Xms_Disable_A20();
    Real_Registers end = Dos_Registers(0x4c);
    end.eax |= static_cast<uint32_t>(status) & 0xff;
    for (;;) Real_Mode_Interrupt(0x21, end);
}
