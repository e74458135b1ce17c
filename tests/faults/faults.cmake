# Real processor faults, committed by a probe program that starts up as
# tern does (probe-SYSTEM.cpp), against the table cases-SYSTEM.txt.  The
# DOS runtime reports its faults itself and tests them beside it.
if(NOT TERN_SYSTEM MATCHES "^(linux|win32)$")
  return()
endif()

tern_add_program(fault_probe NO_MAIN faults/probe-${TERN_SYSTEM}.cpp)
target_compile_options(fault_probe PRIVATE -O0)
if(TERN_SANITIZE)
  # Its faults are deliberate: the undefined-behaviour checks would report
  # them before the processor does.
  target_compile_options(fault_probe PRIVATE -fno-sanitize=undefined)
endif()
add_test(NAME faults
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/run.py
        --system ${TERN_SYSTEM} --program $<TARGET_FILE:fault_probe> ${TERN_RUNNER_OPTIONS}
        --cases ${CMAKE_CURRENT_SOURCE_DIR}/faults/cases-${TERN_SYSTEM}.txt)
