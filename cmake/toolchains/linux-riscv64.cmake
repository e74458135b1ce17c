# The riscv64 Linux build: Debian's cross compiler for riscv64-linux-gnu, its tests
# under qemu-riscv64.
set(TERN_TRIPLE riscv64-linux-gnu)
set(TERN_PROCESSOR riscv64)
set(TERN_QEMU qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
