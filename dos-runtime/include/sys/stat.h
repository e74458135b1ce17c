/* File status in the tern DOS runtime: only the kind of file, from the
   device information that DOS gives for a handle. */
#ifndef TERN_DOS_SYS_STAT_H
#define TERN_DOS_SYS_STAT_H

#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned int mode_t;

#define S_IFMT 0xf000
#define S_IFCHR 0x2000
#define S_IFREG 0x8000
#define S_ISREG(mode) (((mode) & S_IFMT) == S_IFREG)
#define S_ISCHR(mode) (((mode) & S_IFMT) == S_IFCHR)

struct stat {
    mode_t st_mode;
};

/* A device gives S_IFCHR, a file S_IFREG; -1 when the handle is not open. */
int fstat(int descriptor, struct stat* status);

#ifdef __cplusplus
}
#endif

#endif
