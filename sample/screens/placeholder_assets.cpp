/*
 * Builds a one-row asset list, a stage-sized background picture named after the screen.
 */
#include <string>

#include "sample/screen_assets.h"
#include "sample/title_builder.h"

namespace vardo::sample {

// Without an underscore the whole name serves as the code, as npos + 1 wraps to 0.
std::vector<AssetRow> BackgroundOnly(std::string_view screen) {
    // "scr_8xp1" gives "img_8xp1_background".
    const std::string code(screen.substr(screen.find('_') + 1));
    return {{.kind = test_support::AssetKind::kPicture, .name = "img_" + code + "_background",
             .rect = titles::kStageRect, .layer = 100}};
}

}  // namespace vardo::sample
