// The search for one character in a block, in the cheapest form the
// platform's C library offers.
#ifndef TERN_CHAR_SEARCH_HPP
#define TERN_CHAR_SEARCH_HPP

#include <stddef.h>
#include <string.h>

#include "platform.hpp"

// The first Item among the Length characters at Text, or null.  The C
// library's memchr compares many characters at a time; the DOS runtime has
// none, and takes them one by one.
inline const char* Find_Char(const char* text, char item, size_t length) noexcept {
#if defined(TERN_SYSTEM_DOS)
    for (size_t i = 0; i < length; ++i)
        if (text[i] == item) return text + i;
    return nullptr;
#else
    return static_cast<const char*>(memchr(text, item, length));
#endif
}

#endif
