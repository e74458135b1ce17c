# The 64-bit Windows console build: mingw-w64 for x86_64 against the 64-bit
# msvcrt.dll, from the same sources as the 32-bit one (TERN_ARCH win64
# tells them apart where they differ).
set(TERN_MINGW_PREFIX x86_64-w64-mingw32)
set(TERN_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/windows-mingw.cmake)
