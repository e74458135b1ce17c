// The standard streams.  Input is read in blocks through the transfer
// buffer into the stream's own buffer and folded there; output is expanded
// into the transfer buffer and written at once, so it is never buffered.
#include <stdio.h>
#include <string.h>

#include "dos.hpp"
#include "layout.hpp"
#include "stream.hpp"
#include "text_mode.hpp"

namespace {

// As large as the transfer buffer, so that each read fills it.
char input_buffer[Transfer_Block_Size];

// Refills Stream's buffer; false at the end of input or when DOS fails.
bool Fill(FILE* stream) {
    // A read can fold to nothing, so an empty result is not taken as the end: reading goes on
    // until a character is kept or ended or failed is set.
    while (!stream->ended && !stream->failed) {
        // The smaller size keeps both the DOS read and the copy after it within their buffers.
        size_t size = stream->size < Transfer_Size() ? stream->size : Transfer_Size();
        Real_Registers registers = Dos_Registers(0x3f);
        registers.ebx = stream->handle;
        registers.ecx = static_cast<uint32_t>(size);
        registers.ds = Transfer_Segment();
        // This comes before the read, which moves the file. When DOS cannot tell the position the
        // read still goes on, but placed stays false and fflush then leaves the stream alone.
        bool placed = Note_Fill_Start(stream);
        if (!Dos_Call(registers)) {
            stream->failed = true;
            return false;
        }
        size_t got = registers.eax & 0xffff;
        if (placed) Note_Fill(stream, got);
        if (got == 0) stream->ended = true;
        memcpy(stream->buffer, Transfer_Buffer(), got);
        stream->next = 0;
        stream->last = Fold_Input(stream->buffer, got, stream->ended);
        if (stream->last != 0) return true;
    }
    return false;
}

}  // namespace

FILE tern_stdin = {0, false, false, EOF, input_buffer, sizeof input_buffer, 0, 0, false, 0, 0, 0};
FILE tern_stdout = {1, false, false, EOF, nullptr, 0, 0, 0, false, 0, 0, 0};
FILE tern_stderr = {2, false, false, EOF, nullptr, 0, 0, 0, false, 0, 0, 0};

int fgetc(FILE* stream) {
    if (stream->pushed != EOF) {
        int item = stream->pushed;
        stream->pushed = EOF;
        return item;
    }
    if (stream->next == stream->last && !Fill(stream)) return EOF;
    // The cast keeps a byte of 0xFF as 255, distinct from EOF.
    return static_cast<unsigned char>(stream->buffer[stream->next++]);
}

int getc(FILE* stream) { return fgetc(stream); }

int ungetc(int item, FILE* stream) {
    // There is room for one character, so a second push before a read fails. The buffer is
    // untouched, and fgetc hands the character out first, even after the end of input.
    if (item == EOF || stream->pushed != EOF) return EOF;
    stream->pushed = static_cast<unsigned char>(item);
    return stream->pushed;
}

int ferror(FILE* stream) { return stream->failed ? 1 : 0; }

size_t Write_Text(FILE* stream, const char* text, size_t length) {
    size_t used = 0;
    while (used < length) {
        size_t produced;
        // Expansion can make the text grow, so consumed counts bytes of Text and produced the
        // bytes for DOS.
        size_t consumed = Expand_Output(text + used, length - used, Transfer_Buffer(),
                                        Transfer_Size(), produced);
        Real_Registers registers = Dos_Registers(0x40);
        registers.ebx = stream->handle;
        registers.ecx = static_cast<uint32_t>(produced);
        registers.ds = Transfer_Segment();
        // DOS reports a full disk as a success with a smaller count in AX, so both are checked. No
        // part of a block cut short is added to used.
        if (!Dos_Call(registers) || (registers.eax & 0xffff) != produced) {
            stream->failed = true;
            break;
        }
        used += consumed;
    }
    return used;
}

size_t fwrite(const void* data, size_t size, size_t count, FILE* stream) {
    if (size == 0 || count == 0) return 0;
    // Only whole items count: 10 bytes written of 4-byte items give 2.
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

// Checks the mode but changes nothing, whatever buffer is offered.
int setvbuf(FILE*, char*, int mode, size_t) {
    return mode == _IOFBF || mode == _IOLBF || mode == _IONBF ? 0 : 1;
}
