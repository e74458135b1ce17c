// Faults injected into the C library calls that the core makes, for a
// test binary linked with --wrap=ungetc,--wrap=malloc,--wrap=realloc,
// --wrap=free,--wrap=write: the linker sends the core's calls to the wrappers, which
// pass them on to the C library unless a fault is armed.  The program
// itself is linked without them and pays nothing.
#ifndef TERN_TESTS_INJECTION_HPP
#define TERN_TESTS_INJECTION_HPP

#include <stddef.h>
#include <stdio.h>

#include "support/testing.hpp"

// Every ungetc on Stream fails from now on; null ends that.
void Fail_Push_Back_On(FILE* stream);

// Writes to Descriptor take at most Piece bytes a call, Room bytes in all,
// and then fail; a negative Descriptor ends that.
void Script_Writes_On(int descriptor, size_t room, size_t piece);

// The Nth allocation (malloc or realloc) from now fails, and every one
// after it until the next call; 0 lets every allocation through.  Also
// starts a new count of allocations.
void Fail_Allocation(size_t nth);

// Every allocation (malloc or realloc) of more than Most bytes fails from
// now on, as where that is all the memory left; 0 ends that.
void Fail_Allocations_Above(size_t most);

// Allocations asked for since the last Fail_Allocation, failed ones
// included.
size_t Allocations_Asked();

// Blocks obtained through malloc or realloc and not yet freed.
long Blocks_Live();

// The error that Action raised, kind and message; the message "no error"
// when it raised none.
template <typename Action>
Raised Error_Of(Action action) {
    try {
        action();
    } catch (const Raised& error) {
        return error;
    }
    return Raised{Error_Kind::Program, "no error"};
}

#endif
