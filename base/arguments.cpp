/*
 * Keeps main's count and vector uncopied in shared state, so until they are recorded every
 * argument number is refused.
 */
#include "arguments.hpp"

#include "errors.hpp"

namespace {

int argument_count = 0;
char** argument_vector = nullptr;

}  // namespace

void Record_Arguments(int count, char** vector) noexcept {
    argument_count = count;
    argument_vector = vector;
}

size_t Argument_Count() noexcept {
    // Without the test, a count of 0 would give -1, a huge size_t.
    return argument_count > 1 ? static_cast<size_t>(argument_count - 1) : 0;
}

const char* Argument(size_t number) {
    if (number < 1 || number > Argument_Count()) TERN_RAISE_HERE(Error_Kind::Constraint);
    return argument_vector[number];
}
