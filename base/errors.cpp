#include "errors.hpp"

const char* Error_Name(Error_Kind kind) noexcept {
    switch (kind) {
#define TERN_ERROR_NAME_(kind, name, meaning) \
    case Error_Kind::kind: return name;
        TERN_ERROR_TABLE(TERN_ERROR_NAME_)
#undef TERN_ERROR_NAME_
    }
    return "PROGRAM_ERROR";
}
