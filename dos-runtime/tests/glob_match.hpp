// The wildcard match of the tests' fake file systems.
#ifndef TERN_DOS_TESTS_GLOB_MATCH_HPP
#define TERN_DOS_TESTS_GLOB_MATCH_HPP

#include <cctype>

// Whether Name matches Pattern: * any run of characters, ? any one,
// letters in either case.  Simpler than DOS's 8.3 rules, enough for tests.
inline bool Glob_Matches(const char* pattern, const char* name) {
    if (*pattern == '\0') return *name == '\0';
    if (*pattern == '*')
        return Glob_Matches(pattern + 1, name) || (*name && Glob_Matches(pattern, name + 1));
    if (*name == '\0') return false;
    return (*pattern == '?' || std::toupper(*pattern) == std::toupper(*name)) &&
           Glob_Matches(pattern + 1, name + 1);
}

#endif
