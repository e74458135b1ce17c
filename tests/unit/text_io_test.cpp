#include "text/text_io.hpp"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/types.h>
#include <unistd.h>
#endif

#include "support/testing.hpp"

namespace {

TEST(Text_File, RegularFlagComesFromTheFile) {
    Input_File regular(Input_File::Kind::Regular, "x");
    Input_File pipe(Input_File::Kind::Pipe, "x");
    EXPECT_TRUE(regular.File().Regular_File);
    EXPECT_FALSE(pipe.File().Regular_File);
}

#if !defined(_WIN32)
// The flag must hold for files too large for a 32-bit size as well.
TEST(Text_File, AFileOf3GiBIsARegularFile) {
    FILE* stream = tmpfile();
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(ftruncate(fileno(stream), off_t(3) << 30), 0);  // sparse: costs no disk
    Text_File file;
    Open(file, stream, fileno(stream), File_Mode::In_File);
    EXPECT_TRUE(file.Regular_File);
    fclose(stream);
}
#endif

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
