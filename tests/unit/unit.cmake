# The units of the core on every host system: Unbounded_String, the text
# layer and its reader, the splitter and the shell's two modes.
add_executable(unit_tests
    unit/unbounded_string_test.cpp
    unit/ustrings_test.cpp
    unit/text_io_test.cpp
    unit/parse_command_line_test.cpp
    unit/arguments_test.cpp
    unit/error_names_test.cpp
    unit/fault_report_test.cpp
    unit/write_pieces_test.cpp)
target_link_libraries(unit_tests PRIVATE tern_test_support GTest::gtest_main)
if(WIN32)
  target_link_options(unit_tests PRIVATE -static)
endif()
add_test(NAME unit COMMAND ${TERN_TEST_LAUNCHER} $<TARGET_FILE:unit_tests>)
