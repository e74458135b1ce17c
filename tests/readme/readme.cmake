# The examples marked as exact in the README and the documents it links, and
# the manual page's example sessions, run against this build's program (the
# zips' texts have none, but are held to the same rule for places); the
# benchmark README's figures against the benchmark's results.
if(TERN_SYSTEM STREQUAL "linux" AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME readme-examples
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/readme/check_examples.py
          --program $<TARGET_FILE:tern> ${PROJECT_SOURCE_DIR}/README.md
          ${PROJECT_SOURCE_DIR}/doc/INPUT.md ${PROJECT_SOURCE_DIR}/dos-runtime/README.md
          ${PROJECT_SOURCE_DIR}/bench/README.md ${PROJECT_SOURCE_DIR}/packaging/zip/README-win32.txt
          ${PROJECT_SOURCE_DIR}/packaging/zip/README-dos.txt)
  add_test(NAME manual-examples
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/readme/check_manual.py
          --program $<TARGET_FILE:tern> ${PROJECT_SOURCE_DIR}/doc/tern.1)
endif()
add_test(NAME readme-figures
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/readme/check_figures.py
        ${PROJECT_SOURCE_DIR}/bench/README.md ${PROJECT_SOURCE_DIR}/bench/RESULTS.md)
