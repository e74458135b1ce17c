// The services of the argument vector through INT 21h.
//
// Paths and file data pass through the transfer buffer.  The file search
// keeps its disk transfer area at the start of that buffer, not at the
// default one in the program segment prefix, and keeps a copy of it here
// between calls: whatever else uses the transfer buffer between FindFirst
// and FindNext (the heap growing, say) cannot break the search.
#include "argv_dos.hpp"

#include <stdlib.h>
#include <string.h>

#include "argv.hpp"
#include "dos.hpp"

namespace {

// Layout of the transfer buffer while the vector is built.
const size_t Dta_Offset = 0;
const size_t Dta_Size = 43;
const size_t Dta_Name_Offset = 0x1e;
const size_t Path_Offset = 64;

// Normal files only: no hidden or system files, directories or labels.
const uint32_t Normal_Files = 0;

char dta_copy[Dta_Size];

// Runs DOS function Function (AH, with AL 0) with Registers, DS and ES at
// the transfer buffer; false when DOS reports failure.
bool Dos(uint8_t function, Real_Registers& registers) {
    registers.eax = Call_Registers(function).eax;
    registers.ds = Transfer_Segment();
    registers.es = Transfer_Segment();
    return Dos_Call(registers);
}

// Puts Path, NUL-terminated, into the transfer buffer for DS:DX; false
// when it does not fit.
bool Place_Path(const char* path, Real_Registers& registers) {
    size_t length = strlen(path);
    if (Path_Offset + length + 1 > Transfer_Size()) return false;
    memcpy(Transfer_Buffer() + Path_Offset, path, length + 1);
    registers.edx = Path_Offset;
    return true;
}

// Points DOS at the search's transfer area in the transfer buffer, with the
// state of the search so far.
void Set_Transfer_Area() {
    memcpy(Transfer_Buffer() + Dta_Offset, dta_copy, Dta_Size);
    Real_Registers registers = {};
    registers.edx = Dta_Offset;
    Dos(0x1a, registers);
}

// Keeps the search's state and hands out the name it found.
bool Take_Found(bool found, char name[Found_Name_Size]) {
    if (!found) return false;
    memcpy(dta_copy, Transfer_Buffer() + Dta_Offset, Dta_Size);
    memcpy(name, dta_copy + Dta_Name_Offset, Found_Name_Size);
    name[Found_Name_Size - 1] = '\0';
    return true;
}

// FindFirst (4Eh) for normal files.
bool Find_First(const char* pattern, char name[Found_Name_Size]) {
    Set_Transfer_Area();
    Real_Registers registers = {};
    if (!Place_Path(pattern, registers)) return false;
    registers.ecx = Normal_Files;
    return Take_Found(Dos(0x4e, registers), name);
}

// FindNext (4Fh) from the state that the last search call left.
bool Find_Next(char name[Found_Name_Size]) {
    Set_Transfer_Area();
    Real_Registers registers = {};
    return Take_Found(Dos(0x4f, registers), name);
}

// Open (3Dh) for reading only.
int Open_File(const char* path) {
    Real_Registers registers = {};
    if (!Place_Path(path, registers) || !Dos(0x3d, registers)) return -1;
    return static_cast<int>(registers.eax & 0xffff);
}

// Read (3Fh) through the transfer buffer, at most one buffer at a time.
long Read_File(int handle, char* buffer, size_t size) {
    size_t limit = Transfer_Size() < 0xffff ? Transfer_Size() : 0xffff;
    Real_Registers registers = {};
    registers.ebx = static_cast<uint32_t>(handle);
    registers.ecx = static_cast<uint32_t>(size < limit ? size : limit);
    registers.edx = 0;
    if (!Dos(0x3f, registers)) return -1;
    size_t got = registers.eax & 0xffff;
    memcpy(buffer, Transfer_Buffer(), got);
    return static_cast<long>(got);
}

// Close (3Eh).
void Close_File(int handle) {
    Real_Registers registers = {};
    registers.ebx = static_cast<uint32_t>(handle);
    Dos(0x3e, registers);
}

// For the plain split: a search that finds nothing, a file that never opens.
bool No_Match(const char*, char[Found_Name_Size]) { return false; }
bool No_Next(char[Found_Name_Size]) { return false; }
int No_File(const char*) { return -1; }

const Argument_System dos_system = {malloc, free, Find_First, Find_Next,
                                    Open_File, Read_File, Close_File};
const Argument_System plain_system = {malloc, free, No_Match, No_Next,
                                      No_File, Read_File, Close_File};

}  // namespace

char** Build_Argument_Vector(const char* program_path, const unsigned char* command_tail,
                             int* count, bool expand) {
    return Build_Arguments(expand ? dos_system : plain_system, program_path, command_tail,
                           count);
}
