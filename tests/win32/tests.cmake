# The Windows build's own tests, included by tests/CMakeLists.txt so that
# they share its folder: the fault filter seen from outside, the imports of
# tern.exe, and, in a cross build, the wine prefix every test runs in.

# --------------------------------------------------------------- faults
add_executable(faulting
    win32/faulting.cpp
    ${PROJECT_SOURCE_DIR}/startup/faults-win32.cpp
    ${PROJECT_SOURCE_DIR}/startup/raise.cpp
    ${PROJECT_SOURCE_DIR}/startup/memory.cpp)
target_include_directories(faulting PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(faulting PRIVATE tern_core tern_no_exceptions tern_program_settings)
add_test(NAME faults
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/run.py
        --system win32 --program $<TARGET_FILE:faulting> ${TERN_LAUNCHER_OPTIONS}
        --cases ${CMAKE_CURRENT_SOURCE_DIR}/win32/faults.txt)

# -------------------------------------------------------------- imports
add_test(NAME imports
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/win32/imports.py
        --objdump ${CMAKE_OBJDUMP} $<TARGET_FILE:tern>)

# ---------------------------------------------------------- wine prefix
# One fresh prefix per test run, under the build folder, made by the first
# test and closed by the last.  Unit tests run from its drive C: msvcrt's
# tmpfile puts its files in the root of the current drive.
if(CMAKE_CROSSCOMPILING)
  set(wine_prefix ${CMAKE_BINARY_DIR}/wineprefix)
  set(wine_environment
      WINEPREFIX=${wine_prefix} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=)
  foreach(step start stop)
    add_test(NAME wine-${step} COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/win32/wine.sh ${step})
  endforeach()
  set_tests_properties(wine-start PROPERTIES FIXTURES_SETUP wine ENVIRONMENT "${wine_environment}")
  set_tests_properties(wine-stop PROPERTIES FIXTURES_CLEANUP wine ENVIRONMENT "${wine_environment}")
  set_tests_properties(unit e2e faults PROPERTIES
      FIXTURES_REQUIRED wine
      TIMEOUT 300
      ENVIRONMENT "${wine_environment}"
      ENVIRONMENT_MODIFICATION DISPLAY=unset:)
  set_tests_properties(unit PROPERTIES WORKING_DIRECTORY ${wine_prefix}/drive_c)
endif()
