// "scr_8x10": a placeholder until the screen's own code comes.
#include "sample/screen_assets.h"

namespace vardo::sample {

std::vector<AssetRow> RaceAssets() { return BackgroundOnly("scr_8x10"); }

}  // namespace vardo::sample
