#include "platform/headless_stage_screen.h"

namespace vardo::platform {

void HeadlessStageScreen::Present(const StageFrameView& frame, const StageArea& area) {
    Record(RecordedFrame::Cause::kPresent, picture_.CopyFrom(frame, area));
}

void HeadlessStageScreen::SetPalette(const DevicePalette& palette) {
    palette_ = palette;
    Record(RecordedFrame::Cause::kPalette, {});
}

void HeadlessStageScreen::Redraw() { Record(RecordedFrame::Cause::kRedraw, {}); }

void HeadlessStageScreen::MovePointer(StagePoint position) {
    pointer_ = position;
    ++pointer_moves_;
}

void HeadlessStageScreen::Raise() {
    minimised_ = false;
    ++raise_count_;
}

void HeadlessStageScreen::Record(RecordedFrame::Cause cause, const StageArea& copied) {
    frames_.push_back(RecordedFrame{cause, copied, picture_.Indices(), palette_});
}

}  // namespace vardo::platform
