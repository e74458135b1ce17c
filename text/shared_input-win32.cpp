// Standard input shared with the commands, on msvcrt.dll.
//
// msvcrt's own text-mode read cannot be shared: it reads a disk file in
// blocks and keeps no trace of which bytes gave which character, and once
// it meets a Ctrl-Z it marks the descriptor at its end for good, whatever
// a command reads after it.  So a disk file or a pipe is read here, with
// the system's calls, into the stream's buffer, folded as text mode folds
// it (a CR LF pair gives LF; the characters end at a Ctrl-Z, which is not
// taken).  The raw bytes stay beside the buffer, so that the count of
// characters the reader has taken gives the exact count of bytes behind
// them, and before a command the input is left just after them.
//
// - A disk file: blocks of 64 KiB; before a command the file is set to the
//   first byte not taken.
// - A pipe: looked into without consuming (PeekNamedPipe copies what it
//   holds), and consumed only as far as the reader has used it: when the
//   buffer is used up and before a command.  An empty pipe is waited on
//   with a read of no bytes, which takes nothing; where that does not wait,
//   with a one-byte read.  A pipe that refuses the look (a socket, or a
//   host pipe under wine) is read a byte per read.
// - The console gives a line per read and is left to msvcrt.
//
// The end of the shell's input (end of file, a Ctrl-Z it reads, a pipe
// whose writer is gone) holds until the next command: after a command the
// input is read again from wherever the command left it.
#include "shared_input.hpp"

#include <io.h>
#include <string.h>
#include <windows.h>

#include "msvcrt_input.hpp"

namespace {

enum class Kind { Disk, Pipe, Other };

const DWORD Block_Size = 64 * 1024;
const char Ctrl_Z = '\x1a';

// What lies behind the stream's buffer.  Raw holds Length bytes read or
// looked at; the characters in the buffer came from the first Used of
// them.  A pipe has given up its first Consumed bytes of Raw already; a
// disk file's Raw began at offset Start, valid while Known.
struct Shared {
    FILE* stream = nullptr;
    HANDLE handle = INVALID_HANDLE_VALUE;
    Kind kind = Kind::Other;
    bool peek = true;     // the pipe lets itself be looked into
    bool ended = false;   // the shell's input ended, until the next command
    bool ctrl_z = false;  // the characters of the buffer end at a Ctrl-Z
    bool known = false;
    LONGLONG start = 0, pointer = 0;  // pointer: where the file stands
    DWORD length = 0, used = 0, consumed = 0;
};

// Raw has room for a block and the partner of a CR that ends it; the
// characters folded from it never outnumber its bytes.
Shared shared;
char raw[Block_Size + 1];
char block[sizeof raw];

// Folds Raw as text mode does into Out and answers the count of characters;
// Used becomes the count of raw bytes behind them.  A CR that ends Raw
// waits for the next block, where its partner may be, unless it is alone.
size_t Fold(DWORD length, char* out) {
    const char* end = raw + length;
    const char* z = static_cast<const char*>(memchr(raw, Ctrl_Z, length));
    const char* limit = z == nullptr ? end : z;
    const char* from = raw;
    char* to = out;
    while (from < limit) {
        size_t left = static_cast<size_t>(limit - from);
        const char* cr = static_cast<const char*>(memchr(from, '\r', left));
        const char* stop = cr == nullptr ? limit : cr;
        memcpy(to, from, static_cast<size_t>(stop - from));
        to += stop - from;
        from = stop;
        if (cr == nullptr || (cr + 1 == end && length > 1)) break;
        bool pair = cr + 1 < end && cr[1] == '\n';
        *to++ = pair ? '\n' : '\r';
        from += pair ? 2 : 1;
    }
    shared.used = static_cast<DWORD>(from - raw);
    shared.ctrl_z = from == z;
    return static_cast<size_t>(to - out);
}

// The raw bytes behind the first Taken characters of the buffer.
DWORD Raw_Bytes(size_t taken, size_t characters) {
    if (taken == characters) return shared.used;
    DWORD at = 0;
    for (size_t count = 0; count < taken; ++count)
        at += raw[at] == '\r' && at + 1 < shared.length && raw[at + 1] == '\n' ? 2 : 1;
    return at;
}

bool Move_To(LONGLONG position) {
    LARGE_INTEGER target;
    target.QuadPart = position;
    if (!SetFilePointerEx(shared.handle, target, nullptr, FILE_BEGIN)) return false;
    shared.pointer = position;
    return true;
}

// Reads Size bytes or fewer into Into; false on a failed read.  A pipe
// whose writer is gone reads as its end.
bool Read(char* into, DWORD size, DWORD& got) {
    got = 0;
    if (ReadFile(shared.handle, into, size, &got, nullptr)) return true;
    DWORD error = GetLastError();
    return error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF;
}

// The next block of the file, from just after the bytes already used.
bool Read_Disk() {
    if (!shared.known) {
        LARGE_INTEGER zero, now;
        zero.QuadPart = 0;
        if (!SetFilePointerEx(shared.handle, zero, &now, FILE_CURRENT)) return false;
        shared.start = shared.pointer = now.QuadPart;
        shared.known = true;
    } else if (shared.pointer != shared.start && !Move_To(shared.start)) {
        return false;
    }
    DWORD got, more = 0;
    if (!Read(raw, Block_Size, got)) return false;
    if (got == 1 && raw[0] == '\r' && !Read(raw + 1, 1, more)) return false;
    shared.length = got + more;
    shared.pointer = shared.start + shared.length;
    return true;
}

// Copies what the pipe holds, up to Size bytes, without taking it: 0 when
// it is empty or cannot be looked into.
DWORD Peek(char* into, DWORD size) {
    DWORD got = 0;
    if (!shared.peek) return 0;
    if (PeekNamedPipe(shared.handle, into, size, &got, nullptr, nullptr)) return got;
    if (GetLastError() != ERROR_BROKEN_PIPE) shared.peek = false;
    return 0;
}

// Takes from the pipe the bytes of Raw up to Count that it still holds.
bool Consume(DWORD count) {
    while (shared.consumed < count) {
        DWORD got;
        if (!Read(raw + shared.consumed, count - shared.consumed, got) || got == 0) return false;
        shared.consumed += got;
    }
    return true;
}

// Takes one byte of the pipe into Raw at its end, waiting for it.
bool Read_One() {
    DWORD got;
    if (!Read(raw + shared.length, 1, got)) return false;
    shared.length += got;
    shared.consumed += got;
    return true;
}

// Waits, taking nothing, until the pipe holds more than Held bytes beyond
// those taken: a read of no bytes returns when data comes.  False when it
// did not wait so: the writer is gone, or the read returned at once.
bool Waited(DWORD held) {
    DWORD got, holds = 0;
    if (!ReadFile(shared.handle, raw, 0, &got, nullptr)) return false;
    if (!PeekNamedPipe(shared.handle, nullptr, 0, nullptr, &holds, nullptr)) return false;
    return shared.consumed + holds > held;
}

// The bytes that a pipe which cannot be looked into, or cannot be waited on
// without taking, gives a read at a time.  A CR whose partner is still to
// come is taken, with the byte after it: both belong to the line being read.
bool Read_Bytes() {
    if (shared.length == 0) {
        if (!Read_One()) return false;
        if (shared.length == 1) shared.length += Peek(raw + 1, Block_Size - 1);
    }
    DWORD length = shared.length;
    if (length == 0 || raw[length - 1] != '\r' || (length > 1 && length > shared.consumed))
        return true;
    if (!Consume(length)) return false;
    shared.length += Peek(raw + length, 1);
    return shared.length > length || Read_One();
}

// Looks at what the pipe holds after the bytes already taken from it.  An
// empty pipe, or a lone CR whose partner decides what it is, is waited on.
bool Read_Pipe() {
    for (;;) {
        shared.length = shared.consumed;
        shared.length += Peek(raw + shared.length, Block_Size - shared.length);
        if (shared.length > 1 || (shared.length == 1 && raw[0] != '\r')) return true;
        if (!shared.peek || !Waited(shared.length)) return Read_Bytes();
    }
}

// Passes over the first Bytes of Raw, which the reader has used, so that
// the next block begins right after them.  A pipe gives them up; bytes it
// gave up beyond them (only ever a Ctrl-Z that ended the shell's input)
// stay at the head of Raw, the shell's still.
bool Pass(DWORD bytes) {
    if (shared.kind == Kind::Disk) {
        shared.start += bytes;
        shared.length = 0;
    } else {
        if (!Consume(bytes)) return false;
        shared.length = shared.consumed -= bytes;
        memmove(raw, raw + bytes, shared.length);
    }
    shared.used = 0;
    return true;
}

void Empty_Buffer(FILE* stream) {
    stream->_ptr = stream->_base;
    stream->_cnt = 0;
}

}  // namespace

FILE* Share_Input(FILE* stream, int descriptor) {
    shared.stream = stream;
    shared.handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    DWORD type = shared.handle == INVALID_HANDLE_VALUE ? FILE_TYPE_UNKNOWN : GetFileType(shared.handle);
    if (type == FILE_TYPE_DISK) shared.kind = Kind::Disk;
    if (type == FILE_TYPE_PIPE) shared.kind = Kind::Pipe;
    if (shared.kind != Kind::Other) {
        setvbuf(stream, block, _IOFBF, Block_Size);
        Empty_Buffer(stream);
    }
    return stream;
}

Refill Refill_Shared(FILE* stream) {
    if (stream != shared.stream || shared.kind == Kind::Other) return Refill::Not_Shared;
    if (shared.ended) return Refill::Ended;
    bool ctrl_z = shared.ctrl_z;
    shared.ctrl_z = false;
    bool read = Pass(shared.used) && !ctrl_z &&
                (shared.kind == Kind::Pipe ? Read_Pipe() : Read_Disk());
    Empty_Buffer(stream);
    if (!read && !ctrl_z) {
        stream->_flag |= _IOERR;
        return Refill::Ended;
    }
    size_t characters = read ? Fold(shared.length, stream->_base) : 0;
    if (characters == 0) {
        shared.ended = true;
        return Refill::Ended;
    }
    stream->_ptr = stream->_base;
    stream->_cnt = static_cast<int>(characters);
    return Refill::Filled;
}

void Hand_Over_Input(FILE* stream) {
    if (stream == nullptr || stream != shared.stream || shared.kind == Kind::Other) return;
    size_t taken = static_cast<size_t>(stream->_ptr - stream->_base);
    size_t characters = taken + static_cast<size_t>(stream->_cnt > 0 ? stream->_cnt : 0);
    DWORD bytes = Raw_Bytes(taken, characters);
    if (shared.kind == Kind::Disk && shared.known && !Move_To(shared.start + bytes)) return;
    if (!Pass(bytes)) return;
    shared.known = shared.ended = shared.ctrl_z = false;
    Empty_Buffer(stream);
}

// Nothing is moved before a prompt yet: the input lags behind by what the
// stream holds until the next command or the end.
void Catch_Up_Input(FILE*) {}

// A file on Windows can always be set back.
bool Can_Give_Back_Input(FILE* stream) { return stream != nullptr && stream == shared.stream; }
