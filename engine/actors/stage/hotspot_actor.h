#pragma once
// A hotspot (type 11): a mouse-sensitive rectangle on a stage, optionally
// narrowed to a polygon, that the mouse router tests under the pointer. It
// sets the cursor while the pointer is over it and runs its script handlers
// for mouse and key events; it draws nothing. Images, canvases, texts,
// sprite movies and the 3D view build on its mouse handling.

#include <cstdint>
#include <memory>

#include "engine/actors/stage/visual_actor.h"
#include "engine/runtime/core/polygon.h"

namespace vardo {

class HotspotActor : public VisualActor {
public:
    static constexpr uint16_t kTypeId = 11;

    // Parameters.
    static constexpr uint16_t kPolygonParameter = 29;
    static constexpr uint16_t kMouseEnabledParameter = 31;
    static constexpr uint16_t kCursorParameter = 34;
    static constexpr uint16_t kPassThroughParameter = 1501;

    HotspotActor(uint16_t id, LoadedContext* context);
    // No longer the pressed or the hovered actor.
    ~HotspotActor() override;

    void HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                      const ScriptValue* arguments) override;
    uint16_t TypeId() const override { return kTypeId; }
    void ReadParameter(DataReader& reader, uint16_t parameter_id) override;
    // A mouse re-check, then the stage adds it.
    void Activate() override;

    bool IsVisible() const override { return false; }
    bool IsMouseEnabled() const override { return mouse_enabled_ == 1 && IsActive(); }
    uint32_t HitTest(Point point, uint32_t wanted, HitResults& results, bool outside) override;
    uint32_t KeyTest(uint16_t key, uint32_t wanted, HitResults& results) override;
    void OnMouseDown(const MouseEvent& event) override;
    void OnMouseUp(const MouseEvent& event) override;
    void OnMouseEnter(const MouseEvent& event) override;
    void OnMouseLeave(const MouseEvent& event) override;
    void OnMouseMove(const MouseEvent& event) override;
    void OnKey(const KeyEvent& event) override;

    // Whether the point (in the parent's coordinates) lies on the actor:
    // in its bounds, at home or a wrap copy, and in its polygon when one is
    // used. Classes that show pictures test their pixels instead.
    virtual bool ContainsPoint(Point point, bool use_polygon);

    uint16_t CursorId() const { return cursor_id_; }
    bool MouseFlag() const { return mouse_enabled_ != 0; }
    void SetMouseFlag(bool enabled) { mouse_enabled_ = enabled ? 1 : 0; }
    const Polygon* Shape() const { return polygon_.get(); }
    Point LastMousePoint() const { return last_point_; }
    int32_t LastButton() const { return last_button_; }

protected:
    // The handler of the event's id with an empty value.
    void RunMouseHandler(const MouseEvent& event);

private:
    uint16_t cursor_id_ = 0;
    int32_t mouse_enabled_ = 0;
    int32_t pass_through_ = 0;
    std::unique_ptr<Polygon> polygon_;
    Point last_point_;
    int32_t last_button_ = 0;
};

}  // namespace vardo
