# The tests of the DOS build, run by ctest in its build folder: the whole
# DOS test set (the shared table, with the argument rules among its DOS
# cases, and the fault cases) under DOSBox and on each QEMU machine of the
# DOS test kit, one start of the machine each; the refusal where no 32-bit
# program can run; the agreement of the nasm and C++ layouts.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(tern_dos_runner ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/e2e/run_dos.py)
set(tern_dos_set --testrun $<TARGET_FILE:testrun>
    --table $<TARGET_FILE:tern>=${PROJECT_SOURCE_DIR}/tests/e2e/cases.txt
    --table $<TARGET_FILE:faults>=${CMAKE_CURRENT_SOURCE_DIR}/tests/faults.txt)

add_test(NAME dos_layout
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/check_layout.py
        ${CMAKE_CURRENT_SOURCE_DIR})

# MACHINE, the mode the runtime must choose there, and what a resident
# DPMI host keeps in its pool (run_dos.py says why).
set(tern_dos_machines
    dosbox raw-xms -
    dosbox-bios raw-bios -
    plain raw-bios -
    xms raw-xms -
    vcpi vcpi -
    dpmi dpmi xms
    vcpi-dpmi dpmi xms,ems)
while(tern_dos_machines)
  list(POP_FRONT tern_dos_machines machine mode kept)
  add_test(NAME dos_${machine} COMMAND ${tern_dos_runner} --machine ${machine}
      --expect-mode ${mode} --mode-probe $<TARGET_FILE:faults> --host-keeps ${kept}
      ${tern_dos_set})
endwhile()

# Keys pressed, a pipe of the command processor and a critical error, on
# each QEMU machine where tern runs (tests/e2e/dos_keys.py).
foreach(machine plain xms vcpi dpmi vcpi-dpmi)
  set(kept -)
  if(machine MATCHES "dpmi")
    set(kept xms,ems)
  endif()
  add_test(NAME dos_${machine}_keys
      COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/e2e/dos_keys.py
          --machine ${machine} --program $<TARGET_FILE:tern> --testrun $<TARGET_FILE:testrun>
          --host-keeps ${kept})
endforeach()

foreach(machine dosbox-ems v86)
  add_test(NAME dos_${machine}_refusal
      COMMAND ${tern_dos_runner} --machine ${machine} --refusal --program $<TARGET_FILE:tern>)
endforeach()

# The runner's status when the QEMU machines are missing.
get_property(tern_dos_tests DIRECTORY PROPERTY TESTS)
set_tests_properties(${tern_dos_tests} PROPERTIES SKIP_RETURN_CODE 77)
