// "scr_8xb1", the publisher's bumper: its background, and the movie in the
// middle of the stage; a press anywhere on the movie cuts it short.
#include "sample/screen_assets.h"
#include "sample/title_builder.h"

namespace vardo::sample {

std::vector<AssetRow> PublisherBumperAssets() {
    using enum test_support::AssetKind;
    constexpr Rect kMovieRect(160, 120, 320, 240);
    return {
        {.kind = kPicture, .name = "img_8xb1_Background", .rect = titles::kStageRect, .layer = 100, .visible = false},
        {.kind = kMovie, .name = "mov_8xb1_PellamBumper", .rect = kMovieRect, .layer = 50, .visible = false,
         .seconds = kBumperMovieSeconds},
        {.kind = kHotspot, .name = "hsp_8xb1_exitScreen", .rect = kMovieRect, .layer = 0},
    };
}

}  // namespace vardo::sample
