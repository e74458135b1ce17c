/* Memory and string primitives of the tern DOS runtime. */
#ifndef TERN_DOS_STRING_H
#define TERN_DOS_STRING_H

#include <stddef.h>

#include "scan_bytes.h"

#ifdef __cplusplus
extern "C" {
#endif

void* memcpy(void* target, const void* source, size_t length);
void* memmove(void* target, const void* source, size_t length);
void* memset(void* target, int value, size_t length);
int memcmp(const void* a, const void* b, size_t length);
/* The first of Length bytes that equals Value (as an unsigned char), or
   null; never reads past the Length.  In line, as the reader and the
   splitter call it for every line, where the call and its frame cost more
   than a short search. */
static __attribute__((always_inline)) inline void* memchr(const void* data, int value, size_t length) {
    return (void*)tern_scan_bytes((const unsigned char*)data, (unsigned char)value, length);
}
size_t strlen(const char* text);
int strcmp(const char* a, const char* b);

#ifdef __cplusplus
}
#endif

#endif
