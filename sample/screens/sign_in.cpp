// "scr_8xp1": a placeholder until the screen's own code comes.
#include "sample/screen_assets.h"

namespace vardo::sample {

std::vector<AssetRow> SignInAssets() { return BackgroundOnly("scr_8xp1"); }

}  // namespace vardo::sample
