# What the shipped program needs at run time: on Linux the C library alone
# (a sanitizer's runtime brings libraries of its own, so not in such a
# build); on Windows msvcrt.dll and the system libraries.
if(TERN_SYSTEM STREQUAL "linux" AND NOT TERN_SANITIZE)
  add_test(NAME links-only-libc
      COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/program/links_only_libc.sh $<TARGET_FILE:tern>)
elseif(TERN_SYSTEM STREQUAL "win32")
  math(EXPR tern_bits "${CMAKE_SIZEOF_VOID_P} * 8")
  add_test(NAME imports
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/program/imports.py
          --objdump ${CMAKE_OBJDUMP} --bits ${tern_bits} $<TARGET_FILE:tern>)
endif()
