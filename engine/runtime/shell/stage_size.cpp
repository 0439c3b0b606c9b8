/*
 * Keeps one stage size for all callers, starting at kTitleStageSize.
 */
#include "engine/runtime/shell/stage_size.h"

namespace vardo {
namespace {

Size stage_size = kTitleStageSize;

}  // namespace

Size StageSize() { return stage_size; }

void SetStageSize(Size size) { stage_size = size; }

}  // namespace vardo
