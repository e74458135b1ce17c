# The README's examples marked as exact and the manual page's example
# sessions, run against this build's program; the README's figures against
# the benchmark's results.
if(TERN_SYSTEM STREQUAL "linux" AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME readme-examples
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/readme/check_examples.py
          --program $<TARGET_FILE:tern> ${PROJECT_SOURCE_DIR}/README.md)
  add_test(NAME manual-examples
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/readme/check_manual.py
          --program $<TARGET_FILE:tern> ${PROJECT_SOURCE_DIR}/doc/tern.1)
endif()
add_test(NAME readme-figures
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/readme/check_figures.py
        ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/bench/RESULTS.md)
