/*
 * Turns calls on a title-side proxy into numbered script methods sent to the bound engine actor,
 * and turns input events into calls on virtual hooks. Send carries the outgoing calls with their
 * arguments wrapped as script values; AskInteger, AskBool and AskFloat send a query without
 * arguments and unwrap the answer. SetRect and SetZ bypass Send and act on the SpatialActor
 * itself. Events enter at HandleEvent, and what the hooks leave untaken continues to EventTarget.
 * The constructors settle the binding first, because the operations work through the actor that
 * ActorLink holds.
 */
#include "title/framework/actor_proxy.h"

#include "engine/actors/spatial_actor.h"
#include "engine/runtime/title/title_dictionary.h"
#include "title/framework/context_holder.h"
#include "title/framework/cursor_proxy.h"
#include "title/framework/script_call.h"

namespace vardo {
namespace {

ScriptValue Number(int32_t value) { return NumberValue(value); }
// An int16_t argument matches this overload exactly instead of being promoted to int32_t, so
// NumberValue receives the type the caller had.
ScriptValue Number(int16_t value) { return NumberValue(value); }

// The cast gives null both for a null actor and for one that is not a SpatialActor, so callers
// need a single test.
SpatialActor* Spatial(Actor* actor) { return dynamic_cast<SpatialActor*>(actor); }

}  // namespace

ActorProxy::ActorProxy(std::string_view name, EventTarget* owner) : ActorLink(name, owner) {}

// Taking the address selects the pointer constructor below, which does the work; its null-holder
// test never applies on this path.
ActorProxy::ActorProxy(std::string_view name, EventTarget* owner, const ContextHolder& holder, uint16_t class_id)
    : ActorProxy(name, owner, &holder, class_id) {}

ActorProxy::ActorProxy(std::string_view name, EventTarget* owner, const ContextHolder* holder, uint16_t class_id)
    : ActorLink(name, owner) {
    // A nonzero id means the lookup by name in ActorLink succeeded. That actor is kept, and
    // creating one is only the fallback.
    if (GetActorId() != 0 || holder == nullptr) return;
    TitleDictionary* dictionary = TitleDictionary::Instance();
    LoadedContext* context = holder->LoadedContextNow();
    // An actor made with no context would be unloaded with none: none is made.
    if (dictionary == nullptr || context == nullptr) return;
    // The dictionary gets just the class id and the context; the name stays in this link's record
    // and is not passed to the new actor.
    BindWithoutEvents(dictionary->CreateActor(class_id, context));
}

ActorProxy::ActorProxy(std::string_view name, EventTarget* owner, const ActorLink& beside, uint16_t class_id,
                       int32_t x, int32_t y, int32_t width, int32_t height, int32_t z, double factor_x,
                       double factor_y)
    : ActorLink(name, owner, beside, class_id) {
    // The setters are virtual, but inside a constructor the ActorProxy versions run, so an
    // override in a derived proxy is not reached from here. If no actor was made, all four have no
    // effect.
    SetRect(x, y, width, height);
    SetZ(z);
    SetScrollFactorX(factor_x);
    SetScrollFactorY(factor_y);
}

bool ActorProxy::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    // Stays false for an event that has no hook, which sends it on to EventTarget below.
    bool taken = false;
    switch (event) {
        case TitleEvent::kMouseDown:
            // The hook gets both halves and the whole value: 0x00030005 arrives as 3, 5 and
            // 196613.
            taken = OnMouseDown(argument.HighHalf(), argument.LowHalf(), argument.Value());
            break;
        case TitleEvent::kMouseUp: taken = OnMouseUp(argument.HighHalf(), argument.LowHalf(), argument.Value()); break;
        case TitleEvent::kMouseEnter: taken = OnMouseEnter(argument.HighHalf(), argument.LowHalf()); break;
        case TitleEvent::kMouseLeave: taken = OnMouseLeave(argument.HighHalf(), argument.LowHalf()); break;
        case TitleEvent::kMouseMove: taken = OnMouseMove(argument.HighHalf(), argument.LowHalf()); break;
        case TitleEvent::kKeyDown:
        // Only the value is passed, so OnKey cannot tell a first press from a repeat.
        case TitleEvent::kKeyRepeat: taken = OnKey(argument.Value()); break;
        default: break;
    }
    // The || stops at a taken event, so EventTarget sees only what the hooks refused. The source
    // matters only on that path; no hook receives it.
    return taken || EventTarget::HandleEvent(event, source, argument);
}

int32_t ActorProxy::AskInteger(uint16_t method_id) { return IntegerAnswer(Send(method_id)); }
bool ActorProxy::AskBool(uint16_t method_id) { return BoolAnswer(Send(method_id)); }
double ActorProxy::AskFloat(uint16_t method_id) { return FloatAnswer(Send(method_id)); }

void ActorProxy::Show() { Send(kShow); }
void ActorProxy::Hide() { Send(kHide); }
bool ActorProxy::IsVisible() { return AskBool(kIsVisible); }

void ActorProxy::SetRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (SpatialActor* actor = Spatial(BoundActor())) actor->SetRect(Rect(x, y, width, height));
}

void ActorProxy::SetZ(int32_t z) {
    if (SpatialActor* actor = Spatial(BoundActor())) actor->SetZ(Coordinate(z));
}

void ActorProxy::CentreOn(int32_t x, int32_t y) { Send(kCentreOn, {Number(x), Number(y)}); }
void ActorProxy::MoveTo(int32_t x, int32_t y) { Send(kMoveTo, {Number(x), Number(y)}); }
void ActorProxy::MoveBy(int32_t dx, int32_t dy) { Send(kMoveBy, {Number(dx), Number(dy)}); }
void ActorProxy::SetLayer(int32_t z) { Send(kSetLayer, {Number(z)}); }
int32_t ActorProxy::GetX() { return AskInteger(kGetX); }
int32_t ActorProxy::GetY() { return AskInteger(kGetY); }
int32_t ActorProxy::GetLayer() { return AskInteger(kGetLayer); }
int32_t ActorProxy::GetWidth() { return AskInteger(kGetWidth); }
int32_t ActorProxy::GetHeight() { return AskInteger(kGetHeight); }
int32_t ActorProxy::GetCentreX() { return AskInteger(kGetCentreX); }
int32_t ActorProxy::GetCentreY() { return AskInteger(kGetCentreY); }

bool ActorProxy::HitTestWith(int32_t x, int32_t y, bool flag) {
    return BoolAnswer(Send(kHitTest, {Number(x), Number(y), FlagValue(flag)}));
}

// Sends the same method as HitTestWith but with two arguments, so the flag is left out rather than
// sent as false.
bool ActorProxy::HitTest(int32_t x, int32_t y) { return BoolAnswer(Send(kHitTest, {Number(x), Number(y)})); }

void ActorProxy::EnableMouse() { Send(kEnableMouse); }
void ActorProxy::DisableMouse() { Send(kDisableMouse); }
bool ActorProxy::IsMouseEnabled() { return AskBool(kIsMouseEnabled); }
void ActorProxy::ConvertPoint(int32_t x, int32_t y) { Send(kConvertPoint, {Number(x), Number(y)}); }
int32_t ActorProxy::GetCursorX() { return AskInteger(kGetCursorX); }
int32_t ActorProxy::GetCursorY() { return AskInteger(kGetCursorY); }
int32_t ActorProxy::GetLastMouseX() { return AskInteger(kGetLastMouseX); }
int32_t ActorProxy::GetLastMouseY() { return AskInteger(kGetLastMouseY); }

void ActorProxy::SetCursor(const CursorProxy& cursor) {
    // The cast picks the int32_t overload of Number whatever integer type the id has.
    Send(kSetCursor, {Number(static_cast<int32_t>(cursor.GetCursorId()))});
}

double ActorProxy::GetScrollFactor() { return AskFloat(kGetScrollFactor); }
void ActorProxy::SetScrollFactor(double factor) { Send(kSetScrollFactor, {NumberValue(factor)}); }
double ActorProxy::GetScrollFactorX() { return AskFloat(kGetScrollFactorX); }
void ActorProxy::SetScrollFactorX(double factor) { Send(kSetScrollFactorX, {NumberValue(factor)}); }
double ActorProxy::GetScrollFactorY() { return AskFloat(kGetScrollFactorY); }
void ActorProxy::SetScrollFactorY(double factor) { Send(kSetScrollFactorY, {NumberValue(factor)}); }

void ActorProxy::SetColourMapEntry(int16_t index, int16_t colour) {
    Send(kSetColourMapEntry, {Number(index), Number(colour)});
}

void ActorProxy::SetColourMap(int32_t) {}

int16_t ActorProxy::MapColour(int16_t index) {
    // The answer is narrowed to its low 16 bits: 40000 would come back as -25536.
    return static_cast<int16_t>(IntegerAnswer(Send(kMapColour, {Number(index)})));
}

int32_t ActorProxy::GetColourMap() { return 0; }
void ActorProxy::ResetColourMap() { Send(kResetColourMap); }

bool ActorProxy::OnMouseDown(uint16_t, uint16_t, int32_t) { return false; }
bool ActorProxy::OnMouseUp(uint16_t, uint16_t, int32_t) { return false; }
bool ActorProxy::OnMouseEnter(uint16_t, uint16_t) { return false; }
bool ActorProxy::OnMouseLeave(uint16_t, uint16_t) { return false; }
bool ActorProxy::OnMouseMove(uint16_t, uint16_t) { return false; }
bool ActorProxy::OnKey(int32_t) { return false; }

}  // namespace vardo
