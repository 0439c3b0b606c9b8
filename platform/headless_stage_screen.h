#pragma once
// A stage screen without a display, for tests and runs with no window: each
// present records a hash of what the screen showed (its picture and its
// palette), and, when asked, the whole picture with its palette. Tests read
// the screen itself directly too. Its pointer is wherever a test puts it,
// and its cursors are recorded.

#include <cstdint>
#include <vector>

#include "platform/headless_cursors.h"
#include "platform/stage_screen.h"

namespace vardo::platform {

// FNV-1a over the 640 × 480 indices, row by row, then the 256 palette
// entries as red, green, blue bytes.
uint64_t ScreenHash(const StagePicture& picture, const DevicePalette& palette);

// One picture as the screen showed it.
struct RecordedFrame {
    // The box around the pixels changed since the present before, and
    // whether the palette changed.
    StageArea changed;
    bool palette_changed = false;
    std::vector<uint8_t> indices;  // 640 × 480, top-down, packed
    DevicePalette palette{};
    uint64_t hash = 0;

    uint8_t IndexAt(int x, int y) const { return indices[static_cast<size_t>(y) * kStageWidth + x]; }
    DeviceColour ColourAt(int x, int y) const { return palette[IndexAt(x, y)]; }
};

class HeadlessStageScreen final : public StageScreen {
public:
    // `keep_frames`: record whole pictures as well as hashes (a long run
    // keeps only the hashes).
    explicit HeadlessStageScreen(bool keep_frames = false) : keep_frames_(keep_frames) {}

    StagePoint PointerPosition() const override { return pointer_; }
    void MovePointer(StagePoint position) override;
    HeadlessCursorDevice* Cursors() override { return &cursors_; }

    void Raise() override;
    void Minimise() override { minimised_ = true; }
    // A window of the stage's size unless a test says otherwise.
    bool CoversDesktop() const override { return covers_desktop_; }
    void SetCoversDesktop(bool covers) { covers_desktop_ = covers; }

    // Recording: one hash per present, in order; the whole frames when kept.
    const std::vector<uint64_t>& PresentedHashes() const { return hashes_; }
    const std::vector<RecordedFrame>& Frames() const { return frames_; }
    void KeepFrames(bool keep) { keep_frames_ = keep; }
    // Off, a present records nothing unless frames are kept: hashing the
    // whole frame costs more than the player's own present of a small change,
    // and a benchmark timing the player wants neither.
    void KeepHashes(bool keep) { keep_hashes_ = keep; }
    void ClearRecording();

    // Scripted pointer: where the user's pointer is now.
    void SetPointerPosition(StagePoint position) { pointer_ = position; }
    // Calls of MovePointer so far.
    int PointerMoves() const { return pointer_moves_; }

    int RaiseCount() const { return raise_count_; }
    bool IsMinimised() const { return minimised_; }

protected:
    void Show(const StagePicture& picture, const DevicePalette& palette, const Changes& changes) override;

private:
    bool keep_frames_;
    bool keep_hashes_ = true;
    std::vector<uint64_t> hashes_;
    std::vector<RecordedFrame> frames_;
    StagePoint pointer_;
    int pointer_moves_ = 0;
    HeadlessCursorDevice cursors_;
    int raise_count_ = 0;
    bool minimised_ = false;
    bool covers_desktop_ = false;
};

}  // namespace vardo::platform
