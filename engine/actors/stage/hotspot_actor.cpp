/*
 * Decides whether a mouse or key event concerns a hotspot and runs the script handler for it.
 * HitTest and KeyTest only answer: they enter the actor in the results and return the bits it
 * takes, and the router then calls the matching operation. The pressed and hovered actors are
 * state shared through MouseRouter: OnMouseDown and OnMouseEnter set them, OnMouseUp and
 * OnMouseLeave clear them, and HitTest reads them to claim a release or a leave.
 */
#include "engine/actors/stage/hotspot_actor.h"

#include "engine/actors/stage/cursor_control.h"
#include "engine/actors/stage/method_arguments.h"
#include "engine/actors/stage/mouse_router.h"
#include "engine/runtime/events/events.h"
#include "engine/runtime/io/typed_stream.h"

namespace vardo {

namespace {

// Script methods.
constexpr uint16_t kSetCursor = 200;
constexpr uint16_t kEnableMouse = 210;
constexpr uint16_t kDisableMouse = 211;
constexpr uint16_t kContainsPoint = 246;
constexpr uint16_t kLastMouseX = 321;
constexpr uint16_t kLastMouseY = 322;
constexpr uint16_t kIsMouseEnabled = 371;

// What a hit test from outside a stage may not answer unless the hotspot
// passes it through: press, move, enter and bit 32.
constexpr uint32_t kBitsRestrictedOutside = hit_bits::kPress | hit_bits::kMove | hit_bits::kEnter | 32;

}  // namespace

HotspotActor::HotspotActor(uint16_t id, LoadedContext* context) : VisualActor(id, context) {}

// MouseRouter holds plain pointers to the pressed and hovered actors, which would dangle if this
// one were not dropped from them.
HotspotActor::~HotspotActor() { MouseRouter::ForgetActor(this); }

void HotspotActor::ReadParameter(DataReader& reader, uint16_t parameter_id) {
    switch (parameter_id) {
        case kPolygonParameter: {
            // Read into a fresh polygon and moved in only on success, so a damaged field leaves
            // the earlier shape in place.
            auto polygon = std::make_unique<Polygon>();
            polygon->Read(reader);
            if (!reader.HasError()) polygon_ = std::move(polygon);
            return;
        }
        case kMouseEnabledParameter:
        case kPassThroughParameter: {
            uint8_t flag = 0;
            reader.ReadByte(flag);
            if (reader.HasError()) return;
            // Mouse enabled is set only by a 1, the pass-through answer by any byte but 0.
            if (parameter_id == kMouseEnabledParameter) {
                mouse_enabled_ = flag == 1 ? 1 : 0;
            } else {
                pass_through_ = flag != 0 ? 1 : 0;
            }
            return;
        }
        case kCursorParameter: {
            int16_t cursor = 0;
            reader.ReadInt16(cursor);
            if (!reader.HasError()) cursor_id_ = static_cast<uint16_t>(cursor);
            return;
        }
        default:
            VisualActor::ReadParameter(reader, parameter_id);
    }
}

void HotspotActor::Activate() {
    PostMouseRecheck();
    VisualActor::Activate();
}

void HotspotActor::HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                                const ScriptValue* arguments) {
    const MethodArguments args(argument_count, arguments);
    switch (method_id) {
        case kSetCursor:
            // This only stores the id; OnMouseEnter is what shows it.
            if (args.Count() == 1) cursor_id_ = static_cast<uint16_t>(args.Integer(0));
            return;
        case kEnableMouse:
            if (mouse_enabled_ != 0) return;
            mouse_enabled_ = 1;
            PostMouseRecheck();
            return;
        case kDisableMouse:
            if (mouse_enabled_ == 0) return;
            mouse_enabled_ = 0;
            // A disabled hotspot answers no hit test, so it cannot claim a pending release or
            // leave. The references are cleared here instead, and no leave handler runs.
            MouseRouter::ForgetActor(this);
            PostMouseRecheck();
            return;
        case kContainsPoint: {
            if (!args.Has(2)) {
                result.SetBool(0);
                return;
            }
            // The polygon counts unless a third argument says otherwise: (10, 20) tests bounds and
            // polygon, (10, 20, false) the bounds alone.
            const bool use_polygon = !args.Has(3) || args.At(2).IsTrue();
            result.SetBool(ContainsPoint(Point(args.Integer(0), args.Integer(1)), use_polygon) ? 1 : 0);
            return;
        }
        case kLastMouseX: result.SetFloat(last_point_.x); return;
        case kLastMouseY: result.SetFloat(last_point_.y); return;
        case kIsMouseEnabled: result.SetBool(mouse_enabled_ == 1 ? 1 : 0); return;
        default: VisualActor::HandleMethod(method_id, result, argument_count, arguments);
    }
}

bool HotspotActor::ContainsPoint(Point point, bool use_polygon) {
    if (Parent() == nullptr) return false;
    return Parent()->ChildContainsPoint(point, Bounds(), use_polygon ? polygon_.get() : nullptr);
}

uint32_t HotspotActor::HitTest(Point point, uint32_t wanted, HitResults& results, bool outside) {
    if (!IsMouseEnabled()) return 0;
    // With pass-through off, an outside test loses press, move and enter here, so the point is not
    // even examined for them below.
    if (outside && pass_through_ == 0) wanted &= ~kBitsRestrictedOutside;
    uint32_t answered = 0;
    if ((wanted & (hit_bits::kPress | hit_bits::kEnter | hit_bits::kMove)) != 0 && ContainsPoint(point, true)) {
        for (uint32_t bit : {hit_bits::kPress, hit_bits::kEnter, hit_bits::kMove}) {
            if ((wanted & bit) == 0) continue;
            results.Target(bit) = this;
            answered |= bit;
        }
    }
    // Leave needs no point test: the hovered actor offers it wherever the pointer is. While the
    // pointer is still on the hotspot, enter and leave both name this actor, and the router drops
    // the pair.
    if (MouseRouter::HoveredActor() == this && (wanted & hit_bits::kLeave) != 0) {
        results.Target(hit_bits::kLeave) = this;
        answered |= hit_bits::kLeave;
    }
    // The pressed actor claims the release without a point test, so a button let go outside the
    // hotspot is still answered.
    if (MouseRouter::PressedActor() == this && (wanted & hit_bits::kRelease) != 0) {
        results.Target(hit_bits::kRelease) = this;
        answered |= hit_bits::kRelease;
    }
    return answered;
}

uint32_t HotspotActor::KeyTest(uint16_t key, uint32_t wanted, HitResults& results) {
    if (!IsMouseEnabled() || (wanted & (hit_bits::kKeyDown | hit_bits::kKeyUp)) == 0) return 0;
    const ScriptValue code = ScriptValue::OfFloat(key);
    const ScriptValue any = ScriptValue::OfFloat(0);
    // Key down is tried first and the first match returns, so at most one bit is answered. A
    // handler registered for value 0 takes any key.
    for (const auto& [event_id, bit] : {std::pair{kKeyDown, hit_bits::kKeyDown}, std::pair{kKeyUp, hit_bits::kKeyUp}}) {
        const auto id = static_cast<uint16_t>(event_id);
        if (Handlers().Has(id, code) || Handlers().Has(id, any)) {
            results.Target(bit) = this;
            return bit;
        }
    }
    return 0;
}

void HotspotActor::RunMouseHandler(const MouseEvent& event) {
    // The event's subtype serves as the handler id, so the leave and enter events the router makes
    // up select handlers of their own.
    Handlers().Run(static_cast<uint16_t>(event.Subtype()), ScriptValue());
}

void HotspotActor::OnMouseDown(const MouseEvent& event) {
    // The state is recorded before the handler runs: a script asking for the last mouse position
    // gets this press, and nothing here touches the actor after a script that may have destroyed
    // it.
    MouseRouter::SetPressedActor(this);
    last_point_ = event.GetPoint();
    last_button_ = event.ButtonCode();
    RunMouseHandler(event);
}

void HotspotActor::OnMouseUp(const MouseEvent& event) {
    MouseRouter::SetPressedActor(nullptr);
    last_point_ = event.GetPoint();
    last_button_ = event.ButtonCode();
    RunMouseHandler(event);
}

void HotspotActor::OnMouseEnter(const MouseEvent& event) {
    MouseRouter::SetHoveredActor(this);
    // Id 0 means no cursor of its own. OnMouseLeave does not touch the cursor, so without the
    // restore the one shown for a hotspot just left would stay.
    if (cursor_id_ != 0) {
        ShowCursor(cursor_id_);
    } else {
        RestoreDefaultCursor();
    }
    last_point_ = event.GetPoint();
    RunMouseHandler(event);
}

void HotspotActor::OnMouseLeave(const MouseEvent& event) {
    MouseRouter::SetHoveredActor(nullptr);
    last_point_ = event.GetPoint();
    RunMouseHandler(event);
}

void HotspotActor::OnMouseMove(const MouseEvent& event) {
    // The router delivers enter before move for the same event, and the enter script may have
    // disabled this hotspot; the move is then dropped.
    if (mouse_enabled_ != 1) return;
    last_point_ = event.GetPoint();
    RunMouseHandler(event);
}

void HotspotActor::OnKey(const KeyEvent& event) {
    const auto event_id = static_cast<uint16_t>(event.Subtype());
    const ScriptValue code = ScriptValue::OfFloat(event.KeyCode());
    // The handler for the exact key wins over the one for any key. With handlers for 65 and 0, key
    // 65 runs only the first and key 66 runs the second.
    if (Handlers().Has(event_id, code)) {
        Handlers().Run(event_id, code);
    } else {
        Handlers().Run(event_id, ScriptValue::OfFloat(0));
    }
}

}  // namespace vardo
