#include <gtest/gtest.h>

#include <string>

#include "base/errors.hpp"

namespace {

// The report prints these names; each is fixed, whether or not ordinary
// use ever raises its kind.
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
