# The benchmark's table: a row cannot contradict itself (a median shown on
# its goal and called missed).
add_test(NAME bench-report
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/bench/report_test.py
        ${PROJECT_SOURCE_DIR}/bench)
