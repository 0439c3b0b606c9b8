/*
 * Gives title code typed operations on an engine actor and routes the actor's input to overridable
 * hooks. An operation picks an id from method_ids, wraps its arguments and hands them to
 * ActorLink's Send; the answer, where one is wanted, is unwrapped to an integer, bool or double.
 * Rectangle and z order instead go straight to the SpatialActor. Input arrives at HandleEvent,
 * which tries TakeInputEvent first and EventTarget second. Nothing about position, visibility or
 * colours is cached here, so each getter that sends a method asks the actor afresh.
 */
#include "title/framework/base/actor_proxy.h"

#include "engine/actors/stage/spatial_actor.h"
#include "engine/runtime/title/title_dictionary.h"
#include "title/framework/base/context_holder.h"
#include "title/framework/base/cursor_proxy.h"
#include "title/framework/base/method_ids.h"
#include "title/framework/base/script_call.h"

namespace vardo {
namespace {

ScriptValue Number(int32_t value) { return NumberValue(value); }
// Chosen for the int16_t colour arguments, which would otherwise be promoted to int32_t before
// reaching NumberValue.
ScriptValue Number(int16_t value) { return NumberValue(value); }

// A null result covers two cases, no actor and an actor of a non-spatial kind; SetRect and SetZ
// then skip the call.
SpatialActor* Spatial(Actor* actor) { return dynamic_cast<SpatialActor*>(actor); }

}  // namespace

ActorProxy::ActorProxy(std::string_view name, EventTarget* owner) : ActorLink(name, owner) {}

// Forwards to the pointer overload so that the lookup and the fallback are written once.
ActorProxy::ActorProxy(std::string_view name, EventTarget* owner, const ContextHolder& holder, uint16_t class_id)
    : ActorProxy(name, owner, &holder, class_id) {}

ActorProxy::ActorProxy(std::string_view name, EventTarget* owner, const ContextHolder* holder, uint16_t class_id)
    : ActorLink(name, owner) {
    // ActorLink has already searched by name. A found actor ends the work here, whatever its
    // class: class_id is not compared with it.
    if (GetActorId() != 0 || holder == nullptr) return;
    TitleDictionary* dictionary = TitleDictionary::Instance();
    // Asked at construction only. If the context loads later, this proxy stays unbound, so the
    // context must be loaded before the proxy is made.
    LoadedContext* context = holder->LoadedContextNow();
    // An actor made with no context would be unloaded with none: none is made.
    if (dictionary == nullptr || context == nullptr) return;
    // BindWithoutEvents ignores the call when the handle is already set, so it relies on the id
    // test above having found none.
    BindWithoutEvents(dictionary->CreateActor(class_id, context));
}

ActorProxy::ActorProxy(std::string_view name, EventTarget* owner, const ActorLink& beside, uint16_t class_id,
                       int32_t x, int32_t y, int32_t width, int32_t height, int32_t z, double factor_x,
                       double factor_y)
    : ActorLink(name, owner, beside, class_id) {
    // Placement must follow the binding done by ActorLink, since each setter needs the actor. The
    // calls resolve to ActorProxy's own versions here, because a derived part does not exist yet.
    SetRect(x, y, width, height);
    SetZ(z);
    SetScrollFactorX(factor_x);
    SetScrollFactorY(factor_y);
}

bool ActorProxy::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    // The order gives the proxy's hooks first refusal; a true answer skips EventTarget altogether.
    return TakeInputEvent(event, argument) || EventTarget::HandleEvent(event, source, argument);
}

// Kept apart from HandleEvent so that a derived proxy can offer an event to the hooks and decide
// for itself what happens to a refused one. False means either that a hook declined or that the
// event has no hook.
bool ActorProxy::TakeInputEvent(TitleEvent event, const EventArgument& argument) {
    switch (event) {
        // For the argument 0x00020001 the hook receives high 2, low 1 and the whole value 131073.
        case TitleEvent::kMouseDown: return OnMouseDown(argument.HighHalf(), argument.LowHalf(), argument.Value());
        case TitleEvent::kMouseUp: return OnMouseUp(argument.HighHalf(), argument.LowHalf(), argument.Value());
        case TitleEvent::kMouseEnter: return OnMouseEnter(argument.HighHalf(), argument.LowHalf());
        case TitleEvent::kMouseLeave: return OnMouseLeave(argument.HighHalf(), argument.LowHalf());
        case TitleEvent::kMouseMove: return OnMouseMove(argument.HighHalf(), argument.LowHalf());
        case TitleEvent::kKeyDown:
        // Repeats reach OnKey like first presses, so an override that must act once per press has
        // to keep track itself.
        case TitleEvent::kKeyRepeat: return OnKey(argument.Value());
        default: return false;
    }
}

int32_t ActorProxy::AskInteger(uint16_t method_id) { return IntegerAnswer(Send(method_id)); }
bool ActorProxy::AskBool(uint16_t method_id) { return BoolAnswer(Send(method_id)); }
double ActorProxy::AskFloat(uint16_t method_id) { return FloatAnswer(Send(method_id)); }

void ActorProxy::Show() { Send(method_ids::kShow); }
void ActorProxy::Hide() { Send(method_ids::kHide); }
bool ActorProxy::IsVisible() { return AskBool(method_ids::kIsVisible); }

void ActorProxy::SetRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    // Goes around Send, so the call yields no script answer and a missing or non-spatial actor
    // leaves no sign.
    if (SpatialActor* actor = Spatial(BoundActor())) actor->SetRect(Rect(x, y, width, height));
}

void ActorProxy::SetZ(int32_t z) {
    if (SpatialActor* actor = Spatial(BoundActor())) actor->SetZ(Coordinate(z));
}

void ActorProxy::CentreOn(int32_t x, int32_t y) { Send(method_ids::kCentreOn, {Number(x), Number(y)}); }
void ActorProxy::MoveTo(int32_t x, int32_t y) { Send(method_ids::kMoveTo, {Number(x), Number(y)}); }
void ActorProxy::MoveBy(int32_t dx, int32_t dy) { Send(method_ids::kMoveBy, {Number(dx), Number(dy)}); }
void ActorProxy::SetLayer(int32_t z) { Send(method_ids::kSetLayer, {Number(z)}); }
int32_t ActorProxy::GetX() { return AskInteger(method_ids::kGetX); }
int32_t ActorProxy::GetY() { return AskInteger(method_ids::kGetY); }
int32_t ActorProxy::GetLayer() { return AskInteger(method_ids::kGetLayer); }
int32_t ActorProxy::GetWidth() { return AskInteger(method_ids::kGetWidth); }
int32_t ActorProxy::GetHeight() { return AskInteger(method_ids::kGetHeight); }
int32_t ActorProxy::GetCentreX() { return AskInteger(method_ids::kGetCentreX); }
int32_t ActorProxy::GetCentreY() { return AskInteger(method_ids::kGetCentreY); }

bool ActorProxy::HitTestWith(int32_t x, int32_t y, bool flag) {
    // Shares its method id with HitTest; the third argument is the only difference between the two
    // calls.
    return BoolAnswer(Send(method_ids::kHitTest, {Number(x), Number(y), FlagValue(flag)}));
}

bool ActorProxy::HitTest(int32_t x, int32_t y) {
    return BoolAnswer(Send(method_ids::kHitTest, {Number(x), Number(y)}));
}

void ActorProxy::EnableMouse() { Send(method_ids::kEnableMouse); }
void ActorProxy::DisableMouse() { Send(method_ids::kDisableMouse); }
bool ActorProxy::IsMouseEnabled() { return AskBool(method_ids::kIsMouseEnabled); }
void ActorProxy::ConvertPoint(int32_t x, int32_t y) { Send(method_ids::kConvertPoint, {Number(x), Number(y)}); }
int32_t ActorProxy::GetCursorX() { return AskInteger(method_ids::kGetCursorX); }
int32_t ActorProxy::GetCursorY() { return AskInteger(method_ids::kGetCursorY); }
int32_t ActorProxy::GetLastMouseX() { return AskInteger(method_ids::kGetLastMouseX); }
int32_t ActorProxy::GetLastMouseY() { return AskInteger(method_ids::kGetLastMouseY); }

void ActorProxy::SetCursor(const CursorProxy& cursor) {
    // Only the id is sent and the proxy keeps no reference to the cursor object, so a later change
    // of that object's id is not followed.
    Send(method_ids::kSetCursor, {Number(static_cast<int32_t>(cursor.GetCursorId()))});
}

double ActorProxy::GetScrollFactor() { return AskFloat(method_ids::kGetScrollFactor); }
void ActorProxy::SetScrollFactor(double factor) { Send(method_ids::kSetScrollFactor, {NumberValue(factor)}); }
double ActorProxy::GetScrollFactorX() { return AskFloat(method_ids::kGetScrollFactorX); }
void ActorProxy::SetScrollFactorX(double factor) { Send(method_ids::kSetScrollFactorX, {NumberValue(factor)}); }
double ActorProxy::GetScrollFactorY() { return AskFloat(method_ids::kGetScrollFactorY); }
void ActorProxy::SetScrollFactorY(double factor) { Send(method_ids::kSetScrollFactorY, {NumberValue(factor)}); }

void ActorProxy::SetColourMapEntry(int16_t index, int16_t colour) {
    Send(method_ids::kSetColourMapEntry, {Number(index), Number(colour)});
}

void ActorProxy::SetColourMap(int32_t) {}

int16_t ActorProxy::MapColour(int16_t index) {
    // Keeps the low 16 bits of the answer: 70000 would become 4464.
    return static_cast<int16_t>(IntegerAnswer(Send(method_ids::kMapColour, {Number(index)})));
}

int32_t ActorProxy::GetColourMap() { return 0; }
void ActorProxy::ResetColourMap() { Send(method_ids::kResetColourMap); }

// A derived proxy that overrides one hook still lets the other events through, because these
// defaults decline them.
bool ActorProxy::OnMouseDown(uint16_t, uint16_t, int32_t) { return false; }
bool ActorProxy::OnMouseUp(uint16_t, uint16_t, int32_t) { return false; }
bool ActorProxy::OnMouseEnter(uint16_t, uint16_t) { return false; }
bool ActorProxy::OnMouseLeave(uint16_t, uint16_t) { return false; }
bool ActorProxy::OnMouseMove(uint16_t, uint16_t) { return false; }
bool ActorProxy::OnKey(int32_t) { return false; }

}  // namespace vardo
