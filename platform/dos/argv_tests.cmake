# Host unit tests of the DOS argument vector: the splitting and expansion
# rules against a fake file system, without DOS.  Included by a build for
# the host (or by tests/argv/CMakeLists.txt on its own); needs GoogleTest.
if(NOT TARGET GTest::gtest_main)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()

add_executable(dos_argv_tests
    ${CMAKE_CURRENT_LIST_DIR}/tests/argv_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/libc/argv.cpp)
target_include_directories(dos_argv_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/libc)
target_link_libraries(dos_argv_tests PRIVATE GTest::gtest_main)
if(TARGET tern_settings)
  target_link_libraries(dos_argv_tests PRIVATE tern_settings)
else()
  target_compile_options(dos_argv_tests PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
      -Wno-sign-conversion)
endif()
add_test(NAME dos_argv COMMAND dos_argv_tests)
