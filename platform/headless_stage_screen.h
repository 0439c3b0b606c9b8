#pragma once
// A stage screen without a display, for tests and runs with no window: it
// records every picture it would have shown, with the palette of the moment,
// and its pointer is wherever a test puts it.

#include <vector>

#include "platform/stage_picture.h"
#include "platform/stage_screen.h"

namespace vardo::platform {

// One picture as the screen showed it.
struct RecordedFrame {
    enum class Cause { kPresent, kPalette, kRedraw };

    Cause cause = Cause::kPresent;
    // What Present copied (empty for a palette change or a redraw).
    StageArea copied;
    std::vector<uint8_t> indices;  // 640 × 480, top-down, packed
    DevicePalette palette{};

    uint8_t IndexAt(int x, int y) const { return indices[static_cast<size_t>(y) * kStageWidth + x]; }
    DeviceColour ColourAt(int x, int y) const { return palette[IndexAt(x, y)]; }
};

class HeadlessStageScreen final : public StageScreen {
public:
    HeadlessStageScreen() = default;

    void Present(const StageFrameView& frame, const StageArea& area) override;
    using StageScreen::Present;
    void SetPalette(const DevicePalette& palette) override;
    const DevicePalette& Palette() const override { return palette_; }
    void Redraw() override;

    StagePoint PointerPosition() const override { return pointer_; }
    void MovePointer(StagePoint position) override;

    void Raise() override;
    void Minimise() override { minimised_ = true; }

    // Recording.
    const std::vector<RecordedFrame>& Frames() const { return frames_; }
    void ClearFrames() { frames_.clear(); }
    const StagePicture& Picture() const { return picture_; }

    // Scripted pointer: where the user's pointer is now.
    void SetPointerPosition(StagePoint position) { pointer_ = position; }
    // Calls of MovePointer so far.
    int PointerMoves() const { return pointer_moves_; }

    int RaiseCount() const { return raise_count_; }
    bool IsMinimised() const { return minimised_; }

private:
    void Record(RecordedFrame::Cause cause, const StageArea& copied);

    StagePicture picture_;
    DevicePalette palette_{};
    std::vector<RecordedFrame> frames_;
    StagePoint pointer_;
    int pointer_moves_ = 0;
    int raise_count_ = 0;
    bool minimised_ = false;
};

}  // namespace vardo::platform
