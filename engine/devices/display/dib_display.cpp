/*
 * Joins the display to the stage screen: drawing goes into an 8-bit frame buffer held here, and
 * finished areas are copied from it to the screen. BeginFrame takes a copy of the stage's dirty
 * rectangles and EndFrame copies the box around them, unless a transition is to show the frame
 * instead. While the display is blanked, both EndFrame and Present paint a flat colour in place of
 * the frame. Palette work goes through the PaletteManager, and a missing screen or manager is
 * tolerated throughout.
 */
#include "engine/devices/display/dib_display.h"

#include <algorithm>

#include "engine/devices/display/blit_method.h"
#include "engine/devices/display/display_stage.h"
#include "engine/devices/display/palette_manager.h"
#include "engine/devices/display/screen_transitions.h"
#include "platform/stage_screen.h"

namespace vardo {

namespace {

constexpr Rect kStageRect(0, 0, platform::kStageWidth, platform::kStageHeight);

platform::StageArea AreaOf(const Rect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

}  // namespace

DibDisplay::DibDisplay(platform::StageScreen* screen, int blit_setting)
    : screen_(screen),
      // Our screen is a palette device and no WinG library loads.
      blit_method_(ChooseBlitMethod(blit_setting, true, false)) {
    if (screen_ != nullptr) memory_ = AllocateDib(8, platform::kStageWidth, platform::kStageHeight);
    if (memory_.block != nullptr) {
        // pixels_ is a view of memory_, and frame_ is built over that view. The members are
        // declared in this order so that frame_ is destroyed first.
        pixels_.Set(memory_.Pixels(), memory_.PixelBytes());
        BitmapInfo info;
        info.width = platform::kStageWidth;
        info.height = platform::kStageHeight;
        info.type = BitmapType::kRaw;
        info.stride = static_cast<int16_t>(RowStride(platform::kStageWidth));
        frame_ = std::make_unique<DibBitmap>();
        frame_->Assign(info, &pixels_, false, 0, false);
    }
    SetDeviceReady(true);
    PaletteBytes black{};
    SetDeviceEntries(black, kFirstTitleEntry, kTitleEntryCount);
}

DibDisplay::~DibDisplay() {
    // Runs while the derived object is still whole, so Present reaches the version below and
    // Instance() still finds this display.
    if (!pixels_.IsEmpty()) std::fill_n(pixels_.Data(), pixels_.Size(), uint8_t{0});
    Present();
    if (screen_ != nullptr) screen_->PresentIfChanged();
    SetDeviceReady(false);
}

platform::StageFrameView DibDisplay::Frame() const {
    // Without a frame buffer the view is empty.
    if (frame_ == nullptr || frame_->Pixels() == nullptr) return {};
    return {frame_->Pixels(), frame_->Info().stride, frame_->Width(), frame_->Height()};
}

void DibDisplay::BeginFrame() {
    // Cleared first so that a frame without a stage cannot reuse the previous frame's rectangles.
    dirty_copy_.reset();
    if (Stage() != nullptr) dirty_copy_ = Stage()->DirtyRects();
    Display::BeginFrame();
}

void DibDisplay::EndFrame() {
    // QueueMethodCall sets the transition id as soon as a transition is queued, so a nonzero id
    // here means the transition will show this frame.
    if (screen_ != nullptr && dirty_copy_.has_value() && dirty_copy_->Count() > 0 &&
        TransitionParameters().id == 0) {
        // One box covers all the rectangles, including the space between them: (10, 10, 20, 20)
        // and (100, 50, 10, 10) give (10, 10, 100, 50).
        Rect box = (*dirty_copy_)[0];
        for (int32_t i = 1; i < dirty_copy_->Count(); ++i) box.Unite((*dirty_copy_)[i]);
        box.Intersect(kStageRect);
        if (IsBlanked()) {
            screen_->FillRect(AreaOf(box), BlankColour());
        } else {
            screen_->CopyFrame(Frame(), AreaOf(box));
        }
    }
    // Must follow the test above: this runs the queued transition, which resets the id to 0, and a
    // later test would then copy the frame as well.
    Display::EndFrame();
}

void DibDisplay::Present() {
    if (screen_ == nullptr) return;
    if (IsBlanked()) {
        screen_->FillRect(platform::kWholeStage, BlankColour());
    } else {
        screen_->CopyFrame(Frame(), platform::kWholeStage);
    }
}

void DibDisplay::PresentStep() {
    if (screen_ != nullptr) screen_->Present();
}

void DibDisplay::FillRegion(const DeviceRegion& region, uint8_t colour) {
    if (screen_ != nullptr) screen_->FillSpans(region.Spans(), colour);
}

void DibDisplay::FillRect(const Rect& rect, uint8_t colour) {
    if (screen_ != nullptr) screen_->FillRect(AreaOf(rect), colour);
}

void DibDisplay::ScrollScreen(const Rect& rect, int32_t dx, int32_t dy) {
    if (screen_ != nullptr) screen_->Scroll(AreaOf(rect), dx, dy);
}

void DibDisplay::BlitToScreen(const Rect& source, const Rect& target, const DeviceRegion* clip) {
    if (screen_ == nullptr) return;
    // An empty clip is still a clip and passes no runs, whereas a null one leaves the whole target
    // open.
    if (clip != nullptr) {
        screen_->CopyFrame(Frame(), {source.x, source.y}, AreaOf(target), clip->Spans());
    } else {
        screen_->CopyFrame(Frame(), {source.x, source.y}, AreaOf(target));
    }
}

void DibDisplay::RunTransition() { RunScreenTransition(*this); }

PaletteBytes DibDisplay::ReadDevicePalette() {
    PaletteManager* palettes = PaletteManager::Instance();
    return palettes != nullptr ? palettes->ReadPalette() : PaletteBytes{};
}

// Returns 1 without a palette manager and the manager's own result on a palette device. Otherwise
// the entries are set directly and the result is 0.
int DibDisplay::AnimateDeviceEntries(const PaletteBytes& rgb, int first, int count) {
    PaletteManager* palettes = PaletteManager::Instance();
    if (palettes == nullptr) return 1;
    if (palettes->IsPaletteDevice()) return palettes->AnimateEntries(first, count, rgb);
    SetDeviceEntries(rgb, first, count);
    return 0;
}

void DibDisplay::SetDeviceEntries(const PaletteBytes& rgb, int first, int count) {
    // Does nothing without a manager, so the constructor may run before one exists.
    if (PaletteManager* palettes = PaletteManager::Instance()) palettes->SetEntries(first, count, rgb);
}

std::unique_ptr<Display> CreateDisplay(platform::StageScreen* screen) {
    return std::make_unique<DibDisplay>(screen, ReadBlitMethodSetting());
}

}  // namespace vardo
