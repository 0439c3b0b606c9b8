#pragma once
// The size of the title's stage, which the stage window, the mouse router and
// the display read: 640 × 480, set again when the stage window is made and
// when the title application starts.

#include "engine/runtime/core/geometry.h"

namespace vardo {

inline constexpr Size kTitleStageSize{640, 480};

Size StageSize();
void SetStageSize(Size size);

}  // namespace vardo
