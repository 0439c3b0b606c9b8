// "scr_8x50": a placeholder until the screen's own code comes.
#include "sample/screen_assets.h"

namespace vardo::sample {

std::vector<AssetRow> InterstitialAssets() { return BackgroundOnly("scr_8x50"); }

}  // namespace vardo::sample
