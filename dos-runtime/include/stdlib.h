/* Memory, commands and the end of a tern DOS program. */
#ifndef TERN_DOS_STDLIB_H
#define TERN_DOS_STDLIB_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The heap lives in extended memory, from XMS, the DPMI host or the
   BIOS's extended memory (whichever the mode uses); null when it is
   exhausted.  realloc leaves Block alone when it fails. */
void* malloc(size_t size);
void* realloc(void* block, size_t size);
void free(void* block);

/* Runs Command through the command processor named by COMSPEC (with /C)
   and returns its exit code; -1 when it cannot be run (COMSPEC unset, a
   command too long for a DOS command tail, a command processor that DOS
   cannot start), after one line on standard error that says why. */
int system(const char* command);

/* Gives back the extended memory, then ends the program with Status. */
void exit(int status) __attribute__((noreturn));

#ifdef __cplusplus
}
#endif

#endif
