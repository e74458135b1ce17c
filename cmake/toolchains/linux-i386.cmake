# The i386 Linux build: Debian's cross compiler for i686, which installs
# beside the other cross compilers (g++-multilib does not).  The programs
# run natively on an amd64 kernel, with the i386 C library (libc6:i386).
set(TERN_TRIPLE i686-linux-gnu)
set(TERN_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
