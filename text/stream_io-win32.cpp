// Stream calls on msvcrt.dll.  Its streams stay in text mode, so every
// character goes through the C library, which folds CR LF and stops at
// Ctrl-Z.
#include "stream_io.hpp"

#include "stream_io_bytewise.hpp"

namespace {

int Get(FILE* stream) { return _getc_nolock(stream); }

}  // namespace

int Next_Char(FILE* stream) { return Get(stream); }

int Push_Back(int item, FILE* stream) { return ungetc(item, stream); }

size_t Read_Piece(FILE* stream, char* buffer, size_t room, int& stop) {
    return Read_Piece_Bytewise<Get>(stream, buffer, room, stop);
}

size_t Write_Text(FILE* stream, int, bool, const char* text, size_t length) {
    return fwrite(text, 1, length, stream);
}
