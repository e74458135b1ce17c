# The tests of the DOS build, run by ctest in its build folder: the case
# tables under DOSBox, and the agreement of the nasm and C++ layouts.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(TERN_DOS_E2E ${PROJECT_SOURCE_DIR}/tests/e2e)
set(TERN_DOS_TESTS ${CMAKE_CURRENT_SOURCE_DIR}/tests)

add_test(NAME dos_layout
    COMMAND ${Python3_EXECUTABLE} ${TERN_DOS_TESTS}/check_layout.py ${CMAKE_CURRENT_SOURCE_DIR})

# The shared table (its DOS cases with the argument rules among them).
add_test(NAME dosbox_e2e
    COMMAND ${Python3_EXECUTABLE} ${TERN_DOS_E2E}/run_dos.py --program $<TARGET_FILE:tern>
        --testrun $<TARGET_FILE:testrun> --cases ${TERN_DOS_E2E}/cases.txt)
add_test(NAME dosbox_faults
    COMMAND ${Python3_EXECUTABLE} ${TERN_DOS_E2E}/run_dos.py --program $<TARGET_FILE:faults>
        --testrun $<TARGET_FILE:testrun> --cases ${TERN_DOS_TESTS}/faults.txt)
add_test(NAME dosbox_refusal
    COMMAND ${Python3_EXECUTABLE} ${TERN_DOS_E2E}/run_dos.py --refusal --program $<TARGET_FILE:tern>)
