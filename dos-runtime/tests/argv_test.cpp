// The argument vector against a small fake file system and a fake heap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

#include "argv.hpp"
#include "dos.hpp"
#include "glob_match.hpp"

namespace {

using Words = std::vector<std::string>;

// ---------------------------------------------------------------- fixture

// Files by path, in "directory order", which is deliberately not sorted.
struct Fake_File {
    std::string path, content;
    bool unreadable;
};

std::vector<Fake_File> files = {
    {"ZETA.TXT", "", false},
    {"ALPHA.TXT", "", false},
    {"MID.TXT", "", false},
    {"README", "", false},
    {"SUB\\TWO.C", "", false},
    {"SUB\\ONE.C", "", false},
    {"B:X2.DAT", "", false},
    {"B:X1.DAT", "", false},
    {"R\\LIST.RSP", "one \"two three\"\r\n*.TXT\r\nfour\x1a five", false},
    {"R\\NESTED.RSP", "x @R\\LIST.RSP y", false},
    {"R\\SELF.RSP", "s @R\\SELF.RSP", false},
    {"R\\EMPTY.RSP", "", false},
    {"R\\CTRLZ.RSP", "\x1a after", false},
    {"R\\BLANK.RSP", "\r\n \t\r\n", false},
    {"R\\QUOTED.RSP", "\"*.TXT\" \"@R\\LIST.RSP\" @R\\EMPTY.RSP", false},
    {"R\\LINES.RSP", "\"a b\r\nc\" d\n\"\"", false},
    {"R\\BROKEN.RSP", "lost", true},
    {"R\\DEEP1.RSP", "1 @R\\DEEP2.RSP", false},
    {"R\\DEEP2.RSP", "2 @R\\DEEP3.RSP", false},
    {"R\\DEEP3.RSP", "3 @R\\DEEP4.RSP", false},
    {"R\\DEEP4.RSP", "4 @R\\DEEP5.RSP", false},
    {"R\\DEEP5.RSP", "5", false},
};

bool Same_Text(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

size_t Directory_End(const std::string& path) {
    size_t end = path.find_last_of("\\/:");
    return end == std::string::npos ? 0 : end + 1;
}

struct Search {
    std::string directory, pattern;
    size_t next;
} search;

bool Fake_Find_Next(char name[Found_Name_Size]) {
    for (; search.next < files.size(); ++search.next) {
        const std::string& path = files[search.next].path;
        size_t end = Directory_End(path);
        if (!Same_Text(path.substr(0, end), search.directory)) continue;
        if (!Glob_Matches(search.pattern.c_str(), path.c_str() + end)) continue;
        std::strcpy(name, path.c_str() + end);
        ++search.next;
        return true;
    }
    return false;
}

// Like a kernel that ends a name at the first character no name can hold
// (FreeDOS's does so at a semicolon).
bool Fake_Find_First(const char* pattern, char name[Found_Name_Size]) {
    std::string text = pattern;
    text = text.substr(0, text.find_first_of(std::string("+,;=[]<>|\x01", 10)));
    size_t end = Directory_End(text);
    for (char& c : text) c = c == '/' ? '\\' : c;
    search = Search{text.substr(0, end), text.substr(end), 0};
    return Fake_Find_Next(name);
}

// Open handles are indices into files; reads come in short pieces, so that
// a file takes several.
std::vector<int> open_handles;
std::vector<size_t> read_positions;
const size_t Piece = 5;

int Fake_Open(const char* path) {
    for (size_t i = 0; i < files.size(); ++i)
        if (Same_Text(files[i].path, path)) {
            open_handles.push_back(static_cast<int>(i));
            read_positions.resize(files.size());
            read_positions[i] = 0;
            return static_cast<int>(i);
        }
    return -1;
}

long Fake_Read(int handle, char* buffer, size_t size) {
    const Fake_File& file = files.at(static_cast<size_t>(handle));
    if (file.unreadable) return -1;
    size_t& at = read_positions[static_cast<size_t>(handle)];
    size_t got = std::min({size, Piece, file.content.size() - at});
    std::memcpy(buffer, file.content.data() + at, got);
    at += got;
    return static_cast<long>(got);
}

void Fake_Close(int handle) {
    auto it = std::find(open_handles.begin(), open_handles.end(), handle);
    ASSERT_NE(it, open_handles.end()) << "closed a handle that is not open";
    open_handles.erase(it);
}

// The heap: counts live blocks, and can fail from a given allocation on.
long live_blocks = 0;
long allocations_left = -1;  // -1: never fail

void* Fake_Allocate(size_t size) {
    if (allocations_left == 0) return nullptr;
    if (allocations_left > 0) --allocations_left;
    ++live_blocks;
    return std::malloc(size == 0 ? 1 : size);
}

void Fake_Release(void* block) {
    --live_blocks;
    std::free(block);
}

const Argument_System fake = {Fake_Allocate, Fake_Release, Fake_Find_First, Fake_Find_Next,
                              Fake_Open,     Fake_Read,    Fake_Close};

// A command tail as DOS lays it out: length byte, the text, CR.
std::vector<unsigned char> Tail(const std::string& text) {
    std::string bytes = static_cast<char>(text.size()) + text + '\r';
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

// The arguments after element 0 that Tail gives, checking the vector's shape.
Words Arguments_Of(const std::vector<unsigned char>& tail) {
    int count = -1;
    char** vector = Build_Arguments(fake, "C:\\TERN.EXE", tail.data(), &count);
    EXPECT_NE(vector, nullptr);
    if (vector == nullptr) return {"<null>"};
    EXPECT_EQ(live_blocks, 1) << "only the vector itself should stay";
    EXPECT_TRUE(open_handles.empty());
    EXPECT_STREQ(vector[0], "C:\\TERN.EXE");
    EXPECT_EQ(vector[count], nullptr);
    Words words(vector + 1, vector + count);
    Fake_Release(vector);
    return words;
}

// ------------------------------------------------------------------ cases

struct Case {
    std::string tail;
    Words arguments;
};

const Case cases[] = {
    // Splitting and quotes.
    {"", {}},
    {"  \t ", {}},
    {" a  b\tc ", {"a", "b", "c"}},
    {"a;b; c;", {"a;b;", "c;"}},
    {"\"a b\" c", {"a b", "c"}},
    {"a\"b c\"d", {"ab cd"}},
    {"\"\"", {""}},
    {"x \"\" y", {"x", "", "y"}},
    {"\"left open", {"left open"}},
    {"\"\t\"", {"\t"}},
    // Patterns: sorted, directory part kept as typed, no match kept.
    {"*.TXT", {"ALPHA.TXT", "MID.TXT", "ZETA.TXT"}},
    {"a *.txt b", {"a", "ALPHA.TXT", "MID.TXT", "ZETA.TXT", "b"}},
    {"SUB\\*.C", {"SUB\\ONE.C", "SUB\\TWO.C"}},
    {"sub/?NE.C", {"sub/ONE.C"}},
    {"B:X?.DAT", {"B:X1.DAT", "B:X2.DAT"}},
    {"*.NONE", {"*.NONE"}},
    {"NO\\*.TXT", {"NO\\*.TXT"}},
    {"\"*.TXT\"", {"*.TXT"}},
    {"M\"\"*.TXT", {"M*.TXT"}},
    {"README", {"README"}},
    // A character no name can hold: kept as typed, whatever the kernel's
    // search would make of it.
    {"*.TXT;", {"*.TXT;"}},
    {"*.TXT;x *.T?T, ?+.C [*] SUB\\*.C=", {"*.TXT;x", "*.T?T,", "?+.C", "[*]", "SUB\\*.C="}},
    {"*.TXT\x01", {"*.TXT\x01"}},
    // Response files.
    {"@R\\LIST.RSP", {"one", "two three", "ALPHA.TXT", "MID.TXT", "ZETA.TXT", "four"}},
    {"a @r\\empty.rsp b", {"a", "b"}},
    {"@R\\CTRLZ.RSP", {}},
    {"@R\\BLANK.RSP", {}},
    {"@R\\MISSING.RSP", {"@R\\MISSING.RSP"}},
    {"@R\\BROKEN.RSP", {"@R\\BROKEN.RSP"}},
    {"@", {"@"}},
    {"@*.TXT", {"@*.TXT"}},
    {"\"@R\\LIST.RSP\"", {"@R\\LIST.RSP"}},
    {"@R\\QUOTED.RSP", {"*.TXT", "@R\\LIST.RSP"}},
    {"@R\\LINES.RSP", {"a b", "c d", ""}},
    {"@R\\NESTED.RSP",
     {"x", "one", "two three", "ALPHA.TXT", "MID.TXT", "ZETA.TXT", "four", "y"}},
    {"@R\\DEEP1.RSP", {"1", "2", "3", "4", "@R\\DEEP5.RSP"}},
    {"@R\\SELF.RSP", {"s", "s", "s", "s", "@R\\SELF.RSP"}},
};

TEST(Build_Arguments, FollowsTheRulesForEachCommandTail) {
    for (const Case& c : cases)
        EXPECT_EQ(Arguments_Of(Tail(c.tail)), c.arguments) << "tail \"" << c.tail << "\"";
}

// DOS ends the tail at its length byte or at the CR, whichever comes first;
// the PSP has room for 126 characters and the CR, so a larger length byte
// is taken as 126.
TEST(Build_Arguments, TakesTheTailUpToItsLengthOrCr) {
    std::vector<unsigned char> shorter = Tail("abc def");
    shorter[0] = 3;
    EXPECT_EQ(Arguments_Of(shorter), Words{"abc"});
    std::vector<unsigned char> early_cr = Tail("ab\rcd");
    EXPECT_EQ(Arguments_Of(early_cr), Words{"ab"});
    std::vector<unsigned char> too_long = Tail(std::string(200, 'w'));
    too_long[0] = 255;
    EXPECT_EQ(Arguments_Of(too_long), Words{std::string(Command_Tail_Room, 'w')});
}

// A response file may be far longer than a command tail, in words and in
// the length of one word.
TEST(Build_Arguments, ReadsLongResponseFiles) {
    std::string big, word(3000, 'w');
    Words expected;
    for (int i = 0; i < 300; ++i) {
        std::string numbered = std::to_string(i) + word;
        big += numbered + (i % 2 ? "\r\n" : " ");
        expected.push_back(numbered);
    }
    files.push_back({"BIG.RSP", big, false});
    EXPECT_EQ(Arguments_Of(Tail("@BIG.RSP")), expected);
    files.pop_back();
}

// Whichever allocation fails, the result is null with count 0, nothing is
// left allocated and no file open; once memory suffices the vector is whole.
TEST(Build_Arguments, RunningOutOfMemoryGivesNullAndLeaksNothing) {
    const std::vector<unsigned char> tail = Tail("a @R\\NESTED.RSP SUB\\*.C \"q r\"");
    const Words whole = {"a", "x", "one", "two three", "ALPHA.TXT", "MID.TXT", "ZETA.TXT",
                         "four", "y", "SUB\\ONE.C", "SUB\\TWO.C", "q r"};
    long failures = 0;
    for (long budget = 0;; ++budget) {
        allocations_left = budget;
        int count = -1;
        char** vector = Build_Arguments(fake, "TERN", tail.data(), &count);
        allocations_left = -1;
        if (vector != nullptr) {
            Words words(vector + 1, vector + count);
            Fake_Release(vector);
            EXPECT_EQ(words, whole);
            break;
        }
        ++failures;
        EXPECT_EQ(count, 0);
        EXPECT_EQ(live_blocks, 0) << "with " << budget << " allocations";
        EXPECT_TRUE(open_handles.empty()) << "with " << budget << " allocations";
        ASSERT_LT(budget, 1000) << "never succeeded";
    }
    EXPECT_GT(failures, 5);
}

}  // namespace
