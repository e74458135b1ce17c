# The files of the zip of a Windows or a DOS build, every text in it with
# the CR LF line ends of those systems, installed as the component zip;
# scripts/package zips them.  A Windows zip (32-bit or 64-bit) is flat:
# tern.exe, README.TXT, MANUAL.TXT and LICENSE.TXT.  The DOS package
# TERN.ZIP has the layout that FreeDOS's package tools install, with only
# 8.3 names:
#   APPINFO/TERN.LSM     the package's entry in the Linux Software Map
#   BIN/TERN.EXE
#   DOC/TERN/            README.TXT, MANUAL.TXT, LICENSE.TXT
#   SOURCE/TERN/         SOURCES.ZIP, the sources (added by scripts/package)
#                        as TERN-SRC.TGZ: their names need long file names
# A plain `cmake --install` leaves these files out (EXCLUDE_FROM_ALL).

if(TERN_SYSTEM STREQUAL "dos")
  set(tern_zip_bin BIN)
  set(tern_zip_doc DOC/TERN)
else()
  set(tern_zip_bin .)
  set(tern_zip_doc .)
endif()

# The Windows README names the program's width: 32-bit, or 64-bit for the
# build of toolchains/win64.cmake, whose zip has the same texts otherwise.
math(EXPR TERN_WINDOWS_BITS "${CMAKE_SIZEOF_VOID_P} * 8")
configure_file(zip/README-${TERN_SYSTEM}.txt ${CMAKE_CURRENT_BINARY_DIR}/zip/README.TXT
    @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_CURRENT_BINARY_DIR}/zip/LICENSE.TXT
    @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zip/README.TXT ${CMAKE_CURRENT_BINARY_DIR}/zip/LICENSE.TXT
    DESTINATION ${tern_zip_doc} COMPONENT zip EXCLUDE_FROM_ALL)

# The entry's date is that of the release: the newest entry of the Debian
# changelog, so that the same sources give the same zip.
if(TERN_SYSTEM STREQUAL "dos")
  file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog tern_signed REGEX "^ -- " LIMIT_COUNT 1)
  if(NOT tern_signed MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "no date in the newest entry of debian/changelog")
  endif()
  set(tern_day ${CMAKE_MATCH_1})
  set(tern_year ${CMAKE_MATCH_3})
  set(tern_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(FIND tern_months ${CMAKE_MATCH_2} tern_month)
  math(EXPR tern_month "${tern_month} + 1")
  string(LENGTH "${tern_day}" tern_length)
  if(tern_length EQUAL 1)
    set(tern_day 0${tern_day})
  endif()
  if(tern_month LESS 10)
    set(tern_month 0${tern_month})
  endif()
  set(TERN_RELEASE_DATE ${tern_year}-${tern_month}-${tern_day})
  set(TERN_PRIMARY_SITE "https://tern.invalid/dos/" CACHE STRING
      "Where the DOS package is published, for its LSM entry")
  configure_file(zip/TERN.LSM ${CMAKE_CURRENT_BINARY_DIR}/zip/TERN.LSM @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zip/TERN.LSM
      DESTINATION APPINFO COMPONENT zip EXCLUDE_FROM_ALL)
endif()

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
      DESTINATION ${tern_zip_doc} COMPONENT zip EXCLUDE_FROM_ALL)
else()
  message(STATUS "groff not found: the zip will hold no MANUAL.TXT")
endif()

# The program as its build names it: tern.exe on Windows, TERN.EXE on DOS,
# where dos-runtime defines the target.
if(TARGET tern)
  install(TARGETS tern RUNTIME DESTINATION ${tern_zip_bin} COMPONENT zip EXCLUDE_FROM_ALL)
else()
  message(WARNING "no target tern in this build: its zip will hold no program")
endif()
