# The Debian package of a Linux build: tern_VERSION-RELEASE_ARCH.deb with
# the program in /usr/bin, its manual compressed as Debian wants it, and
# the copyright and changelog that every Debian package carries.

# gzip -n leaves out the time stamp, so that the same sources give the
# same package.
add_custom_command(
    OUTPUT man/tern.1.gz
    COMMAND ${CMAKE_COMMAND} -E copy tern.1 man/tern.1
    COMMAND gzip -9nf man/tern.1
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/tern.1
    VERBATIM)
add_custom_command(
    OUTPUT doc/changelog.Debian.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/debian/changelog doc/changelog.Debian
    COMMAND gzip -9nf doc/changelog.Debian
    DEPENDS ${PROJECT_SOURCE_DIR}/debian/changelog
    VERBATIM)
add_custom_target(tern_package_files ALL
    DEPENDS man/tern.1.gz doc/changelog.Debian.gz)

install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/tern.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright
              ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog.Debian.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
# What lintian is told, with the reasons, as the Debian build installs it.
install(FILES ${PROJECT_SOURCE_DIR}/debian/tern.lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME tern)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TERN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION shells)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The program in the package is stripped (by the build's own strip, which
# knows its processor); scripts/package puts the debug information of the
# build's program into tern-dbgsym.
set(CPACK_STRIP_FILES ON)
# The architecture is the build's own (Debian's name for the compiler's
# processor), not the host's, which CPack would take by default.
if(TERN_ARCH)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${TERN_ARCH})
endif()

# dpkg-shlibdeps finds the C library's package and the oldest version that
# has every symbol the program uses; debian-depends.cmake runs it when
# cpack packs, against the C library the program runs with.
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/program.cmake
    CONTENT "set(TERN_PROGRAM \"$<TARGET_FILE:tern>\")\n")
set(CPACK_TERN_PROGRAM_FILE ${CMAKE_CURRENT_BINARY_DIR}/program.cmake)
set(CPACK_TERN_SHLIBDEPS_FOLDER ${CMAKE_CURRENT_BINARY_DIR}/shlibdeps)
set(CPACK_TERN_LIBRARY_ROOT "${TERN_LIBRARY_ROOT}")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/debian-depends.cmake)
