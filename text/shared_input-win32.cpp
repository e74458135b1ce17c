// Standard input shared with the commands, on msvcrt.dll.
//
// - A disk file: read in blocks.  Text mode folds CR LF into LF and ends
//   at Ctrl-Z, so the count of bytes in the buffer says nothing about the
//   file (msvcrt's ftell counts each line feed of the buffer as two bytes,
//   wrong for a file with bare LF line ends).  So the file position is
//   noted before every refill; before a command the raw bytes from there
//   are read again and walked with the same rule (a CR LF pair gives one
//   character, every other byte one) over as many characters as the
//   reader has taken, which gives the exact byte to set the file back to.
// - A pipe: unbuffered.  msvcrt then reads one byte per call; a CR makes
//   it look at the byte after, which still belongs to the same line.
// - The console gives a line per read, and is left as it is.
#include "shared_input.hpp"

#include <io.h>
#include <windows.h>

#include "msvcrt_input.hpp"

namespace {

enum class Kind { Disk, Pipe, Other };

const DWORD Block_Size = 64 * 1024;

struct Shared {
    FILE* stream = nullptr;
    HANDLE handle = INVALID_HANDLE_VALUE;
    Kind kind = Kind::Other;
    bool noted = false;   // fill_start holds where the buffer began
    LONGLONG fill_start = 0;
};

Shared shared;
char block[Block_Size];
char raw[Block_Size + 1];

bool Position(LONGLONG& position) {
    LARGE_INTEGER zero, now;
    zero.QuadPart = 0;
    if (!SetFilePointerEx(shared.handle, zero, &now, FILE_CURRENT)) return false;
    position = now.QuadPart;
    return true;
}

bool Move_To(LONGLONG position) {
    LARGE_INTEGER target;
    target.QuadPart = position;
    return SetFilePointerEx(shared.handle, target, nullptr, FILE_BEGIN) != 0;
}

// The bytes of the file that gave the first Taken characters of the buffer,
// read again from where the buffer began, up to End.  False when the file
// cannot be read again (it is left where it was then).
bool Raw_Length(LONGLONG end, size_t taken, LONGLONG& length) {
    LONGLONG span = end - shared.fill_start;
    if (span < 0 || span > static_cast<LONGLONG>(sizeof raw) || !Move_To(shared.fill_start))
        return false;
    DWORD got = 0;
    if (!ReadFile(shared.handle, raw, static_cast<DWORD>(span), &got, nullptr) || got != span) {
        Move_To(end);
        return false;
    }
    size_t at = 0;
    for (size_t characters = 0; characters < taken && at < got; ++characters)
        at += raw[at] == '\r' && at + 1 < got && raw[at + 1] == '\n' ? 2 : 1;
    length = static_cast<LONGLONG>(at);
    return true;
}

}  // namespace

FILE* Share_Input(FILE* stream, int descriptor) {
    shared.stream = stream;
    shared.handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    DWORD type = shared.handle == INVALID_HANDLE_VALUE ? FILE_TYPE_UNKNOWN : GetFileType(shared.handle);
    if (type == FILE_TYPE_DISK) {
        shared.kind = Kind::Disk;
        setvbuf(stream, block, _IOFBF, Block_Size);
    } else if (type == FILE_TYPE_PIPE) {
        shared.kind = Kind::Pipe;
        setvbuf(stream, nullptr, _IONBF, 0);
    }
    return stream;
}

void Note_Refill(FILE* stream) {
    if (stream != shared.stream || shared.kind != Kind::Disk) return;
    shared.noted = Position(shared.fill_start);
}

void Hand_Over_Input(FILE* stream) {
    if (stream == nullptr || stream != shared.stream || shared.kind != Kind::Disk) return;
    if (!shared.noted || stream->_cnt <= 0 || stream->_base == nullptr) return;
    LONGLONG end, length;
    if (!Position(end)) return;
    if (!Raw_Length(end, static_cast<size_t>(stream->_ptr - stream->_base), length)) return;
    if (!Move_To(shared.fill_start + length)) return;
    stream->_cnt = 0;
    stream->_ptr = stream->_base;
    shared.noted = false;
}
