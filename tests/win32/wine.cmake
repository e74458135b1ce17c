# The Windows build's tests in a cross build: one fresh wine prefix per test
# run, under the build folder, made by the first test and closed by the
# last.  Unit tests run from its drive C: msvcrt's tmpfile puts its files
# in the root of the current drive.
if(NOT CMAKE_CROSSCOMPILING)
  return()
endif()
set(wine_prefix ${CMAKE_BINARY_DIR}/wineprefix)
# A 64-bit program needs a 64-bit prefix (which runs 32-bit programs too).
set(wine_arch win32)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(wine_arch win64)
endif()
set(wine_environment
    WINEPREFIX=${wine_prefix} WINEARCH=${wine_arch} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=)
foreach(step start stop)
  add_test(NAME wine-${step} COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/win32/wine.sh ${step})
endforeach()
set_tests_properties(wine-start PROPERTIES FIXTURES_SETUP wine ENVIRONMENT "${wine_environment}")
set_tests_properties(wine-stop PROPERTIES FIXTURES_CLEANUP wine ENVIRONMENT "${wine_environment}")
# Ctrl-C at the console: wine gives a console to a program started on a
# terminal, and the helper presses the key there.
add_executable(interrupt win32/interrupt.cpp)
add_test(NAME interrupt
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/win32/interrupt.py
        ${TERN_LAUNCHER_OPTIONS} $<TARGET_FILE:tern> $<TARGET_FILE:interrupt>)
set_tests_properties(unit e2e faults interrupt PROPERTIES
    FIXTURES_REQUIRED wine
    TIMEOUT 300
    ENVIRONMENT "${wine_environment}"
    ENVIRONMENT_MODIFICATION DISPLAY=unset:)
set_tests_properties(unit PROPERTIES WORKING_DIRECTORY ${wine_prefix}/drive_c)
