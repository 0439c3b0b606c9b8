// "scr_8x13": a placeholder until the screen's own code comes.
#include "sample/screen_assets.h"

namespace vardo::sample {

std::vector<AssetRow> TrackEditorAssets() { return BackgroundOnly("scr_8x13"); }

}  // namespace vardo::sample
