// The standard streams.  Input is read in blocks straight into the
// stream's own buffer and folded there; output is expanded into the
// transfer buffer and written at once, so it is never buffered.
#include <stdio.h>
#include <stdio_ext.h>
#include <string.h>

#include "dos.hpp"
#include "layout.hpp"
#include "text_mode.hpp"

// Only the three standard streams exist.
struct tern_file {
    uint16_t handle;
    bool failed;   // a DOS read or write failed: ferror
    bool ended;    // end of file or Ctrl-Z met; nothing more is read until fflush
    bool cut;      // the last fill met a Ctrl-Z: raw bytes lie beyond the buffer
    char* buffer;  // input only: folded bytes waiting to be read
    size_t size;
    size_t next, last;
    // Input only, for fflush: where the file stood before the read that
    // filled the buffer and how many raw bytes that read gave; Placed while
    // Position, the file's position after it, is known without asking DOS.
    bool placed;
    uint32_t position, fill_start;
    size_t fill_raw;
};

namespace {

// LSEEK (INT 21h function 42h) from Whence (0 the start, 1 here) by Offset;
// false when DOS fails it.
bool Seek(uint16_t handle, uint8_t whence, uint32_t offset, uint32_t& position) {
    Real_Registers registers = Call_Registers(0x42);
    registers.eax |= whence;
    registers.ebx = handle;
    registers.ecx = offset >> 16;
    registers.edx = offset & 0xffff;
    if (!Dos_Call(registers)) return false;
    position = ((registers.edx & 0xffff) << 16) | (registers.eax & 0xffff);
    return true;
}

// Before a read into Stream's buffer: notes where the file stands.  False
// when DOS cannot tell.
bool Note_Fill_Start(FILE* stream) {
    if (!stream->placed && !Seek(stream->handle, 1, 0, stream->position)) return false;
    stream->fill_start = stream->position;
    return true;
}

// After that read, which gave Got raw bytes.
void Note_Fill(FILE* stream, size_t got) {
    stream->fill_raw = got;
    stream->position = stream->fill_start + static_cast<uint32_t>(got);
    stream->placed = true;
}

// As large as the transfer buffer.  It lies in the program's image, below
// 1 MiB, where DOS can read into it: the bytes are folded and scanned where
// DOS put them.
char input_buffer[Transfer_Block_Size];

// Refills Stream's buffer; false at the end of input or when DOS fails.
bool Fill(FILE* stream) {
    uint32_t buffer = To_Linear(stream->buffer);
    while (!stream->ended && !stream->failed) {
        Real_Registers registers = Call_Registers(0x3f);
        registers.ebx = stream->handle;
        registers.ecx = static_cast<uint32_t>(stream->size);
        registers.ds = static_cast<uint16_t>(buffer >> 4);
        registers.edx = buffer & 15;
        bool placed = Note_Fill_Start(stream);
        if (!Dos_Call(registers)) {
            stream->failed = true;
            return false;
        }
        size_t got = registers.eax & 0xffff;
        if (placed) Note_Fill(stream, got);
        if (got == 0) stream->ended = true;
        stream->next = 0;
        stream->last = Fold_Input(stream->buffer, got, stream->cut);
        if (stream->cut) stream->ended = true;
        if (stream->last != 0) return true;
    }
    return false;
}

// One DOS write of Length bytes at linear address Linear (below 1 MiB);
// false, with the error flag set, when it fails or falls short.
bool Write_Block(FILE* stream, uint32_t linear, size_t length) {
    Real_Registers registers = Call_Registers(0x40);
    registers.ebx = stream->handle;
    registers.ecx = static_cast<uint32_t>(length);
    registers.ds = static_cast<uint16_t>(linear >> 4);
    registers.edx = linear & 15;
    if (Dos_Call(registers) && (registers.eax & 0xffff) == length) return true;
    stream->failed = true;
    return false;
}

// Whether Length bytes of Text hold no line feed and lie below 1 MiB, as
// the program's own texts do (the prompt): DOS then takes them from where
// they are, without a copy.
bool Writable_As_It_Is(const char* text, size_t length) {
    uint32_t linear = To_Linear(text);
    if (length > Transfer_Size() || linear >= 0x100000 - length) return false;
    for (const char* end = text + length; text != end; ++text)
        if (*text == '\n') return false;
    return true;
}

// Writes Length bytes of Text to Stream in text mode; the number of bytes
// of Text that reached DOS.  A short or failed write sets the error flag.
size_t Write_Text(FILE* stream, const char* text, size_t length) {
    if (Writable_As_It_Is(text, length))
        return Write_Block(stream, To_Linear(text), length) ? length : 0;
    size_t used = 0;
    while (used < length) {
        size_t produced;
        size_t consumed = Expand_Output(text + used, length - used, Transfer_Buffer(),
                                        Transfer_Size(), produced);
        if (!Write_Block(stream, To_Linear(Transfer_Buffer()), produced)) break;
        used += consumed;
    }
    return used;
}

// IOCTL "get device information": bit 7 of DX is set for a device.
bool Is_Device(uint16_t handle) {
    Real_Registers registers = Call_Registers(0x44);
    registers.ebx = handle;
    return !Dos_Call(registers) || (registers.edx & 0x80) != 0;
}

// The buffer holds folded bytes (no carriage return, nothing from a Ctrl-Z
// on), so the raw bytes of the last fill are read again and walked with
// the folding rule: Raw becomes the count of them that gave the first
// Taken characters of the buffer.
bool Raw_Taken(FILE* stream, size_t taken, uint32_t& raw) {
    uint32_t at;
    if (!Seek(stream->handle, 0, stream->fill_start, at)) return false;
    Real_Registers registers = Call_Registers(0x3f);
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

FILE tern_stdin = {0, false, false, false, input_buffer, sizeof input_buffer, 0, 0, false, 0, 0, 0};
FILE tern_stdout = {1, false, false, false, nullptr, 0, 0, 0, false, 0, 0, 0};
FILE tern_stderr = {2, false, false, false, nullptr, 0, 0, 0, false, 0, 0, 0};

const char* __fpeekbuf(FILE* stream, size_t* length) {
    if (stream->next == stream->last && !Fill(stream)) {
        *length = 0;
        return nullptr;
    }
    *length = stream->last - stream->next;
    return stream->buffer + stream->next;
}

void __fskipbuf(FILE* stream, size_t count) { stream->next += count; }

int ferror(FILE* stream) { return stream->failed ? 1 : 0; }

size_t fwrite(const void* data, size_t size, size_t count, FILE* stream) {
    if (size == 0 || count == 0) return 0;
    return Write_Text(stream, static_cast<const char*>(data), size * count) / size;
}

int fputc(int item, FILE* stream) {
    char byte = static_cast<char>(item);
    return Write_Text(stream, &byte, 1) == 1 ? static_cast<unsigned char>(byte) : EOF;
}

int fputs(const char* text, FILE* stream) {
    size_t length = strlen(text);
    return Write_Text(stream, text, length) == length ? 0 : EOF;
}

int setvbuf(FILE*, char*, int mode, size_t) {
    return mode == _IOFBF || mode == _IOLBF || mode == _IONBF ? 0 : 1;
}

// Another program may move the file before the next fill, so its position
// is asked of DOS again then, whatever happens here; and the end of input
// that a fill met holds no longer: a Ctrl-Z that the stream only read
// ahead may lie in bytes that the next program reads, and a file may grow.
// Where the fill met a Ctrl-Z, the raw bytes from it on were read but never
// handed out, so the file is set back even when all the buffer was taken.
int fflush(FILE* stream) {
    if (stream->buffer == nullptr) return 0;
    stream->ended = false;
    bool placed = stream->placed, cut = stream->cut;
    stream->placed = stream->cut = false;
    if (!placed) return 0;
    size_t taken = stream->next;
    if ((taken == stream->last && !cut) || Is_Device(stream->handle)) return 0;
    uint32_t raw, at;
    if (!Raw_Taken(stream, taken, raw) || !Seek(stream->handle, 0, stream->fill_start + raw, at)) {
        Seek(stream->handle, 0, stream->position, at);
        return EOF;
    }
    stream->next = stream->last = 0;
    return 0;
}
