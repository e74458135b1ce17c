// Stream calls on msvcrt.dll, whose FILE shows its buffer: _cnt characters
// not yet read from _ptr on.  Its streams stay in text mode, so they come
// out of the buffer already folded (CR LF to LF, the end at Ctrl-Z): by
// msvcrt, or for the shared standard input by the sharing, as msvcrt would.
#include "stream_io.hpp"

#include <io.h>
#include <string.h>
#include <windows.h>

#include "shared_refill.hpp"
#include "write_handle-win32.hpp"

// _filbuf refills an empty buffer and hands out its first character, which
// still stands just before _ptr: stepping back makes it unread again.  The
// standard input that is shared with the commands is refilled by the
// sharing itself, which must know the bytes behind each character.
const char* Buffered(FILE* stream, size_t& length) {
    if (stream->_cnt <= 0) {
        Refill refill = Refill_Shared(stream);
        if (refill == Refill::Ended) {
            length = 0;
            return nullptr;
        }
        if (refill == Refill::Not_Shared) {
            if (_filbuf(stream) == EOF) {
                length = 0;
                return nullptr;
            }
            --stream->_ptr;
            ++stream->_cnt;
        }
    }
    length = static_cast<size_t>(stream->_cnt);
    return stream->_ptr;
}

void Take(FILE* stream, size_t count) {
    stream->_ptr += count;
    stream->_cnt -= static_cast<int>(count);
}

// Every read goes through the buffer: the shared input refills it itself,
// folding as msvcrt does.
size_t Straight_Size(FILE*) { return 0; }

bool Read_Straight(FILE*, char*, size_t, size_t&) { return false; }

// A text without a line feed, such as the prompt, is the same in text mode
// and out of it, so on a stream without a buffer it goes straight to the
// handle: msvcrt's text-mode write costs a console check per call.  Text
// with a line feed goes through msvcrt, which writes it as CR LF.
size_t Write_Text(FILE* stream, int descriptor, bool unbuffered, const char* text,
                  size_t length) {
    if (!unbuffered || memchr(text, '\n', length) != nullptr)
        return fwrite(text, 1, length, stream);
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    return Write_To_Handle(handle, text, length);
}
