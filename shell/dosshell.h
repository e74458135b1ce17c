/* The one place where the shell hands work to the operating system. */
#ifndef TERN_DOSSHELL_H
#define TERN_DOSSHELL_H

#ifdef __cplusplus
extern "C" {
#endif

/* Runs Command, a NUL-terminated text passed on unchanged, through the
   system's command processor; returns when it has ended, with the status
   that the C library's system returned. */
int dosshell(const char* command);

#ifdef __cplusplus
}
#endif

#endif
