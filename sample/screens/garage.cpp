// "scr_8x21": a placeholder until the screen's own code comes.
#include "sample/screen_assets.h"

namespace vardo::sample {

std::vector<AssetRow> GarageAssets() { return BackgroundOnly("scr_8x21"); }

}  // namespace vardo::sample
