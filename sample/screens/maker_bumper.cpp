// "scr_8xb2", the engine maker's bumper: as the publisher's, with a
// background of its own.
#include "sample/screen_assets.h"
#include "sample/title_builder.h"

namespace vardo::sample {

std::vector<AssetRow> MakerBumperAssets() {
    using enum test_support::AssetKind;
    constexpr Rect kMovieRect(160, 120, 320, 240);
    return {
        {.kind = kPicture, .name = "img_8xb2_background", .rect = titles::kStageRect, .layer = 100, .visible = false},
        {.kind = kMovie, .name = "mov_8xb2_QKWBumper", .rect = kMovieRect, .layer = 50, .visible = false,
         .seconds = kBumperMovieSeconds},
        {.kind = kHotspot, .name = "hsp_8xb2_exitScreen", .rect = kMovieRect, .layer = 0},
    };
}

}  // namespace vardo::sample
