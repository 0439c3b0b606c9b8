/*
 * Replaces a display with records: Show hashes the picture with its palette and, when frames are
 * kept, copies both, while the pointer and window calls set fields and counters.
 */
#include "platform/headless_stage_screen.h"

namespace vardo::platform {

namespace {

constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001b3ull;

// Takes the hash so far, so the picture and the palette entries chain into one value.
uint64_t HashBytes(uint64_t hash, const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        hash ^= bytes[i];
        hash *= kFnvPrime;
    }
    return hash;
}

}  // namespace

uint64_t ScreenHash(const StagePicture& picture, const DevicePalette& palette) {
    uint64_t hash = HashBytes(kFnvOffset, picture.Indices().data(), picture.Indices().size());
    for (const DeviceColour& colour : palette) {
        const uint8_t rgb[3] = {colour.red, colour.green, colour.blue};
        hash = HashBytes(hash, rgb, 3);
    }
    return hash;
}

void HeadlessStageScreen::MovePointer(StagePoint position) {
    pointer_ = position;
    ++pointer_moves_;
}

void HeadlessStageScreen::Raise() {
    minimised_ = false;
    ++raise_count_;
}

void HeadlessStageScreen::ClearRecording() {
    hashes_.clear();
    frames_.clear();
}

void HeadlessStageScreen::Show(const StagePicture& picture, const DevicePalette& palette, const Changes& changes) {
    if (!keep_hashes_ && !keep_frames_) return;
    const uint64_t hash = ScreenHash(picture, palette);
    // Also reached when frames alone are kept, so each recorded frame has its hash in this list
    // too.
    hashes_.push_back(hash);
    if (keep_frames_) {
        frames_.push_back(RecordedFrame{changes.area, changes.palette, picture.Indices(), palette, hash});
    }
}

}  // namespace vardo::platform
