# What `cmake --install` puts where for a Linux build: the program in bin/
# and its manual, compressed as man and Debian want it.  The files that only
# a Debian package carries (its changelog, copyright file and lintian's
# overrides) are installed by debhelper from debian/, not here.

# gzip -n leaves out the time stamp, so that the same sources give the
# same package.
add_custom_command(
    OUTPUT man/tern.1.gz
    COMMAND ${CMAKE_COMMAND} -E copy tern.1 man/tern.1
    COMMAND gzip -9nf man/tern.1
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/tern.1
    VERBATIM)
add_custom_target(tern_package_files ALL DEPENDS man/tern.1.gz)

install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/tern.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
