# The 32-bit Windows console build: mingw-w64 for i686 against msvcrt.dll.
set(TERN_MINGW_PREFIX i686-w64-mingw32)
set(TERN_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/windows-mingw.cmake)
