// Standard input shared with the commands, on msvcrt.dll.
//
// msvcrt's own text-mode read cannot be shared: it reads a disk file in
// blocks and keeps no trace of which bytes gave which character, and once
// it meets a Ctrl-Z it marks the descriptor at its end for good, whatever
// a command reads after it.  So a disk file or a pipe is read here, with
// the system's calls, into the stream's buffer, folded as text mode folds
// it (a CR LF pair gives LF; the characters end at a Ctrl-Z, which is not
// taken).  The raw bytes stay beside the buffer, so that the count of
// characters the reader has taken gives the exact count of bytes used, and
// at a hand-over the input is left just after them.
//
// - A disk file: blocks of 64 KiB read; at a hand-over the file is set to
//   the first byte not used, which gives back the rest.
// - A pipe that lets itself be peeked into (PeekNamedPipe copies what it
//   holds, one message at a time from a message-mode pipe): peeked, and
//   consumed only as far as the reader has used it, when the buffer is
//   used up and at a hand-over (bytes that end no line at once: the reader
//   takes them all); what it still holds needs no giving back.
//   An empty pipe is waited on with a read of no bytes, which consumes
//   nothing (where that returns at once all the same, with a read of one
//   byte).  A read that stops inside a message consumes that part of it
//   and leaves the rest (ERROR_MORE_DATA); a pipe that a command left in
//   no-wait mode is set to wait again.
// - A pipe that refuses the peek (a socket; under wine a host pipe): a
//   byte per read, each consumed.  What the reader has not used of them
//   (after a line, only ever the Ctrl-Z that ended its input; inside one,
//   a CR that waits for its partner too) cannot be given back: the
//   hand-over drops it, and a command reads on from the byte after it.
// - The console gives a line per read and is left to msvcrt.
//
// The end of the shell's input (end of file, a Ctrl-Z it reads, a pipe
// whose writer is gone) holds until the next hand-over: after a command the
// input is read again from wherever the command left it.
#include "shared_input.hpp"

#include <io.h>
#include <string.h>
#include <windows.h>

#include "shared_refill.hpp"

namespace {

enum class Kind { Disk, Pipe, Unpeekable_Pipe, Other };

const DWORD Block_Size = 64 * 1024;
const char Ctrl_Z = '\x1a';
const LONGLONG Unknown_Offset = -1;

// What lies behind the stream's buffer.  Raw holds Length bytes, read or
// peeked; the characters in the buffer came from the first Used of them.
// A pipe has consumed the first Consumed bytes of Raw (it still holds the
// rest); a disk file's Raw began at offset Start, unknown until the first
// read after a hand-over.
struct Shared {
    FILE* stream = nullptr;
    HANDLE handle = INVALID_HANDLE_VALUE;
    Kind kind = Kind::Other;
    bool ended = false;        // the shell's input ended, until the next hand-over
    bool ctrl_z_ends = false;  // the characters of the buffer end at a Ctrl-Z
    LONGLONG start = Unknown_Offset, position = 0;  // position: where the file stands
    DWORD length = 0, used = 0, consumed = 0;
};

// Raw has room for a block and the partner of a CR that is all of it; the
// characters folded from it never outnumber its bytes.
Shared shared;
char raw[Block_Size + 1];
char block[sizeof raw];

// The rule for a CR, in one place.  Text mode folds a CR by the byte after
// it, its partner: CR LF gives LF, a CR before anything else stays.  So the
// CR that ends the bytes at hand waits: it is not folded, and begins the
// next block, where its partner is.  Only a block that is that CR alone is
// given its partner first (Add_Partner); when the input holds none, the CR
// stays.  Foldable answers how many of the Length bytes of Raw fold now.
bool Needs_Partner(DWORD length) { return length == 1 && raw[0] == '\r'; }

DWORD Foldable(DWORD length) { return length > 1 && raw[length - 1] == '\r' ? length - 1 : length; }

// Folds the first Count bytes of Raw as text mode does into Out and answers
// the count of characters; Used becomes the count of bytes behind them.
size_t Fold(DWORD count, char* out) {
    const char* z = static_cast<const char*>(memchr(raw, Ctrl_Z, count));
    const char* limit = z == nullptr ? raw + count : z;
    const char* from = raw;
    char* to = out;
    while (from < limit) {
        size_t left = static_cast<size_t>(limit - from);
        const char* cr = static_cast<const char*>(memchr(from, '\r', left));
        const char* stop = cr == nullptr ? limit : cr;
        memcpy(to, from, static_cast<size_t>(stop - from));
        to += stop - from;
        from = stop;
        if (cr == nullptr) break;
        bool pair = cr + 1 < raw + shared.length && cr[1] == '\n';
        *to++ = pair ? '\n' : '\r';
        from += pair ? 2 : 1;
    }
    shared.used = static_cast<DWORD>(from - raw);
    shared.ctrl_z_ends = from == z;
    return static_cast<size_t>(to - out);
}

// The bytes of Raw behind the first Taken of the buffer's Characters.
DWORD Bytes_Used(size_t taken, size_t characters) {
    if (taken == characters) return shared.used;
    DWORD at = 0;
    for (size_t count = 0; count < taken; ++count)
        at += raw[at] == '\r' && at + 1 < shared.length && raw[at + 1] == '\n' ? 2 : 1;
    return at;
}

// Sets a pipe that a command left in no-wait mode to wait again, keeping
// its read mode.  False when it was not in no-wait mode.
bool Set_Waiting() {
    DWORD state = 0;
    if (!GetNamedPipeHandleState(shared.handle, &state, nullptr, nullptr, nullptr, nullptr, 0))
        return false;
    if ((state & PIPE_NOWAIT) == 0) return false;
    DWORD mode = (state & PIPE_READMODE_MESSAGE) | PIPE_WAIT;
    return SetNamedPipeHandleState(shared.handle, &mode, nullptr, nullptr);
}

// Reads Size bytes or fewer into Into; false on a failed read.  A pipe
// whose writer is gone reads as its end; a read that stops inside a
// message is a read like any other; a pipe in no-wait mode is set to wait
// and read again.
bool Read(char* into, DWORD size, DWORD& got) {
    for (;;) {
        got = 0;
        if (ReadFile(shared.handle, into, size, &got, nullptr)) return true;
        DWORD error = GetLastError();
        if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF || error == ERROR_MORE_DATA)
            return true;
        if (error != ERROR_NO_DATA || !Set_Waiting()) return false;
    }
}

bool Move_To(LONGLONG position) {
    LARGE_INTEGER target;
    target.QuadPart = position;
    if (!SetFilePointerEx(shared.handle, target, nullptr, FILE_BEGIN)) return false;
    shared.position = position;
    return true;
}

// The next block of the file, from Start, where the bytes used end.
bool Read_Block() {
    if (shared.start == Unknown_Offset) {
        LARGE_INTEGER zero, now;
        zero.QuadPart = 0;
        if (!SetFilePointerEx(shared.handle, zero, &now, FILE_CURRENT)) return false;
        shared.start = shared.position = now.QuadPart;
    } else if (shared.position != shared.start && !Move_To(shared.start)) {
        return false;
    }
    DWORD got;
    if (!Read(raw, Block_Size, got)) return false;
    shared.length = got;
    shared.position = shared.start + got;
    return true;
}

// Copies up to Size bytes that the pipe holds after those it consumed
// into Raw after them, without consuming them: Got is 0 when it holds none.
bool Peek(DWORD size, DWORD& got) {
    got = 0;
    if (PeekNamedPipe(shared.handle, raw + shared.consumed, size, &got, nullptr, nullptr))
        return true;
    return GetLastError() == ERROR_BROKEN_PIPE;
}

// Consumes the bytes of Raw up to Count that the pipe still holds.
bool Consume(DWORD count) {
    while (shared.consumed < count) {
        DWORD got;
        if (!Read(raw + shared.consumed, count - shared.consumed, got)) return false;
        if (got == 0) return false;
        shared.consumed += got;
    }
    return true;
}

// Peeks up to Size bytes after those consumed, waiting while the pipe holds
// none: a read of no bytes returns when data comes or the writer is gone.
// Where it returns at once all the same, a read of one byte waits, and
// consumes that byte.  Length ends after what Raw then holds.
bool Peek_Waiting(DWORD size) {
    DWORD got;
    if (!Peek(size, got)) return false;
    if (got == 0) {
        DWORD none;
        if (!Read(raw + shared.consumed, 0, none)) return false;
        if (!Peek(size, got)) return false;
    }
    if (got == 0) {
        if (!Read(raw + shared.consumed, 1, got)) return false;
        shared.consumed += got;
        got = 0;
    }
    shared.length = shared.consumed + got;
    return true;
}

// Bytes peeked from a pipe that end no line and hold no Ctrl-Z are all
// the reader's: it takes every character of them before the next hand-over,
// which comes only after a line.  So they are consumed at once, and the
// writer fills the pipe again while the reader works through them, instead
// of the next peek finding it empty and waiting.  A CR that ends them
// (after other bytes) waits for its partner, and so stays in the pipe.
bool Consume_Inside_Line() {
    DWORD count = Foldable(shared.length);
    if (memchr(raw, '\n', count) != nullptr || memchr(raw, Ctrl_Z, count) != nullptr) return true;
    return Consume(count);
}

// Fills Raw after the bytes that a pipe kept, which come first: after
// them nothing more is read.
bool Fill() {
    DWORD got;
    switch (shared.kind) {
        case Kind::Disk:
            return Read_Block();
        case Kind::Pipe:
            if (shared.consumed > 0) return true;
            return Peek_Waiting(Block_Size) && Consume_Inside_Line();
        case Kind::Unpeekable_Pipe:
            if (shared.consumed > 0) return true;
            if (!Read(raw, 1, got)) return false;
            shared.length = shared.consumed = got;
            return true;
        case Kind::Other:
            break;
    }
    return false;
}

// Gives the CR that is all of Raw its partner, the next byte of the input,
// if there is one.  From a pipe that can be peeked into the CR is consumed
// first: it belongs to the line being read whatever its partner is, and an
// empty pipe can be waited on without consuming the partner.  A file or a
// pipe that refuses the peek reads the partner.
bool Add_Partner() {
    if (shared.kind == Kind::Pipe) {
        if (!Consume(1)) return false;
        return Peek_Waiting(1);
    }
    DWORD got;
    if (!Read(raw + 1, 1, got)) return false;
    shared.length += got;
    if (shared.kind == Kind::Disk) {
        shared.position += got;
    } else {
        shared.consumed += got;
    }
    return true;
}

// Steps past the first Bytes of Raw, which the reader has used: a disk
// file's next block begins after them; a pipe consumes them, and the bytes
// it kept beyond them move to the head of Raw.  What it only peeked is
// peeked again.
bool Step_Past(DWORD bytes) {
    if (shared.kind == Kind::Disk) {
        shared.start += bytes;
        shared.length = 0;
    } else {
        if (!Consume(bytes)) return false;
        shared.consumed -= bytes;
        shared.length = shared.consumed;
        memmove(raw, raw + bytes, shared.length);
    }
    shared.used = 0;
    return true;
}

void Empty_Buffer(FILE* stream) {
    stream->_ptr = stream->_base;
    stream->_cnt = 0;
}

Refill Failed(FILE* stream) {
    stream->_flag |= _IOERR;
    return Refill::Ended;
}

// A pipe that can be peeked into answers a peek of nothing, or says that
// its writer is gone.
bool Can_Peek(HANDLE handle) {
    DWORD held = 0;
    if (PeekNamedPipe(handle, nullptr, 0, nullptr, &held, nullptr)) return true;
    return GetLastError() == ERROR_BROKEN_PIPE;
}

}  // namespace

FILE* Share_Input(FILE* stream, int descriptor) {
    shared.stream = stream;
    shared.handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    DWORD type =
        shared.handle == INVALID_HANDLE_VALUE ? FILE_TYPE_UNKNOWN : GetFileType(shared.handle);
    switch (type) {
        case FILE_TYPE_DISK:
            shared.kind = Kind::Disk;
            break;
        case FILE_TYPE_PIPE:
            shared.kind = Can_Peek(shared.handle) ? Kind::Pipe : Kind::Unpeekable_Pipe;
            break;
        default:
            shared.kind = Kind::Other;
            return stream;
    }
    setvbuf(stream, block, _IOFBF, Block_Size);
    Empty_Buffer(stream);
    return stream;
}

// The bytes used go first; characters that ended at a Ctrl-Z end the
// shell's input once they are used.
Refill Refill_Shared(FILE* stream) {
    if (stream != shared.stream || shared.kind == Kind::Other) return Refill::Not_Shared;
    if (shared.ended) return Refill::Ended;
    Empty_Buffer(stream);
    if (!Step_Past(shared.used)) return Failed(stream);
    if (shared.ctrl_z_ends) {
        shared.ctrl_z_ends = false;
        shared.ended = true;
        return Refill::Ended;
    }
    if (!Fill()) return Failed(stream);
    if (Needs_Partner(shared.length) && !Add_Partner()) return Failed(stream);
    size_t characters = Fold(Foldable(shared.length), stream->_base);
    if (characters == 0) {
        shared.ended = true;
        return Refill::Ended;
    }
    stream->_cnt = static_cast<int>(characters);
    return Refill::Filled;
}

// The bytes that a pipe kept beyond those used cannot be given back: they
// are dropped, and the input goes on after them.
void Hand_Over_Input(FILE* stream) {
    if (stream == nullptr || stream != shared.stream || shared.kind == Kind::Other) return;
    size_t taken = static_cast<size_t>(stream->_ptr - stream->_base);
    size_t characters = taken + static_cast<size_t>(stream->_cnt > 0 ? stream->_cnt : 0);
    DWORD bytes = Bytes_Used(taken, characters);
    bool file_read = shared.kind == Kind::Disk && shared.start != Unknown_Offset;
    if (file_read && !Move_To(shared.start + bytes)) return;
    if (!Step_Past(bytes)) return;
    shared.length = shared.consumed = 0;
    shared.start = Unknown_Offset;
    shared.ended = shared.ctrl_z_ends = false;
    Empty_Buffer(stream);
}

// Nothing is moved before a prompt yet: the input lags behind by what the
// stream holds until the next command or the end.
void Catch_Up_Input(FILE*) {}

// A file on Windows can always be set back.
bool Can_Give_Back_Input(FILE* stream) { return stream != nullptr && stream == shared.stream; }
