// What the runtime does in its own way in each mode: one table of
// services per mode (mode.cpp), chosen once by the C start-up from the
// mode the start-up chose (offer.hpp).  mode.cpp is the only file that
// reads the tables; each provider the tables name calls nothing of this
// file.
#ifndef TERN_DOS_MODE_HPP
#define TERN_DOS_MODE_HPP

#include <stddef.h>
#include <stdint.h>

#include "offer.hpp"
#include "registers.hpp"

// Everything else is the same in every mode.
struct Mode_Services {
    const char* name;  // as the tests see it: dpmi, vcpi, raw-xms, raw-bios
    // Once, before anything else of the C start-up.
    void (*begin)();
    // INT Number, or a call of the far routine at Target (segment in the
    // high word), in real mode with Registers, which it updates.  A call
    // the mode could not make comes back with the carry flag set and AX 0.
    void (*interrupt)(uint8_t number, Real_Registers& registers);
    void (*far_call)(uint32_t target, Real_Registers& registers);
    // The heap's extended memory (see Arena_Source), and the amount free
    // in KiB, as the mode's provider reports it.
    void* (*obtain)(size_t& size);
    void (*give_back)(void* block);
    void* (*extend)(void* arena, size_t held, size_t& size);
    uint32_t (*free_kilobytes)();
    // Gives back what only this mode holds (its blocks, its page tables),
    // before the real-mode part gives back the rest.
    void (*release)();
    // Ends the program with Status, where the mode's provider sees it end.
    void (*end)(int status);
};

// Chooses the services of tern_mode, then runs its begin.
void Choose_Services();

// The chosen mode's name.
const char* Mode_Name();

// Everything else that differs between the modes goes through these, the
// only readers of the chosen services.
//
// INT Number, or a call of the real-mode far routine at Target (segment
// in the high word, offset in the low), with Registers, which it updates.
// Registers lie below 1 MiB, where the gate reaches them: on the stack or
// in the program's data.
void Real_Mode_Interrupt(uint8_t number, Real_Registers& registers);
void Real_Mode_Far_Call(uint32_t target, Real_Registers& registers);

// The heap's source of arenas (see Arena_Source), and the extended memory
// the provider reports free, in KiB: the XMS driver, the DPMI host's
// largest block, or what INT 15h reports.
void* Extended_Obtain(size_t& size);
void Extended_Give_Back(void* arena);
void* Extended_Extend(void* arena, size_t held, size_t& size);
uint32_t Free_Extended_Kilobytes();

// Gives back what only the mode holds (its blocks, its page tables).
void Release_Mode();

// Ends the program with Status where the mode's provider sees it end.
[[noreturn]] void End_In_Mode(int status);

#endif
