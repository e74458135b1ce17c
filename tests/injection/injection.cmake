# Faults injected into the C library calls of the core (Linux): scripted
# streams fail reads and writes inside the C library, and the linker sends
# the core's ungetc, write and allocations to wrappers that can fail on
# demand; and tern itself, faulting inside a write while the streams are
# locked.
if(NOT TERN_SYSTEM STREQUAL "linux")
  return()
endif()

add_library(tern_scripted_streams STATIC support/scripted_streams.cpp)
target_link_libraries(tern_scripted_streams PUBLIC tern_test_support)

add_executable(injection_tests
    injection/wraps.cpp
    injection/reader_faults_test.cpp
    injection/reader_reads_test.cpp
    injection/writer_faults_test.cpp)
target_link_libraries(injection_tests PRIVATE tern_scripted_streams GTest::gtest_main)
target_link_options(injection_tests PRIVATE
    -Wl,--wrap=ungetc,--wrap=malloc,--wrap=realloc,--wrap=free,--wrap=write)
add_test(NAME injection COMMAND ${TERN_TEST_LAUNCHER} $<TARGET_FILE:injection_tests>)

# A test of the case table Cases (in this folder) against Program, a tern
# built with a fault of its own.
function(tern_add_injection_cases name program cases)
  add_test(NAME ${name}
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/run.py
          --system ${TERN_SYSTEM} --program $<TARGET_FILE:${program}>
          ${TERN_RUNNER_OPTIONS}
          --cases ${CMAKE_CURRENT_SOURCE_DIR}/injection/${cases})
endfunction()

find_package(Threads REQUIRED)
tern_add_program(tern_faulting_write ${PROJECT_SOURCE_DIR}/shell/dosshell.cpp
    injection/faulting_write.cpp)
target_link_libraries(tern_faulting_write PRIVATE Threads::Threads)
target_link_options(tern_faulting_write PRIVATE -Wl,--wrap=write)
if(TERN_SANITIZE)
  # The fault is deliberate: the undefined-behaviour checks would report it
  # before the processor does.
  set_source_files_properties(injection/faulting_write.cpp PROPERTIES
      COMPILE_OPTIONS -fno-sanitize=undefined)
endif()
tern_add_injection_cases(fault-path tern_faulting_write fault_cases.txt)

# tern with a fault signal sent from outside at the first move of standard
# input, before or after the system call (faulting_move.cpp).
foreach(when before after)
  tern_add_program(tern_fault_${when}_move ${PROJECT_SOURCE_DIR}/shell/dosshell.cpp
      injection/faulting_move.cpp)
  target_link_options(tern_fault_${when}_move PRIVATE -Wl,--wrap=lseek64,--wrap=splice,--wrap=recv)
  tern_add_injection_cases(fault-${when}-move tern_fault_${when}_move move_cases.txt)
endforeach()
target_compile_definitions(tern_fault_before_move PRIVATE FAULT_BEFORE_MOVE)

# tern over standard input that cannot be sought though fstat calls it a
# regular file (unseekable_input.cpp).
tern_add_program(tern_unseekable_input ${PROJECT_SOURCE_DIR}/shell/dosshell.cpp
    injection/unseekable_input.cpp)
target_link_options(tern_unseekable_input PRIVATE -Wl,--wrap=lseek64)
tern_add_injection_cases(unseekable-input tern_unseekable_input unseekable_cases.txt)

# tern ended by a signal's default action at a prompt (signal_at_prompt.cpp):
# a SIGTERM, or a broken pipe's SIGPIPE.
foreach(signal sigterm broken_pipe)
  tern_add_program(tern_${signal}_at_prompt ${PROJECT_SOURCE_DIR}/shell/dosshell.cpp
      injection/signal_at_prompt.cpp)
  target_link_options(tern_${signal}_at_prompt PRIVATE -Wl,--wrap=write)
endforeach()
target_compile_definitions(tern_broken_pipe_at_prompt PRIVATE BROKEN_PIPE)
tern_add_injection_cases(signal-at-prompt tern_sigterm_at_prompt signal_cases.txt)
tern_add_injection_cases(broken-pipe-at-prompt tern_broken_pipe_at_prompt broken_pipe_cases.txt)
