# Unit tests link a build of the core whose Raise throws, with a dosshell
# that records instead of running.

set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
if(NOT EXISTS ${TERN_GOOGLETEST_SOURCES}/CMakeLists.txt)
  message(FATAL_ERROR "the tests need GoogleTest's sources in ${TERN_GOOGLETEST_SOURCES} "
      "(Debian package googletest); install them, or configure with -DTERN_BUILD_TESTS=OFF")
endif()
add_subdirectory(${TERN_GOOGLETEST_SOURCES} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# The throwing Raise is a library of its own that the checked core links,
# so that the linker finds it after the core, whatever pulls the core in.
add_library(tern_raise_throw STATIC support/raise_throw.cpp)
target_include_directories(tern_raise_throw PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(tern_raise_throw PRIVATE tern_settings)

add_library(tern_core_checked STATIC ${TERN_CORE_SOURCES})
target_link_libraries(tern_core_checked PUBLIC tern_settings tern_raise_throw)
target_compile_options(tern_core_checked PRIVATE -fexceptions)

add_library(tern_test_support STATIC
    support/recording_dosshell.cpp
    support/fixtures.cpp)
target_include_directories(tern_test_support PUBLIC ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tern_test_support PUBLIC tern_core_checked GTest::gtest)

# The runner scripts get each word of TERN_TEST_LAUNCHER as
# --launcher=WORD, so that a word that begins with a dash is not taken for
# an option of theirs.
set(TERN_LAUNCHER_OPTIONS)
foreach(word IN LISTS TERN_TEST_LAUNCHER)
  list(APPEND TERN_LAUNCHER_OPTIONS --launcher=${word})
endforeach()

# What the runner scripts learn of the processor: a Linux build's
# architecture, for the cases that differ between processors, and whether
# the launcher emulates the processor (qemu-user), which some cases cannot
# run under.
set(TERN_RUNNER_OPTIONS ${TERN_LAUNCHER_OPTIONS})
if(TERN_ARCH)
  list(APPEND TERN_RUNNER_OPTIONS --arch ${TERN_ARCH})
endif()
if(TERN_SYSTEM STREQUAL "linux" AND TERN_TEST_LAUNCHER)
  list(APPEND TERN_RUNNER_OPTIONS --emulated)
endif()
