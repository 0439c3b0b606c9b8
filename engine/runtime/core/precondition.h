#pragma once
// Caller errors: conditions an operation leaves to its caller (an index past
// the end, a pop of an empty array, a cursor that names no element). A debug
// build stops at once with the condition and its place; a release build lets
// the operation refuse, so a caller error never reaches memory.
//
//   if (!VARDO_PRECONDITION(index <= count_)) return;

#include <cstdio>
#include <cstdlib>

namespace vardo {

// The place comes from the macro below rather than std::source_location, which
// not every compiler the project builds with (clang 14 for the fuzzers) has.
inline bool CheckPrecondition(bool holds, const char* condition, const char* file, unsigned line,
                              const char* function) {
#ifndef NDEBUG
    if (!holds) {
        std::fprintf(stderr, "%s:%u: caller error in %s: %s\n", file, line, function, condition);
        std::abort();
    }
#else
    (void)condition;
    (void)file;
    (void)line;
    (void)function;
#endif
    return holds;
}

}  // namespace vardo

#define VARDO_PRECONDITION(condition) \
    ::vardo::CheckPrecondition(static_cast<bool>(condition), #condition, __FILE__, __LINE__, __func__)
