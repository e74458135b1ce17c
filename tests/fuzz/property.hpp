// What the fuzz targets share: a property that must hold for every input.
#ifndef TERN_TESTS_FUZZ_PROPERTY_HPP
#define TERN_TESTS_FUZZ_PROPERTY_HPP

#include <stdio.h>
#include <stdlib.h>

// Ends the run as a crash, which libFuzzer keeps as an artifact, unless
// Holds.
inline void Expect(bool holds, const char* what) {
    if (holds) return;
    fprintf(stderr, "property broken: %s\n", what);
    abort();
}

#endif
