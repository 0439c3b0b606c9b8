#pragma once
// The race setup's hand-over, for runs that start a race over the sample
// without playing the setup: the mode, the laps, the track, the names,
// stock car 0 for player 1 and, for player 2, stock car 1 or (in versus)
// the roster's opponent, whose record index is its place in the roster.

#include <gtest/gtest.h>

#include <cstdint>

#include "title/framework/screens/root_document.h"
#include "title/race/base/race_kinds.h"

namespace vardo::test_support {

// The roster's opponent the computer drives in versus.
inline constexpr int16_t kRaceOpponent = 11;

inline void HandOverRace(RootDocument& document, RaceMode mode, int16_t track, int16_t laps = 3) {
    PlayerFiles& files = document.player_files;
    files.ScanCars();
    files.ScanTracks();
    document.race_mode = mode;
    document.lap_count = laps;
    document.current_track_index = track;
    document.race_player_names = {"ANA", "BEN"};
    ASSERT_TRUE(document.player_car.ReadFile(files.CarFilePath(0, ".car")));
    document.player_car.FindCatalogueIndex(files);
    if (mode == kVersus) {
        ASSERT_TRUE(document.second_car.ReadFile(files.OpponentCarPath(kRaceOpponent, ".car")));
        document.second_car.catalogue_index = kRaceOpponent;
    } else {
        ASSERT_TRUE(document.second_car.ReadFile(files.CarFilePath(1, ".car")));
        document.second_car.FindCatalogueIndex(files);
    }
}

}  // namespace vardo::test_support
