// The INT 21h services of the argument vector, against an emulation of the
// DOS calls they make (set DTA, FindFirst, FindNext, open, read, close)
// that keeps its search state in the DTA, as DOS does, and checks the
// registers it is given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "argv_dos.hpp"
#include "glob_match.hpp"
#include "dos.hpp"

namespace {

// The transfer buffer: small, so that a file takes several reads and a
// long path does not fit, or as large as the program's, where each read
// asks for less than the buffer holds.
const uint16_t Segment = 0x1234;
const size_t Small = 256, Large = 8192;
size_t Size = Small;
char transfer[Large];

struct Dos_File {
    std::string name, content;
    uint8_t attributes;  // 02h hidden, 10h directory
};

std::vector<Dos_File> disk = {
    {"B.TXT", "", 0},
    {"A.TXT", "", 0x01},  // read-only is still a normal file
    {"H.TXT", "", 0x02},
    {"D.TXT", "", 0x10},
    {"C.TXT", "", 0x20},
    {"LIST.RSP", "one *.TXT", 0},
};

std::string problems;  // what the emulation found wrong in a call
size_t dta = Large;    // offset of the DTA in the transfer buffer; unset
std::string failing_read;  // a file whose reads DOS fails
std::vector<int> open_files;
std::vector<size_t> positions;

// The offset that DS:DX addresses in the transfer buffer.
size_t Address(const Real_Registers& r) {
    if (r.ds != Segment || (r.edx & 0xffff) >= Size) problems += "DS:DX outside the buffer; ";
    return r.edx & 0xffff;
}

// FindFirst and FindNext: the DTA's reserved bytes hold the search, the
// pattern at 01h and the next entry at 00h; the found name goes to 1Eh.
bool Search(Real_Registers& r, bool first) {
    if (dta + 43 > Size) return problems += "no DTA of the program's own; ", false;
    char* area = transfer + dta;
    if (first) {
        std::string pattern(transfer + Address(r));
        std::strncpy(area + 1, pattern.c_str(), 19);
        area[0] = 0;
        area[20] = static_cast<char>(r.ecx & 0xff);
    }
    for (size_t i = static_cast<unsigned char>(area[0]); i < disk.size(); ++i) {
        bool excluded = disk[i].attributes & ~area[20] & 0x16;
        if (excluded || !Glob_Matches(area + 1, disk[i].name.c_str())) continue;
        area[0] = static_cast<char>(i + 1);
        std::strcpy(area + 0x1e, disk[i].name.c_str());
        return true;
    }
    r.eax = 0x12;
    return false;
}

bool Open(Real_Registers& r) {
    if ((r.eax & 0xff) != 0) problems += "open not for reading; ";
    for (size_t i = 0; i < disk.size(); ++i)
        if (disk[i].name == transfer + Address(r)) {
            r.eax = static_cast<uint32_t>(i + 5);
            open_files.push_back(static_cast<int>(r.eax));
            positions.resize(disk.size());
            positions[i] = 0;
            return true;
        }
    r.eax = 2;
    return false;
}

bool Read(Real_Registers& r) {
    size_t file = r.ebx - 5, wanted = r.ecx & 0xffff, at = Address(r);
    if (at + wanted > Size) return problems += "read beyond the buffer; ", false;
    if (disk.at(file).name == failing_read) return r.eax = 5, false;  // access denied
    size_t got = std::min(wanted, disk.at(file).content.size() - positions[file]);
    std::memcpy(transfer + at, disk[file].content.data() + positions[file], got);
    positions[file] += got;
    r.eax = static_cast<uint32_t>(got);
    return true;
}

bool Close(Real_Registers& r) {
    auto it = std::find(open_files.begin(), open_files.end(), static_cast<int>(r.ebx));
    if (it == open_files.end()) return problems += "closed a handle not open; ", false;
    open_files.erase(it);
    return true;
}

}  // namespace

void Real_Mode_Interrupt(uint8_t number, Real_Registers& r) {
    if (number != 0x21) problems += "not INT 21h; ";
    bool done = false;
    switch ((r.eax >> 8) & 0xff) {
        case 0x1a: dta = Address(r); done = true; break;
        case 0x4e: done = Search(r, true); break;
        case 0x4f: done = Search(r, false); break;
        case 0x3d: done = Open(r); break;
        case 0x3f: done = Read(r); break;
        case 0x3e: done = Close(r); break;
        default: problems += "unexpected function; ";
    }
    r.flags = done ? 0 : Carry_Flag;
}

// No Ctrl-C on the host.
extern "C" {
volatile uint8_t tern_interrupted = 0;
}
void Dos_End_Interrupted() { std::abort(); }

char* Transfer_Buffer() { return transfer; }
uint16_t Transfer_Segment() { return Segment; }
size_t Transfer_Size() { return Size; }

namespace {

TEST(Build_Argument_Vector, UsesTheDosCallsAsDocumented) {
    disk.push_back({"BIG.RSP", std::string(600, 'b') + " end", 0});
    std::string text = "*.TXT @LIST.RSP @NONE.RSP \"*.TXT\" @BIG.RSP";
    std::string bytes = static_cast<char>(text.size()) + text + '\r';
    std::vector<unsigned char> tail(bytes.begin(), bytes.end());

    int count = 0;
    char** vector = Build_Argument_Vector("C:\\TERN.EXE", tail.data(), &count);
    ASSERT_NE(vector, nullptr);
    std::vector<std::string> words(vector, vector + count);
    std::free(vector);
    const std::vector<std::string> expected = {
        "C:\\TERN.EXE", "A.TXT", "B.TXT", "C.TXT", "one", "A.TXT", "B.TXT", "C.TXT",
        "@NONE.RSP", "*.TXT", std::string(600, 'b'), "end"};
    EXPECT_EQ(words, expected);
    EXPECT_EQ(problems, "");
    EXPECT_TRUE(open_files.empty());

    vector = Build_Argument_Vector("P", tail.data(), &count, false);
    ASSERT_NE(vector, nullptr);
    words.assign(vector, vector + count);
    std::free(vector);
    const std::vector<std::string> split = {"P", "*.TXT", "@LIST.RSP", "@NONE.RSP", "*.TXT",
                                            "@BIG.RSP"};
    EXPECT_EQ(words, split);
}

// Each read asks for what the argument buffer has room for, which is less
// than the program's transfer buffer holds: the same words come out.
TEST(Build_Argument_Vector, ReadsWithTheProgramsTransferBuffer) {
    Size = Large;
    std::string text = "@BIG.RSP";
    std::string bytes = static_cast<char>(text.size()) + text + '\r';
    std::vector<unsigned char> tail(bytes.begin(), bytes.end());
    int count = 0;
    char** vector = Build_Argument_Vector("P", tail.data(), &count);
    Size = Small;
    ASSERT_NE(vector, nullptr);
    std::vector<std::string> words(vector, vector + count);
    std::free(vector);
    EXPECT_EQ(words, (std::vector<std::string>{"P", std::string(600, 'b'), "end"}));
    EXPECT_EQ(problems, "");
}

// A pattern or a response file whose path does not fit the transfer buffer
// (words that long come from a response file) is never searched or
// opened: the word stays.  So does an @ word whose
// file DOS fails to read, and the file is closed.
TEST(Build_Argument_Vector, KeepsWordsItCannotPassToDos) {
    std::string long_pattern = std::string(200, 'D') + "\\*.TXT";
    disk.push_back({"BAD.RSP", "never", 0});
    disk.push_back({"LONG.RSP", long_pattern + " @" + std::string(200, 'R'), 0});
    failing_read = "BAD.RSP";
    std::string text = "@LONG.RSP @BAD.RSP";
    std::string bytes = static_cast<char>(text.size()) + text + '\r';
    std::vector<unsigned char> tail(bytes.begin(), bytes.end());
    int count = 0;
    char** vector = Build_Argument_Vector("P", tail.data(), &count);
    failing_read.clear();
    ASSERT_NE(vector, nullptr);
    std::vector<std::string> words(vector, vector + count);
    std::free(vector);
    EXPECT_EQ(words, (std::vector<std::string>{"P", long_pattern, "@" + std::string(200, 'R'),
                                               "@BAD.RSP"}));
    EXPECT_EQ(problems, "");
    EXPECT_TRUE(open_files.empty());
}

}  // namespace
