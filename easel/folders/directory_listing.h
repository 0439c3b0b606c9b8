#pragma once
// The one listing of the easel's folders (quick-start, idea, stamp and
// clip-art folders, and a user's folder when the user goes). Its order
// decides which quick-start index is searched first and which file an idea
// or stamp index means: names are sorted by their bytes, so every upper-case
// initial comes before every lower-case one.

#include <string>
#include <string_view>
#include <vector>

namespace vardo {

// Appends the names of the folder's entries, files and sub-folders alike
// ("." and ".." never), then sorts the whole list. A folder that does not
// exist or cannot be read appends nothing.
void ListDirectory(std::string_view folder, std::vector<std::string>& names);

// -1, 0 or 1: the names compared byte by byte as unsigned values, the first
// difference deciding; a name that begins the other sorts first.
int CompareNamesByBytes(std::string_view a, std::string_view b);

}  // namespace vardo
