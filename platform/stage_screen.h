#pragma once
// The screen the title's stage is shown on: a 640 × 480 picture of 8-bit
// palette indices and a device palette of 256 colours, as on the 256-colour
// display the title was made for. The screen keeps its own copy of the
// indices, so a palette change recolours what is shown without a new frame
// (fades rely on that). The colours are worked out only when shown.
//
// Drawing on the screen (fills, scrolls, copies from the engine's frame,
// palette entries) changes the picture in memory; the picture reaches the
// window only when it is presented. Presents are coalesced: the main loop
// presents once at the end of a pass when anything changed, and a blocking
// fade or transition presents once per step.
//
// The same screen answers the pointer position in stage coordinates, with
// points outside the stage (left, above, right of or below it) answered as
// such, so a caller can tell that the pointer has left the stage, and makes
// the pointer's cursors.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/cursors.h"
#include "platform/stage_picture.h"

namespace vardo::platform {

struct DeviceColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    constexpr bool operator==(const DeviceColour&) const = default;
};

using DevicePalette = std::array<DeviceColour, 256>;

// A palette from 768 bytes of red, green, blue triples.
DevicePalette DevicePaletteFromBytes(std::span<const uint8_t, 768> rgb);

class StageScreen {
public:
    StageScreen() = default;
    virtual ~StageScreen() = default;
    StageScreen(const StageScreen&) = delete;
    StageScreen& operator=(const StageScreen&) = delete;

    // ---- Drawing: only what lies on the stage changes. ----
    void FillRect(const StageArea& area, uint8_t index);
    // The pixels of the spans (a region), each clipped to the stage.
    void FillSpans(std::span<const ScreenSpan> spans, uint8_t index);
    // Moves what the area shows by (dx, dy), cut to the area; the part the
    // move uncovers keeps what it showed.
    void Scroll(const StageArea& area, int dx, int dy);
    // Frame pixel (from.x + i, from.y + j) goes to (to.x + i, to.y + j) for
    // every pixel of `to` that lies on the stage, over a frame pixel, and
    // inside the clip spans when there are any.
    void CopyFrame(const StageFrameView& frame, StagePoint from, const StageArea& to,
                   std::optional<std::span<const ScreenSpan>> clip = std::nullopt);
    // The frame's area to the same place on the screen.
    void CopyFrame(const StageFrameView& frame, const StageArea& area) { CopyFrame(frame, {area.x, area.y}, area); }

    // ---- The device palette ----
    // Entries from `first` on (those past 255 are dropped). What the screen
    // shows takes the new colours at the next present.
    void SetPaletteEntries(int first, std::span<const DeviceColour> colours);
    void SetPalette(const DevicePalette& palette) { SetPaletteEntries(0, palette); }
    const DevicePalette& Palette() const { return palette_; }

    const StagePicture& Picture() const { return picture_; }
    uint8_t IndexAt(int x, int y) const { return picture_.At(x, y); }

    // ---- Presenting ----
    bool HasChanges() const { return !changed_.IsEmpty() || palette_changed_; }
    // Shows what changed since the last present, when anything did (once at
    // the end of each pass of the main loop).
    void PresentIfChanged();
    // Shows the screen now, changed or not (once per step of a blocking
    // fade or transition; on a real display it waits for the display's
    // refresh, which paces the steps).
    void Present();
    // Shows the whole screen again (the window was uncovered or resized).
    void Redraw();

    // ---- The window ----
    // The pointer in stage coordinates; outside the stage when it is over the
    // bars beside the stage or outside the window.
    virtual StagePoint PointerPosition() const = 0;
    // Moves the pointer to a stage position.
    virtual void MovePointer(StagePoint position) = 0;
    // The pointer's cursors over the window; none when the screen has none.
    virtual CursorDevice* Cursors() { return nullptr; }

    // Restores the window when it is minimised and brings it to the front
    // (a second copy of the program asked for it).
    virtual void Raise() = 0;
    // Minimises the window (the program lost the focus).
    virtual void Minimise() = 0;
    // Whether the window covers the whole desktop (the stage letterboxed in
    // it, the desktop's display mode as it was) rather than being a window
    // of the stage's size.
    virtual bool CoversDesktop() const = 0;

protected:
    // What changed since the last present: the box around the changed
    // pixels, and whether the palette changed (which recolours everything).
    struct Changes {
        StageArea area;
        bool palette = false;
    };
    // Puts the picture in the palette's colours on the display.
    virtual void Show(const StagePicture& picture, const DevicePalette& palette, const Changes& changes) = 0;

private:
    void MarkChanged(const StageArea& area);

    StagePicture picture_;
    DevicePalette palette_{};
    StageArea changed_;
    bool palette_changed_ = false;
};

}  // namespace vardo::platform
