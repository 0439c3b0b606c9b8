#pragma once
// The interface every drawing tool implements. The canvas hands it the
// mouse and key events and the colour, with points in image coordinates
// (already clamped where the canvas clamps them). Every event answers the
// rectangle, in image coordinates, that it changed and has already
// rendered into the target; an empty rectangle means nothing changed.
//
// Tools draw only into the overlay. A tool that starts a new operation on
// mouse down first commits the previous one, then records the area of its
// drawing as the settings' overlay extent, so that commit and undo know it.

#include <cstdint>

#include "engine/devices/pictures/bitmap.h"
#include "engine/runtime/core/geometry.h"

namespace vardo {

class EaselDocumentBase;

// The codes that select the tools (and that each answers).
enum class ToolCode : int32_t {
    kSpray = 0,
    kBar = 1,
    kDiscBrush = 2,
    kSquare = 3,
    kRectangle = 4,
    kCircle = 5,
    kEllipse = 6,
    kEquilateralTriangle = 7,
    kTriangle = 8,
    kCrazyLine = 9,
    kFill = 10,
    kEraser = 11,
    kClipArt = 12,
    kText = 13,
    kSelection = 14,
    kStamp = 15,
};

// What a tool works on: the document, the canvas actor's bitmap that shows
// it (the target), and the document's working image and overlay.
struct ToolContext {
    EaselDocumentBase& document;
    Bitmap& target;
    Bitmap& working;
    Bitmap& overlay;
};

enum class FinishReason : int32_t {
    kLeft = 0,  // another tool was chosen, or the canvas cleared
    kUndo = 1,  // the canvas has already thrown the overlay away
};

class EaselTool {
public:
    virtual ~EaselTool() = default;

    virtual ToolCode Code() const = 0;

    // Each answers an empty rectangle unless the tool overrides it.
    virtual Rect MouseEntered(const ToolContext& context, Point point);
    virtual Rect MouseExited(const ToolContext& context, Point point);
    virtual Rect MouseDown(const ToolContext& context, Point point);
    virtual Rect MouseUp(const ToolContext& context, Point point);
    virtual Rect MouseMoved(const ToolContext& context, Point point);
    virtual Rect KeyPress(const ToolContext& context, int32_t key);
    // Ends the tool's pending work; answers the settings' overlay extent.
    virtual Rect Finish(const ToolContext& context, FinishReason reason);
    // The view moved or zoomed; nothing by default.
    virtual void ViewChanged(EaselDocumentBase& document, Bitmap& target);
    // Stores the colour's low byte as the current colour and the glitter
    // flag; answers an empty rectangle.
    virtual Rect SetColour(const ToolContext& context, int32_t colour, bool glitter);
};

// A rectangle grown by one pixel on every side: the area a shape covers,
// since its far edges are drawn. An empty rectangle at (0, 0) becomes
// (-1, -1, 2, 2), as any other.
inline Rect GrownByOne(Rect rect) {
    rect.Inset(Size(-1, -1));
    return rect;
}

// Makes the area the settings' overlay extent, renders it into the target
// and answers it: how a tool ends an event that drew.
Rect ShowOverlayArea(const ToolContext& context, const Rect& area);

}  // namespace vardo
