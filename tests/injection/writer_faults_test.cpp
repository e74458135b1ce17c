// Faults met while the shell writes or splits: a prompt that cannot be
// written or is written short, a line end that cannot be written, memory
// that runs out while commands are handed on or arguments joined.
#include <gtest/gtest.h>

#include "injection.hpp"
#include "shell/tern.hpp"
#include "support/scripted_streams.hpp"
#include "support/testing.hpp"
#include "text/ustrings.hpp"

namespace {

// Runs the shell on standard files of the test's own, with the arguments
// Words; the real ones come back afterwards.
class Shell_Run : public testing::Test {
protected:
    void Run(Text_File& input, Text_File& output, std::vector<std::string> words = {}) {
        arguments_.Use(std::move(words));
        Standard_Input() = input;
        Standard_Output() = output;
        tern();
    }
    void TearDown() override {
        Standard_Input() = saved_input_;
        Standard_Output() = saved_output_;
        Take_Commands();
    }

private:
    Text_File saved_input_ = Standard_Input(), saved_output_ = Standard_Output();
    Argument_Vector arguments_;
};

// The prompt fails before anything is read, whether the write fails
// outright or takes only part of it.
TEST_F(Shell_Run, APromptThatCannotBeWrittenWholeIsADeviceError) {
    struct Case {
        size_t room;
        bool short_writes;
        std::string written;
    };
    const Case cases[] = {{0, false, ""}, {0, true, ""}, {3, true, "ter"}, {5, false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "room " << c.room << ", short " << c.short_writes);
        Input_File in(Input_File::Kind::Regular, "echo no;\nexit\n");
        Scripted_Output out(c.room, c.short_writes);
        EXPECT_EQ(Raised_By([&] { Run(in.File(), out.File()); }), Error_Kind::Device);
        EXPECT_EQ(out.Taken(), c.written);
        EXPECT_EQ(in.Rest(), "echo no;\nexit\n");
        EXPECT_TRUE(Take_Commands().empty());
    }
}

// Standard output goes straight to its descriptor: a write there that
// takes the prompt a piece at a time completes it, one that stops short
// is the device error, with what was taken already out.
TEST(Unbuffered_Prompt, IsWrittenWholeOrIsADeviceError) {
    struct Case {
        size_t room, piece;
        bool fails;
        std::string written;
    };
    const Case cases[] = {
        {0, 6, true, ""}, {3, 1, true, "ter"}, {5, 2, true, "tern$"},
        {6, 1, false, "tern$ "}, {100, 4, false, "tern$ "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "room " << c.room << ", piece " << c.piece);
        Output_File out;
        Text_File file = out.File();
        file.Unbuffered = true;
        Script_Writes_On(file.Descriptor, c.room, c.piece);
        Raised error = Error_Of([&] { Put_Text(file, "tern$ ", 6); });
        Script_Writes_On(-1, 0, 0);
        EXPECT_EQ(error.kind == Error_Kind::Device, c.fails);
        EXPECT_EQ(out.Content(), c.written);
        EXPECT_EQ(file.Column, c.fails ? 1u : 7u);
    }
}

// The second prompt fails after the first line ran.
TEST_F(Shell_Run, ALaterPromptThatFailsEndsTheLoop) {
    Input_File in(Input_File::Kind::Pipe, "echo one;\necho two;\n");
    Scripted_Output out(6, false);
    EXPECT_EQ(Raised_By([&] { Run(in.File(), out.File()); }), Error_Kind::Device);
    EXPECT_EQ(out.Taken(), "tern$ ");
    EXPECT_EQ(Take_Commands(), std::vector<std::string>{"echo one"});
}

// A line end that cannot be written, after Put_Line's text or when a file
// with an open line is closed.
TEST(Failing_Line_End, IsADeviceError) {
    Unbounded_String text("abc", 3);
    Scripted_Output after_text(3, false);
    EXPECT_EQ(Raised_By([&] { Put_Line(after_text.File(), text); }), Error_Kind::Device);
    EXPECT_EQ(after_text.Taken(), "abc");

    Scripted_Output at_close(3, true);
    Put(at_close.File(), text);
    EXPECT_EQ(Raised_By([&] { Close(at_close.File()); }), Error_Kind::Device);
    Close(at_close.File());  // the line end is not tried again
}

// Memory that runs out at the Nth allocation of argument mode, for every
// N: the commands before it ran, none after, nothing is left allocated.
// The last command is too long for the stack and has a block of its own.
TEST_F(Shell_Run, MemoryRunningOutInArgumentModeIsTheStorageError) {
    const std::string long_command = "echo " + std::string(300, 'd');
    const std::vector<std::string> words = {"echo a;", "echo", "b;echo c;", long_command + ";", "x"};
    const std::vector<std::string> all = {"echo a", " echo b", "echo c", " " + long_command};
    Input_File in(Input_File::Kind::Regular, "");
    Scripted_Output out(0, false);
    for (size_t nth = 1;; ++nth) {
        SCOPED_TRACE(testing::Message() << "allocation " << nth);
        long live = Blocks_Live();
        Fail_Allocation(nth);
        Raised error = Error_Of([&] { Run(in.File(), out.File(), words); });
        bool reached = Allocations_Asked() >= nth;
        Fail_Allocation(0);
        EXPECT_EQ(Blocks_Live(), live);
        std::vector<std::string> ran = Take_Commands();
        if (!reached) {
            EXPECT_EQ(error.message, "no error");
            EXPECT_EQ(ran, all);
            break;
        }
        EXPECT_EQ(error.kind, Error_Kind::Storage);
        EXPECT_EQ(error.message, "heap exhausted");
        ASSERT_LT(ran.size(), all.size());
        EXPECT_EQ(ran, std::vector<std::string>(all.begin(), all.begin() + ran.size()));
    }
}

}  // namespace
