# The 32-bit Windows console build: mingw-w64 for i686 against msvcrt.dll.
# Every runtime of the toolchain is linked in (-static), so no program needs
# a DLL of the toolchain at run time; msvcrt.dll and the system DLLs are
# imported as always.  The posix thread model gives the test framework its
# std::mutex; the shell itself starts no thread.
set(TERN_SYSTEM win32)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TERN_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${TERN_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TERN_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TERN_MINGW_PREFIX}-windres)
set(CMAKE_OBJDUMP ${TERN_MINGW_PREFIX}-objdump)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_FIND_ROOT_PATH /usr/${TERN_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Test binaries run under wine; the tests give it a prefix of its own.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
