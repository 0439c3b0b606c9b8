/*
 * Brings a car and its picture from the floppy into the player's folder as one staged set under a
 * free number, and reports how it went.
 */
#include "title/screens/garage/garage_files.h"

#include <array>
#include <cstdint>

#include "engine/runtime/io/file_system.h"
#include "title/records/car.h"
#include "title/records/player_files.h"
#include "title/tracks/files/track_file_set.h"

namespace vardo {

std::string NewCarSetBase(const PlayerFiles& files) { return files.NewUserFileSetBase(kCarFileSet); }

CarImport ImportCarFromFloppy(const PlayerFiles& files) {
    const std::string base = NewCarSetBase(files);
    if (base.empty()) return {};
    const std::string floppy(kFloppyCarBase);
    // Holds the code of a copy that failed. It stays 0 when the copied car does not read or the
    // set is refused for another reason, so those end as kFailed; a code of 1 alone gives
    // kNotOpened.
    int32_t copy_error = 0;
    const auto copy = [&copy_error](const std::string& source, const std::string& staged) {
        int32_t error = 0;
        if (CopyFileContents(source, staged, error)) return true;
        copy_error = error;
        return false;
    };
    // The picture first, then the car, which must read before either is
    // kept: it comes from outside.
    const std::array<StagedFile, 2> set = {
        StagedFile{base + ".msp", [&](const std::string& staged) { return copy(floppy + ".msp", staged); }},
        StagedFile{base + ".car",
                   [&](const std::string& staged) {
                       if (!copy(floppy + ".car", staged)) return false;
                       Car check;
                       return check.ReadFile(staged);
                   }},
    };
    if (WriteFileSet(set)) return {CarImportOutcome::kDone, base + ".car"};
    return {copy_error == 1 ? CarImportOutcome::kNotOpened : CarImportOutcome::kFailed, {}};
}

}  // namespace vardo
