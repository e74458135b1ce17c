#include "text/text_io.hpp"

#include <gtest/gtest.h>

#include "support/testing.hpp"

namespace {

TEST(Text_File, RegularFlagComesFromTheFile) {
    Input_File regular(Input_File::Kind::Regular, "x");
    Input_File pipe(Input_File::Kind::Pipe, "x");
    EXPECT_TRUE(regular.File().Regular_File);
    EXPECT_FALSE(pipe.File().Regular_File);
}

// Closing ends an open line once; a closed line gets nothing.
TEST(Text_File, CloseEndsAnOpenLineOnce) {
    Output_File out;
    Put_Text(out.File(), "tern$ ", 6);
    Close(out.File());
    Close(out.File());
    EXPECT_FALSE(out.File().Is_Open);
    EXPECT_EQ(out.Content(), "tern$ \n");

    Output_File quiet;
    Close(quiet.File());
    EXPECT_EQ(quiet.Content(), "");
}

}  // namespace
