// Stream calls on msvcrt.dll.  Its streams stay in text mode, so every
// character comes out of the C library's buffer already folded (CR LF to
// LF, the end at Ctrl-Z).
#include "stream_io.hpp"

#include "msvcrt_input.hpp"
#include "stream_io_bytewise.hpp"

namespace {

// What _getc_nolock does, with word to the sharing of standard input
// before each refill, so that it knows where in the file a buffer began.
int Get(FILE* stream) {
    if (stream->_cnt > 0) {
        --stream->_cnt;
        return static_cast<unsigned char>(*stream->_ptr++);
    }
    Note_Refill(stream);
    return _filbuf(stream);
}

}  // namespace

int Next_Char(FILE* stream) { return Get(stream); }

int Push_Back(int item, FILE* stream) { return ungetc(item, stream); }

size_t Read_Piece(FILE* stream, char* buffer, size_t room, int& stop) {
    return Read_Piece_Bytewise<Get>(stream, buffer, room, stop);
}

size_t Write_Text(FILE* stream, int, bool, const char* text, size_t length) {
    return fwrite(text, 1, length, stream);
}
