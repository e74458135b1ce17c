// Writing to a Windows handle, for the text layer's writer and the fault
// report alike: WriteFile's length is a DWORD, so a longer text goes in
// pieces that fit.
#ifndef TERN_WRITE_HANDLE_WIN32_HPP
#define TERN_WRITE_HANDLE_WIN32_HPP

#include <windows.h>

#include "write_pieces.hpp"

// Writes Text to Handle until all of it is written, a write fails or
// writes nothing; answers the count of bytes written.  No lock is taken.
inline size_t Write_To_Handle(HANDLE handle, const char* text, size_t length) noexcept {
    return Write_In_Pieces(text, length, MAXDWORD,
                           [handle](const char* piece, size_t size, size_t& written) noexcept {
                               DWORD done = 0;
                               bool wrote = WriteFile(handle, piece, static_cast<DWORD>(size),
                                                      &done, nullptr);
                               written = done;
                               return wrote;
                           });
}

#endif
