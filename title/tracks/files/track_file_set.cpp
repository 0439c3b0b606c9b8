#include "title/tracks/files/track_file_set.h"

#include <vector>

#include "engine/runtime/io/file_system.h"

namespace vardo {
namespace {

std::string KeptPath(std::string_view target) { return std::string(target) + std::string(kKeptFileSuffix); }

}  // namespace

std::string StagedPath(std::string_view target) {
    return std::string(target) + std::string(kStagedFileSuffix);
}

bool WriteFileSet(std::span<const StagedFile> files) {
    const auto remove_staged = [&] {
        for (const StagedFile& file : files) DeleteFileAt(StagedPath(file.target));
    };
    for (const StagedFile& file : files) {
        // What an earlier failure left under the staged name goes first.
        DeleteFileAt(StagedPath(file.target));
        if (file.target.empty() || !file.write(StagedPath(file.target))) {
            remove_staged();
            return false;
        }
    }
    for (const StagedFile& file : files) {
        if (!CanRenameOnto(file.target)) {
            remove_staged();
            return false;
        }
    }
    // A copy of each file a rename replaces is kept until the set is in
    // place. The file itself stays where it is, so the rename lands on its
    // name as the folder spells it.
    enum class Before { kNothing, kKept, kNotKept };
    std::vector<Before> before(files.size(), Before::kNothing);
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string& target = files[i].target;
        if (!FileExists(target, 0)) continue;
        int32_t error = 0;
        before[i] = CopyFileContents(target, KeptPath(target), error) ? Before::kKept : Before::kNotKept;
    }
    const auto remove_kept = [&] {
        for (size_t i = 0; i < files.size(); ++i) {
            if (before[i] == Before::kKept) DeleteFileAt(KeptPath(files[i].target));
        }
    };
    for (size_t i = 0; i < files.size(); ++i) {
        if (RenameFile(StagedPath(files[i].target), files[i].target)) continue;
        for (size_t j = 0; j < i; ++j) {
            const std::string& placed = files[j].target;
            if (before[j] == Before::kNothing) {
                DeleteFileAt(placed);
            } else if (before[j] == Before::kKept && RenameFile(KeptPath(placed), placed)) {
                before[j] = Before::kNothing;
            }
            // A copy that could not be put back stays beside its file.
            if (before[j] == Before::kKept) before[j] = Before::kNotKept;
        }
        remove_kept();
        remove_staged();
        return false;
    }
    remove_kept();
    return true;
}

}  // namespace vardo
