# Host unit tests of the DOS argument vector: the splitting and expansion
# rules against a fake file system, and the INT 21h side against an
# emulation of the calls it makes; neither needs DOS.  Included by a build
# for the host, or by tests/argv/CMakeLists.txt on its own; needs GoogleTest.
if(NOT TARGET GTest::gtest_main)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()

set(dos_argv_folder ${CMAKE_CURRENT_LIST_DIR})

# A test program Name from the test source Test and the runtime Sources.
function(dos_argv_test name test)
  list(TRANSFORM ARGN PREPEND ${dos_argv_folder}/libc/)
  add_executable(${name} ${dos_argv_folder}/tests/${test} ${ARGN})
  target_include_directories(${name} PRIVATE ${dos_argv_folder}/libc)
  target_link_libraries(${name} PRIVATE GTest::gtest_main)
  if(TARGET tern_settings)
    target_link_libraries(${name} PRIVATE tern_settings)
  else()
    target_compile_options(${name} PRIVATE
        -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
  endif()
  add_test(NAME ${name} COMMAND ${name})
endfunction()

dos_argv_test(dos_argv_tests argv_test.cpp argv.cpp)
dos_argv_test(dos_argv_dos_tests argv_dos_test.cpp argv_dos.cpp argv.cpp)
