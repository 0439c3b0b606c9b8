// "scr_8x11": a placeholder until the screen's own code comes.
#include "sample/screen_assets.h"

namespace vardo::sample {

std::vector<AssetRow> LoadTrackAssets() { return BackgroundOnly("scr_8x11"); }

}  // namespace vardo::sample
