# The s390x Linux build (big-endian): Debian's cross compiler for
# s390x-linux-gnu, its tests under qemu-s390x.
set(TERN_TRIPLE s390x-linux-gnu)
set(TERN_PROCESSOR s390x)
set(TERN_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
