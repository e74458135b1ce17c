#include <gtest/gtest.h>

#include <string>

#include "base/errors.hpp"

namespace {

// The contract of the names, not of the switch: the report prints them,
// the manual lists them and scripts match them, so each is fixed, whether
// or not ordinary use raises its kind.  The end-to-end cases see five of
// them in real reports; STATUS_ERROR and MODE_ERROR, which the program
// never raises on its own, are held only here.
TEST(Error_Name, EveryKindHasItsFixedName) {
    const struct {
        Error_Kind kind;
        const char* name;
    } table[] = {
        {Error_Kind::End_Of_Input, "END_OF_INPUT_ERROR"},
        {Error_Kind::Device, "DEVICE_ERROR"},
        {Error_Kind::Status, "STATUS_ERROR"},
        {Error_Kind::Mode, "MODE_ERROR"},
        {Error_Kind::Constraint, "CONSTRAINT_ERROR"},
        {Error_Kind::Program, "PROGRAM_ERROR"},
        {Error_Kind::Storage, "STORAGE_ERROR"},
    };
    for (const auto& row : table) EXPECT_EQ(std::string(Error_Name(row.kind)), row.name);
}

}  // namespace
