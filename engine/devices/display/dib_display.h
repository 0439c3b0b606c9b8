#pragma once
// The one concrete display: a 640 × 480 frame buffer of palette indices,
// rows top-down, copied to the stage screen by its dirty box at the end of
// each frame and whole by Present, by the blit method the player's settings
// choose (every method takes the same path here). It supplies the device
// half of the display: the frame buffer, the screen operations, the palette
// entry points (through the palette manager) and the transitions.

#include <memory>
#include <optional>

#include "engine/devices/pictures/bitmap.h"
#include "engine/devices/display/display.h"
#include "engine/runtime/core/memory_block.h"
#include "engine/runtime/core/region.h"

namespace vardo::platform {
class StageScreen;
}

namespace vardo {

class DibDisplay : public Display {
public:
    // `screen` (null: no frame buffer, nothing shown) must outlive the
    // display; `blit_setting` is the "BlitMethod" setting.
    DibDisplay(platform::StageScreen* screen, int blit_setting);
    // Clears the frame and presents it: the screen is left black.
    ~DibDisplay() override;

    int BlitMethod() const { return blit_method_; }
    // The frame buffer's pixels, none without one.
    platform::StageFrameView Frame() const;

    Bitmap* FrameBitmap() override { return frame_.get(); }
    void BeginFrame() override;
    void EndFrame() override;

    void Present() override;
    void PresentStep() override;
    void FillRegion(const DeviceRegion& region, uint8_t colour) override;
    void FillRect(const Rect& rect, uint8_t colour) override;
    void ScrollScreen(const Rect& rect, int32_t dx, int32_t dy) override;
    void BlitToScreen(const Rect& source, const Rect& target, const DeviceRegion* clip) override;
    void RunTransition() override;
    PaletteBytes ReadDevicePalette() override;
    int AnimateDeviceEntries(const PaletteBytes& rgb, int first, int count) override;
    void SetDeviceEntries(const PaletteBytes& rgb, int first, int count) override;

    // The copy of the root stage's dirty region taken at BeginFrame.
    const std::optional<RectList>& DirtyCopy() const { return dirty_copy_; }

private:
    platform::StageScreen* screen_;
    int blit_method_;
    // The frame buffer: device-independent bitmap memory the display owns,
    // wrapped in a bitmap of the stage's size, rows top-down.
    DibMemory memory_;
    MemoryBlockView pixels_;
    std::unique_ptr<DibBitmap> frame_;
    std::optional<RectList> dirty_copy_;
};

// The display the bring-up makes, over the player's screen and settings.
std::unique_ptr<Display> CreateDisplay(platform::StageScreen* screen);

}  // namespace vardo
