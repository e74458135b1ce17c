// EXEC takes the program's path and a parameter block, both through the
// transfer buffer.  The program's memory block was shrunk at start-up, so
// all the rest of conventional memory is free for the child.  A child on
// this runtime switches A20 back as it ends, which a driver that does not
// count local enables takes as final, so A20 is checked after every EXEC.
#include "exec.hpp"

#include <string.h>

#include "dos.hpp"
#include "machine.hpp"

namespace {

// EXEC's parameter block: the environment to copy for the child (ours,
// named by segment: under DPMI the PSP holds a selector in its place),
// tail and the two FCBs, as real-mode far pointers.
struct __attribute__((packed)) Exec_Block {
    uint16_t environment;
    uint16_t tail_offset, tail_segment;
    uint16_t fcb1_offset, fcb1_segment;
    uint16_t fcb2_offset, fcb2_segment;
};

// Where each piece goes in the transfer buffer.
const size_t Block_At = 0, Fcb_At = 16, Tail_At = 48, Path_At = 256;

// Lays out the EXEC call for Path and Tail in the transfer buffer.
void Prepare(const char* path, size_t path_length, const char* tail, size_t length) {
    char* buffer = Transfer_Buffer();
    uint16_t segment = Transfer_Segment();
    memset(buffer, 0, Tail_At);
    memset(buffer + Fcb_At + 1, ' ', 11);  // an empty FCB serves for both
    Exec_Block block = {Environment_Segment(), Tail_At, segment, Fcb_At, segment, Fcb_At, segment};
    memcpy(buffer + Block_At, &block, sizeof block);
    buffer[Tail_At] = static_cast<char>(length);
    memcpy(buffer + Tail_At + 1, tail, length);
    buffer[Tail_At + 1 + length] = '\r';
    memcpy(buffer + Path_At, path, path_length + 1);
}

}  // namespace

int Exec(const char* path, const char* tail, size_t length) {
    size_t path_length = strlen(path);
    if (length > Command_Tail_Room || path_length >= Transfer_Size() - Path_At) return -1;
    Prepare(path, path_length, tail, length);
    Real_Registers exec = Call_Registers(0x4b);
    exec.ds = exec.es = Transfer_Segment();
    exec.edx = Path_At;
    exec.ebx = Block_At;
    bool ran = Dos_Call(exec);
    Restore_After_Child();
    if (!ran) return -1;
    Real_Registers code = Call_Registers(0x4d);
    Dos_Call(code);
    return static_cast<int>(code.eax & 0xff);
}
