# The README's examples marked as exact, run against this build's program,
# and its figures against the benchmark's results.
if(TERN_SYSTEM STREQUAL "linux" AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME readme-examples
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/readme/check_examples.py
          --program $<TARGET_FILE:tern> ${PROJECT_SOURCE_DIR}/README.md)
endif()
add_test(NAME readme-figures
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/readme/check_figures.py
        ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/bench/RESULTS.md)
