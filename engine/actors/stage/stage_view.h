#pragma once
// A view through which a stage is drawn and hit-tested: a camera attached to
// the stage shows the stage's content from its view origin at its own
// bounds. The stage keeps its views in descending z and makes each the
// current view while it is used.

#include "engine/runtime/core/geometry.h"

namespace vardo {

class DrawContext;
class StageActor;

class StageView {
public:
    StageView() = default;
    // A view that goes is no longer the current view.
    virtual ~StageView();
    StageView(const StageView&) = delete;
    StageView& operator=(const StageView&) = delete;

    // Among the views of a stage, the highest z is used first.
    virtual Coordinate ViewZ() const = 0;
    // The view's place in the stage's coordinates (the camera's bounds).
    virtual Rect ViewBounds() const = 0;
    // The stage point shown at the view's top-left.
    virtual Point ViewOrigin() const = 0;
    // The stage the view belongs to.
    virtual StageActor* ViewStage() const = 0;
    // Draws the stage's children through the view.
    virtual void DrawChildren(DrawContext& context, bool all, StageActor& stage) = 0;
    // The debug dump of the children the view shows.
    virtual void DumpChildren(int indent, DrawContext& context, StageActor& stage) = 0;
    // The view's actor is leaving the stage, or the stage is going: the
    // view leaves its views.
    virtual void LeaveViews(StageActor& stage);

    // The area of the stage's content the view shows.
    Rect ViewRect() const { return Rect(ViewOrigin(), ViewBounds().Extent()); }
    // What the view adds to a content point to place it in the stage:
    // bounds origin − view origin.
    Point ViewOffset() const {
        const Point origin = ViewOrigin();
        const Rect bounds = ViewBounds();
        return Point(WrappingDifference(bounds.x, origin.x), WrappingDifference(bounds.y, origin.y));
    }
};

}  // namespace vardo
