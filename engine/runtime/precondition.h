#pragma once
// Caller errors: conditions an operation leaves to its caller (an index past
// the end, a pop of an empty array, a cursor that names no element). A debug
// build stops at once with the condition and its place; a release build lets
// the operation refuse, so a caller error never reaches memory.
//
//   if (!VARDO_PRECONDITION(index <= count_)) return;

#include <cstdio>
#include <cstdlib>
#include <source_location>

namespace vardo {

inline bool CheckPrecondition(bool holds, const char* condition,
                              std::source_location where = std::source_location::current()) {
#ifndef NDEBUG
    if (!holds) {
        std::fprintf(stderr, "%s:%u: caller error in %s: %s\n", where.file_name(),
                     static_cast<unsigned>(where.line()), where.function_name(), condition);
        std::abort();
    }
#else
    (void)condition;
    (void)where;
#endif
    return holds;
}

}  // namespace vardo

#define VARDO_PRECONDITION(condition) ::vardo::CheckPrecondition(static_cast<bool>(condition), #condition)
