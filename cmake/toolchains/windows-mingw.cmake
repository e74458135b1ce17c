# What both Windows console builds share; win32.cmake and win64.cmake set
# TERN_MINGW_PREFIX (mingw-w64's triplet) and TERN_PROCESSOR, then include
# this file.  Both are the system win32, against the msvcrt.dll of their
# width.  Every runtime of the toolchain is linked in (-static), so no
# program needs a DLL of the toolchain at run time; msvcrt.dll and the
# system DLLs are imported as always.  The posix thread model gives the
# test framework its std::mutex; the shell itself starts no thread.
set(TERN_SYSTEM win32)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${TERN_PROCESSOR})
set(CMAKE_C_COMPILER ${TERN_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TERN_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TERN_MINGW_PREFIX}-windres)
set(CMAKE_OBJDUMP ${TERN_MINGW_PREFIX}-objdump)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_FIND_ROOT_PATH /usr/${TERN_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Test binaries run under wine; the tests give it a prefix of its own, of
# the program's width.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
