// The one place that says which system this build is for.  The build sets
// exactly one TERN_SYSTEM_* macro (from its TERN_SYSTEM value); this header
// checks that it did and that the compiler agrees.  Code that differs
// between the systems lives in files of its own, one per system, chosen
// by the build; a key off these macros is kept for a difference of a line
// or two, and never in the shell or the text layer.
#ifndef TERN_PLATFORM_HPP
#define TERN_PLATFORM_HPP

#if defined(TERN_SYSTEM_LINUX) + defined(TERN_SYSTEM_WIN32) + defined(TERN_SYSTEM_DOS) != 1
#  error "the build must define exactly one of TERN_SYSTEM_LINUX, _WIN32 or _DOS"
#endif
#if defined(TERN_SYSTEM_LINUX) && !defined(__linux__)
#  error "TERN_SYSTEM_LINUX needs a compiler for Linux"
#endif
#if defined(TERN_SYSTEM_WIN32) && !defined(_WIN32)
#  error "TERN_SYSTEM_WIN32 needs a compiler for Windows (mingw-w64)"
#endif
#if defined(TERN_SYSTEM_DOS) && (!defined(__i386__) || __STDC_HOSTED__)
#  error "TERN_SYSTEM_DOS needs a freestanding i386 compiler"
#endif

// The DOS build reports the end of input and exhausted memory with empty
// messages; every message of the program goes through this one switch.
#if defined(TERN_SYSTEM_DOS)
#  define TERN_MESSAGE(text) ""
#else
#  define TERN_MESSAGE(text) text
#endif

#endif
