// Where the input stream stands in its file, for fflush.  The buffer holds
// folded bytes (no carriage return, nothing from a Ctrl-Z on), so the raw
// bytes of its last fill are read again and walked with the folding rule
// to find the byte after the last one handed out.
#include <stdio.h>

#include "dos.hpp"
#include "stream.hpp"

namespace {

// LSEEK (INT 21h function 42h) from Whence (0 the start, 1 here) by Offset;
// false when DOS fails it.
bool Seek(uint16_t handle, uint8_t whence, uint32_t offset, uint32_t& position) {
    Real_Registers registers = Dos_Registers(0x42);
    registers.eax |= whence;
    registers.ebx = handle;
    registers.ecx = offset >> 16;
    registers.edx = offset & 0xffff;
    if (!Dos_Call(registers)) return false;
    position = ((registers.edx & 0xffff) << 16) | (registers.eax & 0xffff);
    return true;
}

// IOCTL "get device information": bit 7 of DX is set for a device.
bool Is_Device(uint16_t handle) {
    Real_Registers registers = Dos_Registers(0x44);
    registers.ebx = handle;
    return !Dos_Call(registers) || (registers.edx & 0x80) != 0;
}

// The raw bytes from the start of the fill that gave the first Taken
// characters of the buffer.
bool Raw_Taken(FILE* stream, size_t taken, uint32_t& raw) {
    uint32_t at;
    if (!Seek(stream->handle, 0, stream->fill_start, at)) return false;
    Real_Registers registers = Dos_Registers(0x3f);
    registers.ebx = stream->handle;
    registers.ecx = static_cast<uint32_t>(stream->fill_raw);
    registers.ds = Transfer_Segment();
    if (!Dos_Call(registers)) return false;
    const char* bytes = Transfer_Buffer();
    size_t got = registers.eax & 0xffff, i = 0;
    for (size_t kept = 0; kept < taken && i < got; ++i)
        if (bytes[i] != '\r') ++kept;
    raw = static_cast<uint32_t>(i);
    return true;
}

}  // namespace

bool Note_Fill_Start(FILE* stream) {
    if (!stream->placed && !Seek(stream->handle, 1, 0, stream->position)) return false;
    stream->fill_start = stream->position;
    return true;
}

void Note_Fill(FILE* stream, size_t got) {
    stream->fill_raw = got;
    stream->position = stream->fill_start + static_cast<uint32_t>(got);
    stream->placed = true;
}

// Another program may move the file before the next fill, so the position
// is asked of DOS again then, whatever happens here.
int fflush(FILE* stream) {
    if (stream->buffer == nullptr || !stream->placed) return 0;
    stream->placed = false;
    size_t taken = stream->next - (stream->pushed != EOF ? 1 : 0);
    if (taken == stream->last || Is_Device(stream->handle)) return 0;
    uint32_t raw, at;
    if (!Raw_Taken(stream, taken, raw) || !Seek(stream->handle, 0, stream->fill_start + raw, at)) {
        Seek(stream->handle, 0, stream->position, at);
        return EOF;
    }
    stream->next = stream->last = 0;
    stream->pushed = EOF;
    return 0;
}
