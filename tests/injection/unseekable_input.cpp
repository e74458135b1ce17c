// tern itself, linked with --wrap=lseek64: standard input cannot be sought,
// as a regular file of a FUSE file system opened non-seekable answers
// (ESPIPE), while fstat still calls it a regular file.
#include <errno.h>
#include <sys/types.h>

extern "C" off64_t __real_lseek64(int descriptor, off64_t offset, int whence);

extern "C" off64_t __wrap_lseek64(int descriptor, off64_t offset, int whence) {
    if (descriptor != 0) return __real_lseek64(descriptor, offset, whence);
    errno = ESPIPE;
    return -1;
}
