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
    injection/writer_faults_test.cpp)
target_link_libraries(injection_tests PRIVATE tern_scripted_streams GTest::gtest_main)
target_link_options(injection_tests PRIVATE
    -Wl,--wrap=ungetc,--wrap=malloc,--wrap=realloc,--wrap=free,--wrap=write)
add_test(NAME injection COMMAND ${TERN_TEST_LAUNCHER} $<TARGET_FILE:injection_tests>)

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
add_test(NAME fault-path
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/run.py
        --system ${TERN_SYSTEM} --program $<TARGET_FILE:tern_faulting_write>
        ${TERN_RUNNER_OPTIONS}
        --cases ${CMAKE_CURRENT_SOURCE_DIR}/injection/fault_cases.txt)

# tern with a fault signal sent from outside at the first move of standard
# input, before or after the system call (faulting_move.cpp).
foreach(when before after)
  tern_add_program(tern_fault_${when}_move ${PROJECT_SOURCE_DIR}/shell/dosshell.cpp
      injection/faulting_move.cpp)
  target_link_options(tern_fault_${when}_move PRIVATE -Wl,--wrap=lseek64,--wrap=splice,--wrap=recv)
  add_test(NAME fault-${when}-move
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/run.py
          --system ${TERN_SYSTEM} --program $<TARGET_FILE:tern_fault_${when}_move>
          ${TERN_RUNNER_OPTIONS}
          --cases ${CMAKE_CURRENT_SOURCE_DIR}/injection/move_cases.txt)
endforeach()
target_compile_definitions(tern_fault_before_move PRIVATE FAULT_BEFORE_MOVE)

# tern over standard input that cannot be sought though fstat calls it a
# regular file (unseekable_input.cpp).
tern_add_program(tern_unseekable_input ${PROJECT_SOURCE_DIR}/shell/dosshell.cpp
    injection/unseekable_input.cpp)
target_link_options(tern_unseekable_input PRIVATE -Wl,--wrap=lseek64)
add_test(NAME unseekable-input
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/run.py
        --system ${TERN_SYSTEM} --program $<TARGET_FILE:tern_unseekable_input>
        ${TERN_RUNNER_OPTIONS}
        --cases ${CMAKE_CURRENT_SOURCE_DIR}/injection/unseekable_cases.txt)

# tern ended by a signal's default action at a prompt (signal_at_prompt.cpp):
# a SIGTERM, or a broken pipe's SIGPIPE.
foreach(signal sigterm broken_pipe)
  tern_add_program(tern_${signal}_at_prompt ${PROJECT_SOURCE_DIR}/shell/dosshell.cpp
      injection/signal_at_prompt.cpp)
  target_link_options(tern_${signal}_at_prompt PRIVATE -Wl,--wrap=write)
endforeach()
target_compile_definitions(tern_broken_pipe_at_prompt PRIVATE BROKEN_PIPE)
add_test(NAME signal-at-prompt
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/run.py
        --system ${TERN_SYSTEM} --program $<TARGET_FILE:tern_sigterm_at_prompt>
        ${TERN_RUNNER_OPTIONS}
        --cases ${CMAKE_CURRENT_SOURCE_DIR}/injection/signal_cases.txt)
add_test(NAME broken-pipe-at-prompt
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/run.py
        --system ${TERN_SYSTEM} --program $<TARGET_FILE:tern_broken_pipe_at_prompt>
        ${TERN_RUNNER_OPTIONS}
        --cases ${CMAKE_CURRENT_SOURCE_DIR}/injection/broken_pipe_cases.txt)
