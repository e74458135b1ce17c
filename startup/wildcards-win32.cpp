// mingw-w64's C start-up expands wildcard patterns in the arguments (into
// the names of the matching files, through msvcrt.dll) only when the
// program defines this flag as non-zero.
extern "C" {
int _dowildcard = -1;
}
