// "scr_8xn1": a placeholder until the screen's own code comes.
#include "sample/screen_assets.h"

namespace vardo::sample {

std::vector<AssetRow> HubAssets() { return BackgroundOnly("scr_8xn1"); }

}  // namespace vardo::sample
