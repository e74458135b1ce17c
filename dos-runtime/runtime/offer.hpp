// The mode the program runs in, chosen by the start-up from what the
// machine offers, before it leaves real (or virtual-8086) mode.
//
// A DPMI host that runs 32-bit clients comes first: the program is then
// its client (unless it would rather not be one and has a way of its
// own).  Otherwise, in virtual-8086 mode (a memory manager owns the
// processor), VCPI lets the program switch to protected mode with page
// tables of its own, with memory from XMS; without VCPI it cannot run.  In real mode it
// switches itself, taking extended memory from XMS when there is a
// driver, else from what the BIOS reports (INT 15h), at least Least_Bios_
// Kilobytes.
#ifndef TERN_DOS_OFFER_HPP
#define TERN_DOS_OFFER_HPP

#include <stdint.h>

// What the start-up found; each flag is 0 or 1.  The start-up fills one
// in, in its real-mode data, before it calls tern_choose_mode.
struct Machine_Offer {
    uint8_t virtual_8086;     // the processor runs in virtual-8086 mode
    uint8_t dpmi_32;          // a DPMI host for 32-bit clients
    uint8_t vcpi;             // an EMS driver that answers VCPI
    uint8_t xms;              // an XMS driver
    uint8_t avoid_dpmi;       // the program would rather not be a DPMI client
    uint8_t reserved[3];
    uint32_t bios_kilobytes;  // extended memory above 1 MiB, by INT 15h
};

// The modes, and the two refusals (MODE_* in layout.inc).
enum Mode : uint8_t {
    Mode_Refused_V86 = 0,     // virtual-8086 mode without DPMI or VCPI
    Mode_Dpmi = 1,
    Mode_Vcpi = 2,
    Mode_Raw_Xms = 3,
    Mode_Raw_Bios = 4,
    Mode_Refused_Memory = 5,  // real mode without XMS or enough extended memory
};

// The least extended memory the program starts with: one heap arena.
const uint32_t Least_Bios_Kilobytes = 64;

extern "C" {
// The choice for Offer.  Compiled as 16-bit code into the real-mode part
// of the program, where the start-up calls it (a 32-bit near call, with
// Offer in its data segment).
Mode tern_choose_mode(const Machine_Offer* offer);

// The mode the start-up chose (it runs only in the four modes).
extern Mode tern_mode;
}

#endif
