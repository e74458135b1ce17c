# The command that the differential test's scripts run (probe.hpp), built
# for this system; the DOS build makes PROBE.EXE with the runtime's tools.
add_executable(probe differential/probe-${TERN_SYSTEM}.cpp)
