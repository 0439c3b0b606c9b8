#include "title/tracks/floppy_exchange.h"

#include <array>
#include <cstdint>

#include "engine/runtime/io/file_system.h"
#include "title/records/player_files.h"
#include "title/tracks/files/track_file.h"

namespace vardo {
namespace {

// The order the files are copied in.
constexpr std::array<std::string_view, 3> kCopyOrder = {".map", ".dat", ".ma2"};

std::string Part(const std::string& target) { return target + std::string(kFloppyPartSuffix); }

FloppyOutcome OutcomeOfCopyError(int32_t error) {
    return error == 1 ? FloppyOutcome::kNotOpened : FloppyOutcome::kFailed;
}

// Copies each source to the part name of its target, then renames the
// parts over the targets. On a failure the parts go, and so do targets
// already renamed when `remove_renamed` (a new set, whose names were free).
FloppyOutcome CopySet(const std::array<std::string, 3>& sources, const std::array<std::string, 3>& targets,
                      bool check_layout, bool remove_renamed) {
    const auto remove_parts = [&] {
        for (const std::string& target : targets) DeleteFileAt(Part(target));
    };
    for (size_t i = 0; i < sources.size(); ++i) {
        int32_t error = 0;
        if (!CopyFileContents(sources[i], Part(targets[i]), error)) {
            remove_parts();
            return OutcomeOfCopyError(error);
        }
    }
    if (check_layout) {
        const size_t layout = 1;  // ".dat" in the copy order
        if (!ReadTrackFile(Part(targets[layout]), TrackReadDepth::kWhole)) {
            remove_parts();
            return FloppyOutcome::kFailed;
        }
    }
    // A target that cannot be replaced (a read-only file of the floppy's
    // set) fails the set before any is renamed: an older set is never left
    // half replaced.
    for (const std::string& target : targets) {
        if (!CanRenameOnto(target)) {
            remove_parts();
            return FloppyOutcome::kFailed;
        }
    }
    for (size_t i = 0; i < targets.size(); ++i) {
        if (RenameFile(Part(targets[i]), targets[i])) continue;
        remove_parts();
        if (remove_renamed) {
            for (size_t j = 0; j < i; ++j) DeleteFileAt(targets[j]);
        }
        return FloppyOutcome::kFailed;
    }
    return FloppyOutcome::kDone;
}

std::array<std::string, 3> SetOf(const std::string& base) {
    std::array<std::string, 3> paths;
    for (size_t i = 0; i < kCopyOrder.size(); ++i) paths[i] = base + std::string(kCopyOrder[i]);
    return paths;
}

}  // namespace

FloppyImport ImportTrackFromFloppy(const PlayerFiles& files) {
    const std::string base = files.NewUserFileSetBase(PlayerFiles::kTrackFileSet);
    if (base.empty()) return {FloppyOutcome::kNotOpened, {}};
    const FloppyOutcome outcome = CopySet(SetOf(std::string(kFloppyBase)), SetOf(base), true, true);
    return {outcome, outcome == FloppyOutcome::kDone ? base : std::string()};
}

FloppyOutcome ExportTrackToFloppy(const PlayerFiles& files, int track_index) {
    std::array<std::string, 3> sources;
    for (size_t i = 0; i < kCopyOrder.size(); ++i) {
        sources[i] = files.TrackFilePath(track_index, kCopyOrder[i]);
        if (sources[i].empty()) return FloppyOutcome::kNotOpened;
    }
    return CopySet(sources, SetOf(std::string(kFloppyBase)), false, false);
}

}  // namespace vardo
