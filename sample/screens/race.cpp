// "scr_8x10": the race's art (tests/support/race_builder.h) until the race
// screen's own table comes: its views and courses, the race timer, every
// car's canvases and shadows, the car pictures, the players' movies, effects
// and sounds, and its probe; and the jungle's context beside it.
#include "sample/screen_assets.h"
#include "tests/support/race_builder.h"

namespace vardo::sample {

std::vector<AssetRow> RaceAssets() { return test_support::RaceScreenRows(); }
std::vector<AssetRow> JungleAssets() { return test_support::JungleRows(); }
std::vector<uint8_t> RaceColours() { return test_support::RaceColours(); }

}  // namespace vardo::sample
