# What every cross build of the Linux program shares; the file of one
# architecture sets TERN_TRIPLE (the GNU triplet of Debian's cross
# compiler), TERN_PROCESSOR and, when the host cannot run its programs,
# TERN_QEMU (the qemu-user program for it), then includes this file.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${TERN_PROCESSOR})
set(TERN_SYSTEM linux)
set(CMAKE_C_COMPILER ${TERN_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${TERN_TRIPLE}-g++)

# The cross C library lives in /usr/TRIPLE; nothing of the host's.
set(CMAKE_FIND_ROOT_PATH /usr/${TERN_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Containers have no binfmt handler, so the tests name qemu-user
# themselves, with the cross C library as the root it loads libraries from
# (TERN_LIBRARY_ROOT).  A build that runs natively uses the host's
# multiarch C library.
if(TERN_QEMU)
  set(TERN_LIBRARY_ROOT /usr/${TERN_TRIPLE})
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TERN_QEMU} -L ${TERN_LIBRARY_ROOT})
endif()
