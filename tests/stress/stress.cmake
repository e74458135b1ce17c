# The program with a dosshell that tallies what it is handed instead of
# running it, for the stress runs of tests/stress/stress.py (Linux).
if(TERN_SYSTEM STREQUAL "linux")
  tern_add_program(tern_tally stress/tally_dosshell.cpp)
endif()
