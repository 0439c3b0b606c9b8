// "scr_8x41": a placeholder until the screen's own code comes.
#include "sample/screen_assets.h"

namespace vardo::sample {

std::vector<AssetRow> PressRoomAssets() { return BackgroundOnly("scr_8x41"); }

}  // namespace vardo::sample
