// The C start-up: after the nasm code has entered protected mode and
// cleared the bss, this runs the static constructors and builds the
// argument vector; the nasm code then calls main and exit.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "argv_dos.hpp"
#include "dos.hpp"
#include "environment.hpp"
#include "layout.hpp"
#include "mode.hpp"

extern "C" {
// Whether main's arguments are expanded (patterns, response files).  A
// program that passes its command tail on as it stands (TESTRUN) defines
// it false: its own start-up then reads no file of the tail it passes on.
// Not const, or the compiler would fold the weak value in.
__attribute__((weak)) bool tern_expand_arguments = true;
// Whether the program would rather not be a DPMI client (mode.hpp).
// TESTRUN says so, so that it measures the machine from outside the host,
// whose memory pool outlives its clients.  Read in real mode
// (asm/offer.asm), before the bss is cleared: it lives in the real-mode
// data.
__attribute__((weak, section(".data16"))) bool tern_avoid_dpmi = false;
extern void (*tern_init_array_start[])();
extern void (*tern_init_array_end[])();
}

int tern_argument_count;
char** tern_argument_vector;

namespace {

void Run_Constructors() {
    for (void (**constructor)() = tern_init_array_start; constructor != tern_init_array_end;
         ++constructor)
        (*constructor)();
}

}  // namespace

// Nothing has used the PSP's default transfer area yet, so the tail in it
// is still whole.  Arguments that do not fit the heap (a huge response
// file) end the program before main, with the runtime's own message: the
// program's error report is not set up yet.
void tern_c_start() {
    Choose_Services();
    Run_Constructors();
    unsigned char tail[128];
    memcpy(tail, static_cast<const char*>(From_Segment(Psp_Segment())) + 0x80, sizeof tail);
    tern_argument_vector = Build_Argument_Vector(Program_Path(), tail, &tern_argument_count,
                                                 tern_expand_arguments);
    if (tern_argument_vector == nullptr) {
        fputs("no memory for the arguments\n", stderr);
        exit(1);
    }
}
