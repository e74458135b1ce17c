# The armhf Linux build: Debian's cross compiler for arm-linux-gnueabihf, its tests
# under qemu-arm.
set(TERN_TRIPLE arm-linux-gnueabihf)
set(TERN_PROCESSOR armv7l)
set(TERN_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
