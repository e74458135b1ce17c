# The shared table of end-to-end cases against this build's program, and on
# Linux the program reading a record device and at a terminal.

# A sanitizer reserves more address space than any limit-as case allows,
# and its leak check at the exit needs a thread, which one-process denies,
# and descriptors, which limit-files denies.
set(TERN_E2E_SKIP "")
if(TERN_SANITIZE)
  set(TERN_E2E_SKIP --skip-setup limit-as --skip-setup one-process --skip-setup limit-files)
endif()

# Commands that the cases run besides the system's own, copied into each
# case's folder: on Windows an exact reader in place of head.  A pipe on
# Windows is made by the feeder, a Windows program, as well as by the host.
set(TERN_E2E_TOOLS "")
if(TERN_SYSTEM STREQUAL "win32")
  add_executable(e2e_head e2e/head-win32.cpp)
  set_target_properties(e2e_head PROPERTIES OUTPUT_NAME head)
  add_executable(feed ${PROJECT_SOURCE_DIR}/tools/feed.cpp)
  set(TERN_E2E_TOOLS --tool $<TARGET_FILE:e2e_head> --feeder $<TARGET_FILE:feed>)
endif()

add_test(NAME e2e
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/run.py
        --system ${TERN_SYSTEM} --program $<TARGET_FILE:tern> ${TERN_RUNNER_OPTIONS}
        ${TERN_E2E_TOOLS}
        --cases ${CMAKE_CURRENT_SOURCE_DIR}/e2e/cases.txt ${TERN_E2E_SKIP})

if(TERN_SYSTEM STREQUAL "linux")
  add_test(NAME record-device
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/record_device.py
          ${TERN_LAUNCHER_OPTIONS} $<TARGET_FILE:tern>)
  add_test(NAME tty-interrupt
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/tty_interrupt.py
          ${TERN_LAUNCHER_OPTIONS} $<TARGET_FILE:tern>)
endif()
