#include <gtest/gtest.h>

#include <string>

#include "startup/termination.hpp"

namespace {

std::string written_to_error;

bool Record(int descriptor, const char* text, size_t length) noexcept {
    if (descriptor == 2) written_to_error.append(text, length);
    return true;
}

// The fault path gathers the report in a buffer of its own: the same
// bytes as the report of any other error, carriage returns left out, and
// a message longer than the buffer written whole.
TEST(Report_Fault, WritesTheReportWhole) {
    const std::string long_message(1000, 'm');
    const struct {
        Error_Kind kind;
        std::string message, report;
    } table[] = {
        {Error_Kind::Storage, "stack overflow (or erroneous memory access)",
         "\nraised STORAGE_ERROR : stack overflow (or erroneous memory access)\n"},
        {Error_Kind::Program, "", "\nraised PROGRAM_ERROR\n"},
        {Error_Kind::Constraint, "\rSIG\rBUS\r", "\nraised CONSTRAINT_ERROR : SIGBUS\n"},
        {Error_Kind::Storage, long_message, "\nraised STORAGE_ERROR : " + long_message + "\n"},
    };
    for (const auto& row : table) {
        written_to_error.clear();
        Report_Fault(row.kind, row.message.c_str(), Record);
        EXPECT_EQ(written_to_error, row.report);
    }
}

}  // namespace
