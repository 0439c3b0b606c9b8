// "cxt_8x10_50", the interlude the title's data loads over the race screen:
// its frame with a window, through which the terrain picture see-saws; the
// movie in the middle, its last frame behind it; its two-part sound, the
// see-saw's timer (fifty ticks a second, restarted by the intro) and its
// palette, the race's colours. Nothing covers the probe: the frame stops
// short of the stage's bottom edge. The intro sets the layers.
#include "sample/screen_assets.h"
#include "sample/title_builder.h"

namespace vardo::sample {

std::vector<AssetRow> RaceInterludeAssets() {
    using enum test_support::AssetKind;
    return {
        {.kind = kPicture, .name = "img_8x10_50gb001all", .rect = kRaceInterludeRect, .visible = false,
         .hole = kRaceInterludeWindow},
        {.kind = kPicture, .name = "img_8x10_50_Snow", .rect = kRaceInterludeRect, .visible = false},
        {.kind = kPicture, .name = "img_8x10_50_Rural", .rect = kRaceInterludeRect, .visible = false},
        {.kind = kPicture, .name = "img_8x10_50_Desert", .rect = kRaceInterludeRect, .visible = false},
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
