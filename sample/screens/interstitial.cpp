// "scr_8x50", the interlude: the background covers the stage (and so
// carries the probe); the three terrain pictures lie in front of it, as
// wide as the stage and short of its bottom edge, and see-saw; the movie
// plays in the middle, its last frame behind it. The see-saw's timer ticks
// fifty times a second, restarted by the screen.
#include "sample/screen_assets.h"
#include "sample/title_builder.h"

namespace vardo::sample {

std::vector<AssetRow> InterstitialAssets() {
    using enum test_support::AssetKind;
    constexpr Rect kTerrain(0, 0, titles::kStageWidth, 460);
    return {
        {.kind = kPicture, .name = "img_8x50gb001all", .rect = titles::kStageRect, .layer = 100, .visible = false},
        {.kind = kPicture, .name = "img_8x50_Snow", .rect = kTerrain, .layer = 90, .visible = false},
        {.kind = kPicture, .name = "img_8x50_Rural", .rect = kTerrain, .layer = 90, .visible = false},
        {.kind = kPicture, .name = "img_8x50_Desert", .rect = kTerrain, .layer = 90, .visible = false},
        {.kind = kPicture, .name = "img_8x50gg005all_lastFrame", .rect = kInterludeMovieRect, .layer = 41,
         .visible = false},
        {.kind = kMovie, .name = "mov_8x50_opening", .rect = kInterludeMovieRect, .layer = 40, .visible = false,
         .seconds = kInterludeMovieSeconds},
        {.kind = kSound, .name = "snd_8x50sa001all", .seconds = 2.0},
        {.kind = kSound, .name = "snd_8x50sa002all", .seconds = 2.0},
        {.kind = kTimer, .name = "tmr_8x50_background", .period = kInterludeSeeSawSeconds},
    };
}

}  // namespace vardo::sample
