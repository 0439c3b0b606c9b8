// "scr_8xc1", the credits: the names lie in their stage below the camera's
// window, so they scroll up into it as the camera's view moves down by their
// height; the mask, with a hole over the window, lies in front of the
// stage. The stage wraps at the names' end below the window, so the move
// never meets an edge. The exit hotspot is a button's place at the bottom
// left.
#include "sample/screen_assets.h"
#include "sample/title_builder.h"

namespace vardo::sample {

std::vector<AssetRow> CreditsAssets() {
    using enum test_support::AssetKind;
    const Rect window = kCreditsWindow;
    const Size in_window(window.width, window.height);
    return {
        {.kind = kPicture, .name = "img_8xc1_background", .rect = titles::kStageRect, .layer = 100, .visible = false},
        {.kind = kPicture, .name = "img_8xc1_mask", .rect = titles::kStageRect, .layer = 20, .visible = false,
         .hole = window},
        {.kind = kPicture, .name = "img_8xc1_scrollNames", .rect = {0, window.height, window.width, kCreditsNamesHeight},
         .layer = 0, .visible = false, .stage = "stg_8xc1_Stage"},
        {.kind = kHotspot, .name = "hsp_8xc1_exitScreen", .rect = {20, 420, 140, 48}, .layer = 0},
        {.kind = kSound, .name = "snd_8xc1_Ambient", .seconds = kCreditsAmbientSeconds},
        {.kind = kStage, .name = "stg_8xc1_Stage", .rect = window, .layer = 50,
         .wrap = Size(window.width, kCreditsNamesHeight + window.height)},
        {.kind = kCamera, .name = "cam_8xc1_Camera", .rect = Rect(Point(0, 0), in_window), .stage = "stg_8xc1_Stage"},
    };
}

}  // namespace vardo::sample
