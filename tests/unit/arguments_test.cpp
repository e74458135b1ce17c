#include "base/arguments.hpp"

#include <gtest/gtest.h>

#include "shell/tern.hpp"
#include "support/testing.hpp"

namespace {

// Records Words as main's vector, with a program name in front.
class Arguments : public testing::Test {
protected:
    void Use(std::vector<std::string> words) { vector_.Use(std::move(words)); }

private:
    Argument_Vector vector_;
};

TEST_F(Arguments, CountLeavesOutTheProgramName) {
    Use({});
    EXPECT_EQ(Argument_Count(), 0u);
    Use({"a b", ""});
    EXPECT_EQ(Argument_Count(), 2u);
    EXPECT_EQ(std::string(Argument(1)), "a b");
    EXPECT_EQ(std::string(Argument(2)), "");
    EXPECT_EQ(Raised_By([] { Argument(3); }), Error_Kind::Constraint);
    EXPECT_EQ(Raised_By([] { Argument(0); }), Error_Kind::Constraint);
}

// Argument mode joins the arguments, each followed by one blank, and runs
// what the semicolons end in that one line.
TEST_F(Arguments, ArgumentModeJoinsWithOneBlankEach) {
    struct {
        std::vector<std::string> words;
        std::vector<std::string> commands;
    } cases[] = {
        {{"a;", "b;"}, {"a", " b"}},
        {{"echo", "x;"}, {"echo x"}},
        {{"", "a;"}, {" a"}},
        {{"exit"}, {}},
        {{"a;b"}, {"a"}},
        {{"a ;; b;"}, {"a "}},
    };
    Take_Commands();
    for (auto& c : cases) {
        Use(c.words);
        tern();
        EXPECT_EQ(Take_Commands(), c.commands);
    }
}

}  // namespace
