#include <sys/stat.h>

#include "dos.hpp"

// IOCTL "get device information": bit 7 of DX is set for a device.
int fstat(int descriptor, struct stat* status) {
    Real_Registers registers = Call_Registers(0x44);
    registers.ebx = static_cast<uint32_t>(descriptor);
    if (!Dos_Call(registers)) return -1;
    status->st_mode = (registers.edx & 0x80) != 0 ? S_IFCHR : S_IFREG;
    return 0;
}
