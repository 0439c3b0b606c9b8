#pragma once
// The screen the title's stage is shown on: a 640 × 480 picture of 8-bit
// palette indices and a device palette of 256 colours, as on the 256-colour
// display the title was made for. The screen keeps its own copy of the
// indices, so a palette change recolours what is shown without a new frame
// (fades rely on that). The colours are worked out only when shown.
//
// The same screen answers the pointer position in stage coordinates, with
// points outside the stage (left, above, right of or below it) answered as
// such, so a caller can tell that the pointer has left the stage.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vardo::platform {

inline constexpr int kStageWidth = 640;
inline constexpr int kStageHeight = 480;

struct StagePoint {
    int x = 0;
    int y = 0;
    constexpr bool operator==(const StagePoint&) const = default;
};

// A rectangle of stage pixels; right and bottom edges exclusive.
struct StageArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    constexpr bool operator==(const StageArea&) const = default;
    constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }
};

inline constexpr StageArea kWholeStage{0, 0, kStageWidth, kStageHeight};

// The part of an area that lies inside another (empty when they do not meet).
StageArea Intersect(const StageArea& a, const StageArea& b);

struct DeviceColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    constexpr bool operator==(const DeviceColour&) const = default;
};

using DevicePalette = std::array<DeviceColour, 256>;

// A palette from 768 bytes of red, green, blue triples.
DevicePalette DevicePaletteFromBytes(std::span<const uint8_t, 768> rgb);

// A picture of palette indices held by the caller. Row y starts at
// top_left + y × stride; the stride is negative for rows stored bottom-up.
struct StageFrameView {
    const uint8_t* top_left = nullptr;
    ptrdiff_t stride = 0;
    int width = 0;
    int height = 0;

    const uint8_t* Row(int y) const { return top_left + static_cast<ptrdiff_t>(y) * stride; }
};

class StageScreen {
public:
    virtual ~StageScreen() = default;

    // Copies the area of the frame (only what lies inside both the frame and
    // the stage) into the screen's picture and shows the picture.
    virtual void Present(const StageFrameView& frame, const StageArea& area) = 0;
    void Present(const StageFrameView& frame) { Present(frame, kWholeStage); }

    // Replaces the device palette and shows the picture in the new colours.
    virtual void SetPalette(const DevicePalette& palette) = 0;
    virtual const DevicePalette& Palette() const = 0;

    // Shows the picture again as it stands (the window was uncovered).
    virtual void Redraw() = 0;

    // The pointer in stage coordinates; outside the stage when it is over the
    // bars beside the stage or outside the window.
    virtual StagePoint PointerPosition() const = 0;
    // Moves the pointer to a stage position.
    virtual void MovePointer(StagePoint position) = 0;

    // Restores the window when it is minimised and brings it to the front
    // (a second copy of the program asked for it).
    virtual void Raise() = 0;
    // Minimises the window (the program lost the focus).
    virtual void Minimise() = 0;
};

}  // namespace vardo::platform
