#pragma once
// A player's car as a set of files that share one number: the car
// (".car"), its picture (".msp"), its upgrades (".ugd") and the folder of
// its race pictures (the number alone). A new car takes a number free for
// the whole set, so that it never pairs with a lone file of an older car.
//
// A car from drive A: arrives as "floppy.car" and "floppy.msp". Both are
// copied beside their targets first and renamed into place only once both
// are whole and the copied car reads; any failure keeps nothing.

#include <array>
#include <string>
#include <string_view>

namespace vardo {

class PlayerFiles;

inline constexpr std::array<std::string_view, 4> kCarFileSet = {".car", ".msp", ".ugd", ""};
inline constexpr std::string_view kFloppyCarBase = "A:\\floppy";

// "<player folder><n>" free for the whole car set; empty without a player
// folder or a free number.
std::string NewCarSetBase(const PlayerFiles& files);

enum class CarImportOutcome {
    kDone,
    // A floppy file did not open (no disk, no file).
    kNotOpened,
    // Anything else: no player or no free number, a copy that failed part
    // way, a car refused, a rename refused.
    kFailed,
};

struct CarImport {
    CarImportOutcome outcome = CarImportOutcome::kFailed;
    // The new car's file, once done.
    std::string car_path;
};

CarImport ImportCarFromFloppy(const PlayerFiles& files);

}  // namespace vardo
