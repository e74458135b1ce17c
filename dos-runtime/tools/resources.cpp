// The measures go through the runtime's real-mode calls, so they are the
// same in every mode the runtime runs in.
#include "resources.hpp"

#include <string.h>

#include "dos.hpp"
#include "machine.hpp"
#include "mode.hpp"
#include "xms.hpp"

namespace {

// An EMS driver is a device named EMMXXXX0, whose header the INT 67h
// vector's segment holds.
bool Ems_Present() {
    Real_Registers vector = Call_Registers(0x35);
    vector.eax |= 0x67;
    Dos_Call(vector);
    const char* device = static_cast<const char*>(From_Segment(vector.es));
    return vector.es != 0 && memcmp(device + 0x0a, "EMMXXXX0", 8) == 0;
}

// INT 67h AH=42h: BX the free pages.
uint32_t Ems_Free_Pages() {
    Real_Registers query = Call_Registers(0x42);
    Real_Mode_Interrupt(0x67, query);
    return query.ebx & 0xffff;
}

uint32_t Bios_Extended_Kilobytes() {
    Real_Registers query = Call_Registers(0x88);
    Real_Mode_Interrupt(0x15, query);
    return (query.flags & Carry_Flag) != 0 ? 0 : query.eax & 0xffff;
}

char* Put_Word(char* text, const char* word) {
    *text++ = ' ';
    size_t length = strlen(word);
    memcpy(text, word, length);
    return text + length;
}

char* Put_Pair(char* text, const char* name, uint32_t before, uint32_t after) {
    text = Put_Word(text, name);
    *text++ = ' ';
    text = Put_Number(text, before, ' ');
    return Put_Number(text, after, '\0') - 1;
}

// "vectors - -" when none changed, else "vectors - N,N..." (hexadecimal).
// INT 22h is left out: DOS stores the return address of every EXEC there.
char* Put_Vectors(char* text, const Resources& before, const Resources& after) {
    text = Put_Word(text, "vectors -");
    *text++ = ' ';
    char* first = text;
    for (unsigned vector = 0; vector < 256 && text - first < 60; ++vector)
        if (vector != 0x22 && memcmp(before.vectors + 4 * vector, after.vectors + 4 * vector, 4) != 0) {
            if (text != first) *text++ = ',';
            *text++ = "0123456789ABCDEF"[vector >> 4];
            *text++ = "0123456789ABCDEF"[vector & 15];
        }
    if (text == first) *text++ = '-';
    return text;
}

}  // namespace

void Measure(Resources& now) {
    now.has_xms = Xms_Present();
    now.has_ems = Ems_Present();
    now.xms_kilobytes = now.has_xms ? Xms_Free_Kilobytes_By(Real_Mode_Far_Call) : 0;
    now.ems_pages = now.has_ems ? Ems_Free_Pages() : 0;
    now.bios_kilobytes = Bios_Extended_Kilobytes();
    memcpy(now.vectors, From_Linear(0), sizeof now.vectors);
    now.a20 = A20_Enabled();
}

char* Compare(const Resources& before, const Resources& after, char* text) {
    if (before.has_xms) text = Put_Pair(text, "xms", before.xms_kilobytes, after.xms_kilobytes);
    if (before.has_ems) text = Put_Pair(text, "ems", before.ems_pages, after.ems_pages);
    text = Put_Pair(text, "int15", before.bios_kilobytes, after.bios_kilobytes);
    text = Put_Pair(text, "a20", before.a20, after.a20);
    return Put_Vectors(text, before, after);
}

uint32_t Bios_Ticks() { return *static_cast<volatile uint32_t*>(From_Linear(0x46c)); }

char* Put_Number(char* text, uint32_t value, char separator) {
    char digits[10];
    int count = 0;
    do digits[count++] = static_cast<char>('0' + value % 10);
    while ((value /= 10) != 0);
    while (count > 0) *text++ = digits[--count];
    *text++ = separator;
    return text;
}
