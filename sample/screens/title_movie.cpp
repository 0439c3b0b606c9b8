// "scr_8xt1", the title movie: the movie covers the stage (and so carries
// the probe); the start picture lies in front of it while the screen comes
// in, the end picture in front of it after its natural end. A press
// anywhere cuts it short.
#include "sample/screen_assets.h"
#include "sample/title_builder.h"

namespace vardo::sample {

std::vector<AssetRow> TitleMovieAssets() {
    using enum test_support::AssetKind;
    return {
        {.kind = kPicture, .name = "img_8xt1gg001lang_endBackground", .rect = titles::kStageRect, .layer = 40,
         .visible = false},
        {.kind = kPicture, .name = "img_8xt1gg002lang_startBackground", .rect = titles::kStageRect, .layer = 30,
         .visible = false},
        {.kind = kMovie, .name = "mov_8xt1_TitleMovie", .rect = titles::kStageRect, .layer = 50, .visible = false,
         .seconds = kTitleMovieSeconds},
        {.kind = kHotspot, .name = "hsp_8xt1_exitScreen", .rect = titles::kStageRect, .layer = 0},
    };
}

}  // namespace vardo::sample
