// "scr_8x12": a placeholder until the screen's own code comes.
#include "sample/screen_assets.h"

namespace vardo::sample {

std::vector<AssetRow> RaceSetupAssets() { return BackgroundOnly("scr_8x12"); }

}  // namespace vardo::sample
