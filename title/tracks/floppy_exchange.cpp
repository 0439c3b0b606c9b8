/*
 * Copies a track's three files between the player's folder and the floppy, in both directions
 * through CopySet. Import and export differ in where the two sets of paths come from and in
 * whether the layout is read through. The paths stand in kCopyOrder everywhere, so a source and
 * its target share an index. CopySet hands WriteFileSet one copying function per file and turns a
 * failure into one of the outcomes.
 */
#include "title/tracks/floppy_exchange.h"

#include <array>
#include <cstdint>

#include "engine/runtime/io/file_system.h"
#include "title/records/player_files.h"
#include "title/tracks/files/track_file.h"
#include "title/tracks/files/track_file_set.h"

namespace vardo {
namespace {

// The order the files are copied in.
constexpr std::array<std::string_view, 3> kCopyOrder = {".map", ".dat", ".ma2"};

FloppyOutcome OutcomeOfCopyError(int32_t error) {
    return error == 1 ? FloppyOutcome::kNotOpened : FloppyOutcome::kFailed;
}

// Copies each source to the staged name of its target, then renames them
// over the targets (track_file_set.h). The copied layout is read through
// before any rename when `check_layout`.
FloppyOutcome CopySet(const std::array<std::string, 3>& sources, const std::array<std::string, 3>& targets,
                      bool check_layout) {
    // Stays 0 when the layout or a rename fails the set, which is how the return below tells these
    // from a copy that failed.
    int32_t copy_error = 0;
    std::array<StagedFile, 3> files;
    for (size_t i = 0; i < sources.size(); ++i) {
        const bool layout = check_layout && i == 1;  // ".dat" in the copy order
        // Locals are captured by reference, which holds because the functions run inside the
        // WriteFileSet call below. `i` and `layout` change with the loop and so are captured by
        // value.
        files[i] = StagedFile{targets[i], [&, i, layout](const std::string& staged) {
                                  int32_t error = 0;
                                  if (!CopyFileContents(sources[i], staged, error)) {
                                      copy_error = error;
                                      return false;
                                  }
                                  // Read from the staged copy: a refusal here fails the set while
                                  // the targets are still untouched.
                                  return !layout || ReadTrackFile(staged, TrackReadDepth::kWhole).has_value();
                              }};
    }
    if (WriteFileSet(files)) return FloppyOutcome::kDone;
    return copy_error != 0 ? OutcomeOfCopyError(copy_error) : FloppyOutcome::kFailed;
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
    const FloppyOutcome outcome = CopySet(SetOf(std::string(kFloppyBase)), SetOf(base), true);
    return {outcome, outcome == FloppyOutcome::kDone ? base : std::string()};
}

FloppyOutcome ExportTrackToFloppy(const PlayerFiles& files, int track_index) {
    std::array<std::string, 3> sources;
    for (size_t i = 0; i < kCopyOrder.size(); ++i) {
        sources[i] = files.TrackFilePath(track_index, kCopyOrder[i]);
        // One missing path ends the export before anything is written to the floppy.
        if (sources[i].empty()) return FloppyOutcome::kNotOpened;
    }
    return CopySet(sources, SetOf(std::string(kFloppyBase)), false);
}

}  // namespace vardo
