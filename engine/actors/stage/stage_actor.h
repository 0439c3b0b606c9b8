#pragma once
// A stage (type 2): the container that gives spatial actors their place on
// the screen. It keeps its children in child order (smallest z first, the
// frontmost: drawn last and hit-tested first), draws them into the frame
// inside its bounds and clip, hit-tests the mouse through them front to
// back, passes dirty rectangles up toward the root stage, and can repeat its
// content horizontally and vertically (wrap-around). Stages nest. Cameras
// attached as views make the stage draw and hit-test through them.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/actors/stage/spatial_actor.h"
#include "engine/runtime/core/polygon.h"

namespace vardo {

class StageView;

// A stage named by an actor id in the data, held until it is joined: it is
// looked up when named and found again, by its serial, when joined.
class StageLink {
public:
    // The stage of the id now (any serial); none for an id of no stage.
    void Name(uint16_t actor_id);
    // The stage named, while it exists.
    StageActor* Resolve() const;
    void Forget() { *this = StageLink(); }
    bool IsSet() const { return actor_id_ != 0; }

private:
    uint16_t actor_id_ = 0;
    uint32_t serial_ = 0;
};

class StageActor : public SpatialActor {
public:
    static constexpr uint16_t kTypeId = 2;

    // Parameters.
    static constexpr uint16_t kParentStageParameter = 25;
    static constexpr uint16_t kWrapSizeParameter = 1905;
    static constexpr uint16_t kWrapHorizontallyParameter = 1906;
    static constexpr uint16_t kWrapVerticallyParameter = 1907;

    // Stages nest at most this deep below the top of their tree, so no walk
    // down the tree can run out of stack whatever the data declares.
    static constexpr int kMaxNesting = 100;

    StageActor(uint16_t id, LoadedContext* context);
    // Every child is let go (without invalidation); the stage leaves its
    // parent stage; it is no longer the current view's stage.
    ~StageActor() override;

    void HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                      const ScriptValue* arguments) override;
    uint16_t TypeId() const override { return kTypeId; }
    void ReadParameter(DataReader& reader, uint16_t parameter_id) override;
    // Joins the stage named by parameter 25; a wrap size with a 0 becomes
    // the stage's bounds size.
    void Activate() override;
    void Dump(int indent) const override;

    // A stage is visible while it has a child.
    bool IsVisible() const override { return !children_.empty(); }
    void Draw(DrawContext& context, bool all) override;
    uint32_t HitTest(Point point, uint32_t wanted, HitResults& results, bool outside) override;
    uint32_t KeyTest(uint16_t key, uint32_t wanted, HitResults& results) override;
    int GetMouse(Point& point) override;
    int SetMouse(Point point) override;
    // Each visible child's own invalidation.
    void Invalidate() override;
    bool IsAreaReady(const Rect& rect) override;
    void PrepareArea(const Rect& rect, int notify) override;

    // A child reports a rectangle in the stage's coordinates; it goes up,
    // clipped to the stage (or to each view), toward the root stage.
    virtual void InvalidateRect(const Rect& rect);
    // A child whose place depends on the view (a parallax child) is
    // invalidated where each view shows it: the views of this stage, or
    // else of the nearest stage it lies in that has any; without views,
    // where it is.
    void InvalidateChildThroughViews(SpatialActor& child);
    // Views: answer 0 when taken.
    virtual int AddView(StageView* view);
    virtual int RemoveView(StageView* view);
    // The mouse-enabled hotspots, back to front.
    virtual void DumpHotspots(int indent) const;
    // The children that meet the context's clip, as Draw would draw them.
    virtual void DumpVisible(int indent, DrawContext& context);
    // One child of the dumps: its type name, then its own dump (a camera
    // dumps what it shows through this).
    void DumpChild(int indent, const SpatialActor& child) const;

    // The child's parent becomes this stage (it leaves any other first); it
    // goes into child order and a visible child is invalidated. A stage this
    // one lies in, or one that would nest too deep, is refused.
    void AddChild(SpatialActor* child);
    // A visible child is invalidated, a view leaves the views; its parent
    // is cleared.
    void RemoveChild(SpatialActor* child);
    // After a child's z changed: sorted again, and invalidated when the
    // change shows (it moved past a visible child it overlaps).
    void ResortChild(SpatialActor* child);
    // Whether the bounds (and the shape, relative to the bounds' origin)
    // hold the point, at home or at one of the stage's wrap copies.
    bool ChildContainsPoint(Point point, const Rect& bounds, const Polygon* shape) const;
    // The same with a test of the point relative to the placed bounds'
    // origin (a picture's pixel under it, say).
    bool ChildContainsPointWhere(Point point, const Rect& bounds, const std::function<bool(Point)>& inside) const;
    // Whether the actor is this stage or a stage this one lies in.
    bool IsSelfOrAncestor(const SpatialActor* actor) const;
    // The stages above this one.
    int Depth() const;
    // The levels of stages from this one down: 1 without child stages.
    int Height() const;

    const std::vector<SpatialActor*>& Children() const { return children_; }
    const std::vector<StageView*>& Views() const { return views_; }
    Size WrapSize() const { return wrap_size_; }
    void SetWrapSize(Size size) { wrap_size_ = size; }
    bool WrapsHorizontally() const { return wrap_horizontally_ != 0; }
    bool WrapsVertically() const { return wrap_vertically_ != 0; }
    void SetWrap(bool horizontally, bool vertically) {
        wrap_horizontally_ = horizontally ? 1 : 0;
        wrap_vertically_ = vertically ? 1 : 0;
    }

    // The view through which a stage is being drawn or hit-tested; none
    // outside those passes.
    static StageView* CurrentView();
    static void SetCurrentView(StageView* view);

    // The type ids a stage adopts and releases.
    static bool IsPlaceableType(uint16_t type_id);
    // The name a stage's dump gives an actor of the type.
    static const char* DumpName(uint16_t type_id);

protected:
    // Stage methods 210/368 and 211/369 on one actor.
    void Adopt(uint16_t actor_id);
    void Release(uint16_t actor_id);
    // The children at each wrap copy, front to back, while bits are wanted.
    uint32_t TestChildren(Point point, uint32_t wanted, HitResults& results, bool outside);

private:
    // A rectangle of the stage's coordinates through one view: its wrap
    // copies passed up, each clipped to the view.
    void InvalidateRectInView(const Rect& rect, const StageView& view);
    // The wrap copies of a dirty rectangle passed up, each clipped to `clip`.
    void InvalidateThroughView(const Rect& rect, const Rect& clip);
    void SortChildren();

    std::vector<SpatialActor*> children_;
    StageLink parent_stage_;
    std::vector<StageView*> views_;
    Size wrap_size_;
    int32_t wrap_horizontally_ = 0;
    int32_t wrap_vertically_ = 0;
};

// Makes a view current for as long as it lives (a pass over the view:
// drawing, hit-testing or asking about an area through it); then the view
// of the pass around it again (a stage seen through a view may hold a stage
// with views of its own), or none outside every pass.
class CurrentViewScope {
public:
    explicit CurrentViewScope(StageView* view);
    ~CurrentViewScope();
    CurrentViewScope(const CurrentViewScope&) = delete;
    CurrentViewScope& operator=(const CurrentViewScope&) = delete;

private:
    StageView* enclosing_;
};

}  // namespace vardo
