# The tests of the DOS build, run by ctest in its build folder: the whole
# DOS test set (the shared table, with the argument rules among its DOS
# cases, and the fault cases) under DOSBox and on each QEMU machine of the
# DOS test kit, one start of the machine each; the refusal where no 32-bit
# program can run; the agreement of the nasm and C++ layouts; no code that
# nothing calls in the programs; the stack that the functions skipping the
# stack's check may use.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(tern_dos_runner ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/e2e/run_dos.py)
set(tern_dos_set --testrun $<TARGET_FILE:testrun>
    --table $<TARGET_FILE:tern>=${PROJECT_SOURCE_DIR}/tests/e2e/cases.txt
    --table $<TARGET_FILE:faults>=${CMAKE_CURRENT_SOURCE_DIR}/tests/faults.txt)

add_test(NAME dos_layout
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/check_layout.py
        ${CMAKE_CURRENT_SOURCE_DIR})

# Every section linked into the programs is reached from the start-up
# (their map files against the objects' relocations): the link drops what
# nothing calls.
add_test(NAME dos_dead_code
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/check_dead_code.py
        --script ${CMAKE_CURRENT_SOURCE_DIR}/dos.ld --readelf ${CMAKE_READELF}
        $<TARGET_FILE_DIR:tern>/TERN.map $<TARGET_FILE_DIR:testrun>/TESTRUN.map
        $<TARGET_FILE_DIR:faults>/FAULTS.map $<TARGET_FILE_DIR:probe>/PROBE.map)

# The runtime's files call one another without a circle (their objects'
# symbols), as their includes do.
add_test(NAME dos_calls
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/check_calls.py
        --nm ${CMAKE_NM} $<TARGET_OBJECTS:tern_dos_runtime>
    COMMAND_EXPAND_LISTS)

# Every function built for the split stack that skips its check is a leaf
# that fits the room kept below the stack's limit.
add_test(NAME dos_leaf_stack
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/check_leaf_stack.py
        --objdump ${CMAKE_OBJDUMP} --layout ${CMAKE_CURRENT_SOURCE_DIR}/asm/layout.inc
        $<TARGET_OBJECTS:tern_core> $<TARGET_OBJECTS:tern_dos_runtime>
    COMMAND_EXPAND_LISTS)
add_test(NAME dos_leaf_stack-check
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/check_leaf_stack_test.py
        --cxx ${CMAKE_CXX_COMPILER} --objdump ${CMAKE_OBJDUMP}
        --layout ${CMAKE_CURRENT_SOURCE_DIR}/asm/layout.inc)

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

# What tern leaves for the programs after it (a resident program, INT 15h,
# memory written by a command), at 16 MiB, at 64 MiB, where arguments of
# 9 MB must fit (as much memory in every mode), and at 256 MiB, where a
# line of 70 MB must be read whole and the fault table's checks of the
# memory held must still see it: MACHINE, whether tern takes the BIOS's
# memory there, what a resident DPMI host keeps.  The host cannot take its
# real-mode hooks out once a program has hooked INT 21h or 2Fh after it,
# so there the resident program leaves the host's vectors changed too.
set(tern_dos_tools)
foreach(tool resident int15 clobber alloc15 holdxms)
  string(TOUPPER ${tool} name)
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}.COM
      COMMAND ${CMAKE_ASM_NASM_COMPILER} -f bin -I${CMAKE_CURRENT_SOURCE_DIR}/tools/
          -o ${CMAKE_CURRENT_BINARY_DIR}/${name}.COM
          ${CMAKE_CURRENT_SOURCE_DIR}/tools/${tool}.asm
      DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tools/${tool}.asm
          ${CMAKE_CURRENT_SOURCE_DIR}/tools/block_move.inc)
  list(APPEND tern_dos_tools ${CMAKE_CURRENT_BINARY_DIR}/${name}.COM)
endforeach()
add_custom_target(dos_test_tools ALL DEPENDS ${tern_dos_tools})
set(tern_state_runner ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/machine_state.py
    --program $<TARGET_FILE:tern> --testrun $<TARGET_FILE:testrun>
    --tools ${CMAKE_CURRENT_BINARY_DIR})
set(tern_state_machines
    dosbox-bios --bios-memory -
    plain --bios-memory -
    xms - -
    vcpi - -
    dpmi - xms
    vcpi-dpmi - xms,ems)
set(tern_host_vectors 08,09,0A,0B,0C,0D,0E,0F,15,1C,21,2F,70,71,72,73,74,75,76,77)
while(tern_state_machines)
  list(POP_FRONT tern_state_machines machine bios kept)
  if(bios STREQUAL "-")
    set(bios "")
  endif()
  if(NOT kept STREQUAL "-")
    set(bios ${bios} --resident-vectors ${tern_host_vectors})
  endif()
  # At 16 MiB on a DPMI host, a line longer than the machine's memory,
  # whose growth asks for a block larger than the machine before it takes
  # what is left: a host may grant that block without the memory behind it.
  set(beyond)
  if(NOT kept STREQUAL "-")
    set(beyond --beyond 16000000)
  endif()
  add_test(NAME dos_state_${machine} COMMAND ${tern_state_runner} --machine ${machine}
      ${bios} --host-keeps ${kept} ${beyond})
  if(NOT machine MATCHES "^dosbox")
    add_test(NAME dos_faults_256_${machine} COMMAND ${tern_dos_runner} --machine ${machine}
        --memory 256 --testrun $<TARGET_FILE:testrun> --host-keeps ${kept}
        --table $<TARGET_FILE:faults>=${CMAKE_CURRENT_SOURCE_DIR}/tests/faults.txt)
    add_test(NAME dos_state_64_${machine} COMMAND ${tern_state_runner} --machine ${machine}
        ${bios} --host-keeps ${kept} --memory 64 --arguments 9000000)
    add_test(NAME dos_state_256_${machine} COMMAND ${tern_state_runner} --machine ${machine}
        ${bios} --host-keeps ${kept} --memory 256 --line 70000000)
  endif()
endwhile()

# Programs that took memory on the answers of tern's INT 15h hook (a
# classic allocator, the kit's DPMI host), then a line of 6 MB that the
# heap must hold without their memory, where tern takes the BIOS's.
add_test(NAME dos_state_32_plain COMMAND ${tern_state_runner} --machine plain --bios-memory
    --memory 32 --foreign 6000000)

# XMS held up to about 2 GiB, so that the first blocks of the VCPI
# client lie at 2 GiB, on a machine of 3 GiB.
add_test(NAME dos_state_3072_vcpi COMMAND ${tern_state_runner} --machine vcpi --memory 3072
    --hold 2093056)

foreach(machine dosbox-ems v86)
  add_test(NAME dos_${machine}_refusal
      COMMAND ${tern_dos_runner} --machine ${machine} --refusal --program $<TARGET_FILE:tern>)
endforeach()

# The runner's status when the QEMU machines are missing.
get_property(tern_dos_tests DIRECTORY PROPERTY TESTS)
set_tests_properties(${tern_dos_tests} PROPERTIES SKIP_RETURN_CODE 77)
