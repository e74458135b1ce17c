// main's argument vector, built from the DOS command tail.
//
// The rules, in the order they apply to each word:
// - Words are separated by blanks and tabs (in a response file also by CR
//   and LF).  A double quote opens or closes a quoted stretch, in which
//   blanks and tabs are kept; the quotes themselves are removed, so "a b"
//   gives a b, a"b c"d gives ab cd and "" an empty argument.  A quote left
//   open ends at the end of the line.  There is no escape: an argument
//   cannot hold a double quote.
// - A word that held a quote anywhere is taken as it is: never expanded as
//   a pattern, never read as a response file.
// - A word that begins with @ names a response file: it is replaced by the
//   words of that file, split as above and expanded in turn; Ctrl-Z ends
//   the file.  Response files nest four deep; an @ word met deeper than that
//   (a file that names itself, say) stays as it is.  A file that cannot be
//   opened or read leaves the @ word as it is.  An @ word is never taken as
//   a pattern.
// - A word with * or ? is a pattern: it is replaced by the names of the
//   normal files it matches, sorted by character code, each behind the
//   pattern's directory part (everything up to its last \, / or :, as
//   typed).  A pattern that matches nothing stays as it is.  A word that
//   also holds a character no DOS name can hold (+ , ; = [ ] < > | or a
//   control character) is no pattern and stays as it is.
#ifndef TERN_DOS_ARGV_HPP
#define TERN_DOS_ARGV_HPP

#include <stddef.h>

// Room for a name that a file search returns, its NUL included (8.3).
const size_t Found_Name_Size = 13;

// How far response files nest: the command tail opens level 1.
const int Response_File_Depth = 4;

// The system services that building the vector uses; the DOS start-up
// fills them with INT 21h calls, the tests with fakes.
struct Argument_System {
    // Size bytes, or null when memory has run out.
    void* (*allocate)(size_t size);
    // Gives back a block from allocate.
    void (*release)(void* block);
    // Starts a search for the normal files that Pattern matches; stores the
    // first one's name (no directory) in Name and returns true, or returns
    // false when nothing matches or the search cannot be made.
    bool (*find_first)(const char* pattern, char name[Found_Name_Size]);
    // The next name of the search that find_first started, as above.
    bool (*find_next)(char name[Found_Name_Size]);
    // Opens the file at Path for reading: a handle, or -1.
    int (*open_file)(const char* path);
    // Reads at most Size bytes: the number read, 0 at the end, -1 on error.
    long (*read_file)(int handle, char* buffer, size_t size);
    // Closes a handle from open_file.
    void (*close_file)(int handle);
};

// Builds the vector: element 0 is Program_Path (never null), then the
// arguments of Command_Tail (its length byte, up to Command_Tail_Room
// characters, CR) under the rules above, then a null pointer.  Stores the
// number of elements before the null in Count.  The vector and its strings
// are one block from System.allocate.  When memory runs out it returns null
// and sets Count to 0, having released everything it took and closed every
// file.
char** Build_Arguments(const Argument_System& system, const char* program_path,
                       const unsigned char* command_tail, int* count);

#endif
