// "scr_8x40": a placeholder until the screen's own code comes.
#include "sample/screen_assets.h"

namespace vardo::sample {

std::vector<AssetRow> TrophyRoomAssets() { return BackgroundOnly("scr_8x40"); }

}  // namespace vardo::sample
