#pragma once
// A track's files written as one set, whole or not at all: each file is
// first written under a name of its own beside its target (the target
// followed by kStagedFileSuffix), and only once every one of them is
// written whole are they renamed into place. While they are, a copy of each
// file they replace is kept under a name of its own too (kKeptFileSuffix),
// so that a rename failing part way can put back the files already
// replaced. A
// failure at any step removes the staged files and leaves the targets as
// they were.

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace vardo {

inline constexpr std::string_view kStagedFileSuffix = ".~part";
inline constexpr std::string_view kKeptFileSuffix = ".~kept";

struct StagedFile {
    std::string target;
    // Writes the file at the path it is given; false when the file was not
    // written whole.
    std::function<bool(const std::string& path)> write;
};

// The staged name of a target.
std::string StagedPath(std::string_view target);

// Writes the files in their order, then renames them over their targets. A
// target that cannot be replaced (a read-only file, a folder) fails the set
// before any is renamed; a rename that fails part way puts back what the
// set replaced and removes what it added.
bool WriteFileSet(std::span<const StagedFile> files);

}  // namespace vardo
