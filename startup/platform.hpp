// The one place that decides which system this build is for.  Everything
// that differs between the systems keys off exactly one of these macros.
#ifndef TERN_PLATFORM_HPP
#define TERN_PLATFORM_HPP

#if defined(TERN_TARGET_DOS)
#  define TERN_OS_DOS 1
#elif defined(_WIN32)
#  define TERN_OS_WIN32 1
#elif defined(__linux__)
#  define TERN_OS_POSIX 1
#else
#  error "tern is built for Linux, Windows (mingw-w64) or DOS (TERN_TARGET_DOS)"
#endif

// The DOS build reports the end of input and exhausted memory with empty
// messages; every message of the program goes through this one switch.
#if defined(TERN_OS_DOS)
#  define TERN_MESSAGE(text) ""
#else
#  define TERN_MESSAGE(text) text
#endif

#endif
