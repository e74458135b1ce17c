// The line reader on arbitrary bytes, through a regular file, a pipe and
// a stream that hands the bytes over in pieces of any size: the lines read
// are those of a plain model, and joined with their line feeds they give
// back the input, less the page marks dropped on a regular file, with the
// last line feed optional.
//
// The first byte of an input picks the piece size, the second whether the
// pieced stream counts as a regular file and whether each byte 1 stands
// for a run of Run_Length letters, so that short inputs make lines that
// cross the reader's 1024-character chunks.
#include <stddef.h>
#include <stdint.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "property.hpp"
#include "support/scripted_streams.hpp"
#include "support/testing.hpp"
#include "text/ustrings.hpp"

namespace {

const size_t None = std::string::npos;
const size_t Run_Length = 1021;
const size_t Most = 12000;  // a dozen chunks; a pipe takes it without being read

// Every line of File up to the end of input, which must come as the
// end-of-input error and leave Item as it was.
std::vector<std::string> Read_All(Text_File& file) {
    std::vector<std::string> lines;
    Unbounded_String item;
    for (;;) {
        try {
            Get_Line(file, item);
        } catch (const Raised& error) {
            Expect(error.kind == Error_Kind::End_Of_Input, "a read ended in another error");
            Expect(Text_Of(item) == (lines.empty() ? "" : lines.back()), "the end of input changed Item");
            return lines;
        }
        lines.push_back(Text_Of(item));
    }
}

// The lines of Input the plain way: up to each line feed, a form feed
// right after it skipped on a regular file, and a last line without one.
std::vector<std::string> Model(const std::string& input, bool regular) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < input.size();) {
        size_t end = input.find('\n', at);
        if (end == None) end = input.size();
        lines.push_back(input.substr(at, end - at));
        at = end + 1;
        if (regular && at < input.size() && input[at] == '\f') ++at;
    }
    return lines;
}

// The lines joined with a line feed each must be Input without its page
// marks, plus a line feed when it ends without one.
void Check_Joined(const std::string& input, bool regular, const std::vector<std::string>& lines) {
    std::string kept, joined;
    for (size_t i = 0; i < input.size(); ++i)
        if (!(regular && i > 0 && input[i] == '\f' && input[i - 1] == '\n')) kept.push_back(input[i]);
    if (!kept.empty() && kept.back() != '\n') kept.push_back('\n');
    for (const std::string& line : lines) joined += line + "\n";
    Expect(joined == kept, "the lines joined are not the input");
}

void Check(Text_File& file, const std::string& input) {
    std::vector<std::string> lines = Read_All(file);
    Check_Joined(input, file.Regular_File, lines);
    Expect(lines == Model(input, file.Regular_File), "the lines differ from the model's");
}

// Input on a regular file in memory, and on a pipe.
void Check_Real_Files(const std::string& input) {
    int fd = memfd_create("fuzz_reader", 0);
    Expect(fd >= 0 && write(fd, input.data(), input.size()) == static_cast<ssize_t>(input.size()) &&
               lseek(fd, 0, SEEK_SET) == 0, "memfd");
    FILE* regular = fdopen(fd, "rb");
    Text_File file;
    Open(file, regular, fd, File_Mode::In_File);
    Expect(file.Regular_File, "a memfd is a regular file");
    Check(file, input);
    fclose(regular);

    int fds[2];
    Expect(pipe(fds) == 0 && write(fds[1], input.data(), input.size()) == static_cast<ssize_t>(input.size()),
           "pipe");
    close(fds[1]);
    FILE* piped = fdopen(fds[0], "rb");
    Open(file, piped, fds[0], File_Mode::In_File);
    Expect(!file.Regular_File, "a pipe is no regular file");
    Check(file, input);
    fclose(piped);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t piece = size_t{data[0]} + 1;
    const bool regular = data[1] & 1, runs = data[1] & 2;
    std::string input;
    for (size_t i = 2; i < size && input.size() < Most; ++i) {
        if (runs && data[i] == 1)
            input.append(Run_Length, 'r');
        else
            input.push_back(static_cast<char>(data[i]));
    }
    if (input.size() > Most) input.resize(Most);
    Check_Real_Files(input);
    Scripted_Input pieces(input, piece, Never, regular);
    Check(pieces.File(), input);
    return 0;
}
