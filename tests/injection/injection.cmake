# Faults injected into the C library calls of the core (Linux): scripted
# streams fail reads and writes inside the C library, and the linker sends
# the core's ungetc, write and allocations to wrappers that can fail on
# demand.
if(NOT TERN_SYSTEM STREQUAL "linux")
  return()
endif()

add_library(tern_scripted_streams STATIC support/scripted_streams.cpp)
target_link_libraries(tern_scripted_streams PUBLIC tern_test_support)

add_executable(injection_tests
    injection/wraps.cpp
    injection/reader_faults_test.cpp
    injection/writer_faults_test.cpp)
target_link_libraries(injection_tests PRIVATE tern_scripted_streams GTest::gtest_main)
target_link_options(injection_tests PRIVATE
    -Wl,--wrap=ungetc,--wrap=malloc,--wrap=realloc,--wrap=free,--wrap=write)
add_test(NAME injection COMMAND ${TERN_TEST_LAUNCHER} $<TARGET_FILE:injection_tests>)
