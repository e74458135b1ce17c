# The zip of a Windows or a DOS build: the program, a README.TXT and the
# manual as MANUAL.TXT, side by side at the top of the zip, all with the
# CR LF line ends of those systems.  The DOS zip holds only 8.3 names.
# Only the zip component goes in, so the zip is flat; a plain
# `cmake --install` leaves these files out (EXCLUDE_FROM_ALL).

configure_file(zip/README-${TERN_SYSTEM}.txt ${CMAKE_CURRENT_BINARY_DIR}/zip/README.TXT
    @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zip/README.TXT
    DESTINATION . COMPONENT zip EXCLUDE_FROM_ALL)

find_program(TERN_GROFF groff)
if(TERN_GROFF)
  add_custom_command(
      OUTPUT zip/MANUAL.TXT
      COMMAND ${CMAKE_COMMAND} -DGROFF=${TERN_GROFF} -DINPUT=tern.1 -DOUTPUT=zip/MANUAL.TXT
          -P ${CMAKE_CURRENT_SOURCE_DIR}/render-manual.cmake
      DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/tern.1 ${CMAKE_CURRENT_SOURCE_DIR}/render-manual.cmake
      VERBATIM)
  add_custom_target(tern_manual_text ALL DEPENDS zip/MANUAL.TXT)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zip/MANUAL.TXT
      DESTINATION . COMPONENT zip EXCLUDE_FROM_ALL)
else()
  message(STATUS "groff not found: the zip will hold no MANUAL.TXT")
endif()

# The program as its build names it: tern.exe on Windows, TERN.EXE on DOS,
# where dos-runtime defines the target.
if(TARGET tern)
  install(TARGETS tern RUNTIME DESTINATION . COMPONENT zip EXCLUDE_FROM_ALL)
else()
  message(WARNING "no target tern in this build: its zip will hold no program")
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME tern-${PROJECT_VERSION}-${TERN_SYSTEM})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};tern;zip;/")
