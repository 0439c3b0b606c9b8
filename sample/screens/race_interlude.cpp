// "cxt_8x10_50", the interlude the title's data loads over the race screen:
// its frame with a window, through which the terrain picture see-saws; the
// movie in the middle, its last frame behind it; its two-part sound, the
// see-saw's timer (fifty ticks a second, restarted by the intro) and its
// palette, the race's colours. Nothing covers the probe: the frame stops
// short of the stage's bottom edge. The intro sets the layers. The terrain
// pictures are bands of grass and gravel, whose see-saw shows in the
// window.
#include "sample/screen_assets.h"
#include "sample/title_builder.h"
#include "tests/support/race_builder.h"

namespace vardo::sample {
namespace {

constexpr int32_t kBand = 20;

PixelGrid Bands(uint8_t first, uint8_t second) {
    PixelGrid grid(kRaceInterludeRect.width, kRaceInterludeRect.height);
    for (int32_t y = 0; y < grid.height; ++y) {
        for (int32_t x = 0; x < grid.width; ++x) grid.At(x, y) = (y / kBand) % 2 == 0 ? first : second;
    }
    return grid;
}

}  // namespace

std::vector<AssetRow> RaceInterludeAssets() {
    using enum test_support::AssetKind;
    using namespace test_support::race_colours;
    return {
        {.kind = kPicture, .name = "img_8x10_50gb001all", .rect = kRaceInterludeRect, .visible = false,
         .hole = kRaceInterludeWindow},
        {.kind = kPicture, .name = "img_8x10_50_Snow", .rect = kRaceInterludeRect, .visible = false,
         .picture = Bands(kLineWhite, kGravel)},
        {.kind = kPicture, .name = "img_8x10_50_Rural", .rect = kRaceInterludeRect, .visible = false,
         .picture = Bands(kGrass, kGravel)},
        {.kind = kPicture, .name = "img_8x10_50_Desert", .rect = kRaceInterludeRect, .visible = false,
         .picture = Bands(kGravelDark, kGravel)},
        {.kind = kPicture, .name = "img_8x10_50gg005all_lastFrame", .rect = kInterludeMovieRect, .visible = false},
        {.kind = kMovie, .name = "mov_8x10_50_opening", .rect = kInterludeMovieRect, .visible = false,
         .seconds = kInterludeMovieSeconds},
        {.kind = kSound, .name = "snd_8x10_50sa001all", .seconds = 2.0},
        {.kind = kSound, .name = "snd_8x10_50sa002all", .seconds = 2.0},
        {.kind = kTimer, .name = "tmr_8x10_50_background", .period = kInterludeSeeSawSeconds},
        {.kind = kPalette, .name = "pal_8x10_50", .colours = RaceColours()},
    };
}

}  // namespace vardo::sample
