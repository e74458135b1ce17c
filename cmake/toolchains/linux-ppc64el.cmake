# The ppc64el Linux build: Debian's cross compiler for powerpc64le-linux-gnu, its tests
# under qemu-ppc64le.
set(TERN_TRIPLE powerpc64le-linux-gnu)
set(TERN_PROCESSOR ppc64le)
set(TERN_QEMU qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
