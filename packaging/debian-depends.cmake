# Run by cpack (as CPACK_PROJECT_CONFIG_FILE) before it makes the Debian
# package: the package's Depends, from dpkg-shlibdeps over the program as
# the build made it, against the C library that the program runs with.
# For a cross build that is Debian's cross package in /usr/TRIPLE, whose
# shlibs file names the target's libc6 with an architecture qualifier
# (libc6:arm64); inside a package of that architecture it is plain libc6.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
include(${CPACK_TERN_PROGRAM_FILE})  # TERN_PROGRAM: where the build put it

set(folder ${CPACK_TERN_SHLIBDEPS_FOLDER})
file(REMOVE_RECURSE ${folder})
file(WRITE ${folder}/debian/control "Source: tern\n\nPackage: tern\nArchitecture: any\n")
set(library_folders)
if(CPACK_TERN_LIBRARY_ROOT)
  set(library_folders -l${CPACK_TERN_LIBRARY_ROOT}/lib)
endif()
execute_process(COMMAND dpkg-shlibdeps -O ${library_folders} ${TERN_PROGRAM}
    WORKING_DIRECTORY ${folder}
    OUTPUT_VARIABLE found ERROR_VARIABLE complaints RESULT_VARIABLE failed)
if(failed OR NOT found MATCHES "shlibs:Depends=([^\n]+)")
  message(FATAL_ERROR "dpkg-shlibdeps found no dependencies of ${TERN_PROGRAM}: ${complaints}")
endif()
string(REGEX REPLACE ":${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}( |,|$)" "\\1" depends "${CMAKE_MATCH_1}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${depends}")
