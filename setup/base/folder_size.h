#pragma once
// The bytes a folder tree holds, as the install check and the install
// measure it: the sizes of its regular files, its real sub-folders measured
// the same way. A symbolic link is neither followed nor counted (a link to a
// parent folder would never end, a link to "/" would measure the machine),
// at most kFolderSizeLevels levels are entered (the folder itself the
// first), and the sum is kept in 64 bits.

#include <cstdint>
#include <string_view>

namespace vardo::setup {

inline constexpr int kFolderSizeLevels = 32;

// -1 for an empty path; 0 for a path that is not a real folder (missing, a
// file, a link) or cannot be listed.
int64_t FolderSize(std::string_view host_folder);

}  // namespace vardo::setup
