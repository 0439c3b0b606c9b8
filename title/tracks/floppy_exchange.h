#pragma once
// Tracks exchanged through the floppy drive (drive A:): a track's three
// files travel as "floppy.dat", "floppy.map" and "floppy.ma2".
//
// Both ways a set arrives whole or not at all (track_file_set.h): each file
// is first copied to a name of its own beside its target (the target
// followed by kFloppyPartSuffix); only once all three are copied are they
// renamed into place, and any failure removes what the attempt made. An import also
// reads the copied layout through at its whole depth before it keeps the
// set, since the file comes from outside, and takes a number free for all
// three files, so that a lone file of an older set never pairs with it.

#include <string>
#include <string_view>

#include "title/tracks/files/track_file_set.h"

namespace vardo {

class PlayerFiles;

inline constexpr std::string_view kFloppyBase = "A:\\floppy";
inline constexpr std::string_view kFloppyPartSuffix = kStagedFileSuffix;

enum class FloppyOutcome {
    kDone,
    // A file did not open: no disk, no such file, a write-protected disk.
    kNotOpened,
    // Anything else: a copy that failed part way, a layout refused, a
    // rename refused.
    kFailed,
};

struct FloppyImport {
    FloppyOutcome outcome = FloppyOutcome::kFailed;
    // The new set's path without its extension ("<player folder>4"), once
    // done.
    std::string base;
};

// The floppy's track as a new numbered set in the signed-in player's
// folder (none signed in: not opened).
FloppyImport ImportTrackFromFloppy(const PlayerFiles& files);

// The track of the catalogue index over the floppy's set; the floppy keeps
// its old set unless all three are written. An index with no files: not
// opened.
FloppyOutcome ExportTrackToFloppy(const PlayerFiles& files, int track_index);

}  // namespace vardo
