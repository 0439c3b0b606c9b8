#pragma once
// The folder the title's data was found in. Relative names of the title's
// file table are joined to it (FileNameTable::GetFileName). The player sets
// it once at start-up; until then there is none and relative names stand
// alone.

#include <string>

namespace vardo {

// Keeps a copy of the text; null removes the prefix.
void SetDataPathPrefix(const char* text);
bool HasDataPathPrefix();
// The prefix, empty when there is none.
const std::string& DataPathPrefix();

}  // namespace vardo
