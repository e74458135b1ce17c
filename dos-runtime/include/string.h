/* Memory and string primitives of the tern DOS runtime. */
#ifndef TERN_DOS_STRING_H
#define TERN_DOS_STRING_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

void* memcpy(void* target, const void* source, size_t length);
void* memmove(void* target, const void* source, size_t length);
void* memset(void* target, int value, size_t length);
int memcmp(const void* a, const void* b, size_t length);
/* The first of Length bytes that equals Value (as an unsigned char), or
   null; never reads past the Length.  In line, one `repne scasb` (the
   search of byte_search.hpp), as the reader and the splitter call it for
   every line, where the call and its frame cost more than a short search. */
static __attribute__((always_inline)) inline void* memchr(const void* data, int value, size_t length) {
    if (length == 0) return NULL;
    const unsigned char* at = (const unsigned char*)data;
    int found;
    __asm__("repne scasb"
            : "+D"(at), "+c"(length), "=@ccz"(found)
            : "a"((unsigned char)value)
            : "memory");
    return found ? (void*)(at - 1) : NULL;
}
size_t strlen(const char* text);
int strcmp(const char* a, const char* b);

#ifdef __cplusplus
}
#endif

#endif
