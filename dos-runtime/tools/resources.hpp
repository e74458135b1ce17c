// What a program on the runtime holds of the machine, measured before and
// after a child runs: TESTRUN's check that the child gave back everything.
#ifndef TERN_DOS_RESOURCES_HPP
#define TERN_DOS_RESOURCES_HPP

#include <stddef.h>
#include <stdint.h>

// The resources that can be measured on this machine, at one moment.
struct Resources {
    uint32_t xms_kilobytes;       // free XMS, when there is a driver
    uint32_t ems_pages;           // free EMS pages, when there is EMS
    uint32_t bios_kilobytes;      // extended memory that INT 15h AH=88h reports
    uint8_t vectors[1024];        // the real-mode interrupt vectors
    bool a20;                     // the A20 line is on
    bool has_xms, has_ems;
};

// Takes the measures.
void Measure(Resources& now);

// Writes the measures of Before and After as "NAME BEFORE AFTER" groups,
// each preceded by a blank, to Text (room for 200 bytes); returns the end.
// A vector that changed is listed by its number after "vectors".
char* Compare(const Resources& before, const Resources& after, char* text);

// The BIOS timer, 18.2 ticks a second.
uint32_t Bios_Ticks();

// Decimal digits of Value followed by Separator, appended at Text.
char* Put_Number(char* text, uint32_t value, char separator);

#endif
