#include "title/tracks/files/track_file_set.h"

#include "engine/runtime/io/file_system.h"

namespace vardo {

std::string StagedPath(std::string_view target) {
    return std::string(target) + std::string(kStagedFileSuffix);
}

bool WriteFileSet(std::span<const StagedFile> files, bool new_set) {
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
    for (size_t i = 0; i < files.size(); ++i) {
        if (RenameFile(StagedPath(files[i].target), files[i].target)) continue;
        remove_staged();
        if (new_set) {
            for (size_t j = 0; j < i; ++j) DeleteFileAt(files[j].target);
        }
        return false;
    }
    return true;
}

}  // namespace vardo
