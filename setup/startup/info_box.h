#pragma once
// The "/INFO" box: the volume label the title's disc must have.

#include "setup/base/launcher_texts.h"

namespace vardo::setup {

inline constexpr const char* kInfoCaption = "Autoplay info:";

// Shows "Volume label:  <label>" under the caption "Autoplay info:", with
// an OK button and no owner, through the process's message boxes.
void ShowInfoBox(const LauncherTexts& texts);

}  // namespace vardo::setup
