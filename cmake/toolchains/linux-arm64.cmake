# The arm64 Linux build: Debian's cross compiler for aarch64-linux-gnu, its tests
# under qemu-aarch64.
set(TERN_TRIPLE aarch64-linux-gnu)
set(TERN_PROCESSOR aarch64)
set(TERN_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
