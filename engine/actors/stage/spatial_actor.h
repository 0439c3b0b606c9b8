#pragma once
// An actor that occupies a place on a stage: a requested rectangle, a z
// coordinate (among a stage's children the smallest z is frontmost), bounds
// worked out from the rectangle, copies of those bounds shifted by the
// parent stage's wrap size, two scroll factors for parallax against the
// current view, and an optional 256-entry colour remap table. It answers the
// script methods every placed actor shares and defines what the stage, the
// mouse router and the refresher ask of an actor.

#include <array>
#include <bit>
#include <cstdint>
#include <memory>

#include "engine/runtime/core/geometry.h"
#include "engine/runtime/title/actor.h"

namespace vardo {

class DrawContext;
class KeyEvent;
class MouseEvent;
class StageActor;

// The bits of a hit test's request and answer. Each bit's target goes in
// the result slot of the bit's number.
namespace hit_bits {
inline constexpr uint32_t kPress = 1;
inline constexpr uint32_t kRelease = 2;
inline constexpr uint32_t kMove = 4;
inline constexpr uint32_t kEnter = 8;
inline constexpr uint32_t kLeave = 16;
inline constexpr uint32_t kLeftWindow = 64;
inline constexpr uint32_t kKeyDown = 128;
inline constexpr uint32_t kKeyUp = 256;
}  // namespace hit_bits

class SpatialActor;

// The targets a hit or key test found, one slot per request bit.
class HitResults {
public:
    static constexpr int kSlots = 9;

    // The slot of a one-bit value.
    SpatialActor*& Target(uint32_t bit) { return slots_[std::countr_zero(bit) % kSlots]; }
    SpatialActor* Target(uint32_t bit) const { return slots_[std::countr_zero(bit) % kSlots]; }

private:
    std::array<SpatialActor*, kSlots> slots_{};
};

class SpatialActor : public Actor {
public:
    // Parameters.
    static constexpr uint16_t kRectParameter = 28;
    static constexpr uint16_t kZParameter = 30;
    static constexpr uint16_t kScrollFactorsParameter = 1914;
    static constexpr uint16_t kScrollFactorXParameter = 1916;
    static constexpr uint16_t kScrollFactorYParameter = 1917;

    static constexpr int kRemapEntries = 256;
    using RemapTable = std::array<uint16_t, kRemapEntries>;

    SpatialActor(uint16_t id, LoadedContext* context);
    ~SpatialActor() override;

    void HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                      const ScriptValue* arguments) override;
    void ReadParameter(DataReader& reader, uint16_t parameter_id) override;
    bool IsSpatial() const override { return true; }
    // "(aid): " with the id, the bounds and z, then the visible and
    // mouse-enabled flags on a line of their own.
    void Dump(int indent) const override;

    virtual bool IsVisible() const { return false; }
    virtual bool IsMouseEnabled() const { return false; }
    virtual void Draw(DrawContext& context, bool all);
    // The request bits this actor answers at the point (in its parent's
    // coordinates), with itself in their slots. `outside`: the point lies
    // outside a stage on the way down.
    virtual uint32_t HitTest(Point point, uint32_t wanted, HitResults& results, bool outside);
    virtual uint32_t KeyTest(uint16_t key, uint32_t wanted, HitResults& results);
    virtual void OnMouseDown(const MouseEvent& event);
    virtual void OnMouseUp(const MouseEvent& event);
    virtual void OnMouseEnter(const MouseEvent& event);
    virtual void OnMouseLeave(const MouseEvent& event);
    virtual void OnMouseMove(const MouseEvent& event);
    virtual void OnMouseOut(const MouseEvent& event);
    virtual void OnKey(const KeyEvent& event);
    // The mouse position in the coordinates of this container's children;
    // 0 when it could be had. 1 in the base.
    virtual int GetMouse(Point& point);
    // Moves the mouse to a point in those coordinates; 0 when it moved.
    virtual int SetMouse(Point point);
    // The area the actor shows in its parent's coordinates, which its stage
    // draws, invalidates and overlaps: the bounds, unless a class places
    // what it shows otherwise (a picture at an offset, a movie's cel).
    virtual Rect GetBounds() const { return bounds_; }
    // Bounds are recomputed at a wrap copy: 0 home, 1 (+W, 0), 2 (0, +H),
    // 3 (+W, +H), 4 (−W, 0), 5 (0, −H), 6 (−W, −H), 7 (−W, +H), 8 (+W, −H),
    // with (W, H) the parent's wrap size; then shifted for parallax.
    virtual void UpdateBounds(int copy);
    // Marks the area the actor covers for a redraw; nothing in the base.
    virtual void Invalidate();
    // Re-sorts the actor among its parent's children.
    virtual void OnZChanged();
    virtual bool IsReadyToDraw(DrawContext& context);
    // Whether the actor's content in the rectangle is loaded; media whose
    // content loads on demand override these four.
    virtual bool IsAreaReady(const Rect& rect);
    virtual void PrepareArea(const Rect& rect, int notify);
    virtual bool IsPreparing() const { return false; }

    const Rect& Bounds() const { return bounds_; }
    const Rect& RequestedRect() const { return rect_; }
    Coordinate Z() const { return z_; }
    StageActor* Parent() const { return parent_; }
    double ScrollFactorX() const { return scroll_x_; }
    double ScrollFactorY() const { return scroll_y_; }
    // None until the table is first used.
    const RemapTable* Remap() const { return remap_.get(); }

    // Moves the rectangle's origin (a new area is invalidated before and
    // after the move; a mouse-enabled actor has the mouse checked again).
    void SetPosition(Point point);
    void SetRect(const Rect& rect);
    void SetZ(Coordinate z);

    // Children of equal z keep the order of their creation: this key never
    // repeats among the actors of a run.
    uint64_t OrderKey() const { return order_key_; }
    // Whether this orders before the other among a stage's children.
    bool OrdersBefore(const SpatialActor& other) const;

    // Whether the actor with this address and serial number still exists
    // (a handler that ran may have destroyed it).
    static bool IsLive(const SpatialActor* actor, uint32_t serial);

protected:
    // Only the stage sets and clears its children's parent.
    friend class StageActor;
    void SetParent(StageActor* parent) { parent_ = parent; }
    void SetBounds(const Rect& bounds) { bounds_ = bounds; }

private:
    RemapTable& EnsureRemap();
    void HandleRemapMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                           const ScriptValue* arguments);
    // The area is invalidated around a change of a scroll factor.
    void SetScrollFactors(double x, double y);

    Coordinate z_;
    StageActor* parent_ = nullptr;
    Rect rect_;
    double scroll_x_ = 0.0;
    double scroll_y_ = 0.0;
    Rect bounds_;
    std::unique_ptr<RemapTable> remap_;
    uint64_t order_key_;
};

// A reference to a spatial actor that may go while it is held.
class SpatialActorRef {
public:
    SpatialActorRef() = default;
    explicit SpatialActorRef(SpatialActor* actor) : actor_(actor), serial_(actor != nullptr ? actor->Serial() : 0) {}

    // The actor while it exists; none after.
    SpatialActor* Get() const { return SpatialActor::IsLive(actor_, serial_) ? actor_ : nullptr; }

private:
    SpatialActor* actor_ = nullptr;
    uint32_t serial_ = 0;
};

// Asks the pointer service for a mouse re-check (a mouse event of subtype
// 11 at the last pointer position), so enter and leave follow at once.
void PostMouseRecheck();

}  // namespace vardo
