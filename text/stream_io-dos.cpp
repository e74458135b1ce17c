// Stream calls on the DOS runtime, whose text mode drops carriage returns
// and stops at Ctrl-Z inside fgetc.
#include "stream_io.hpp"

#include "stream_io_bytewise.hpp"

int Next_Char(FILE* stream) { return fgetc(stream); }

int Push_Back(int item, FILE* stream) { return ungetc(item, stream); }

size_t Read_Piece(FILE* stream, char* buffer, size_t room, int& stop) {
    return Read_Piece_Bytewise<fgetc>(stream, buffer, room, stop);
}

size_t Write_Text(FILE* stream, int, bool, const char* text, size_t length) {
    return fwrite(text, 1, length, stream);
}
