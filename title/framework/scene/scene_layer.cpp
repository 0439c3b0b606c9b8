/*
 * Registers a screen as current scene and key target, and turns its calls into value lists for the
 * display. Fades and transitions build their list and pass through CallDisplay, which picks the
 * built-in by the wait argument. The shared holder owns the palette and cursor proxies, while the
 * screen keeps plain pointers to the latest ones. In the other direction, HandleEvent unpacks
 * context events into the On... operations and passes on what they do not take.
 */
#include "title/framework/scene/scene_layer.h"

#include <initializer_list>

#include "engine/actors/stage/mouse_router.h"
#include "engine/actors/stage/stage_refresher.h"
#include "engine/runtime/core/geometry.h"
#include "engine/runtime/shell/title_app.h"
#include "title/framework/base/cursor_proxy.h"
#include "title/framework/base/method_ids.h"
#include "title/framework/base/script_call.h"
#include "title/framework/base/title_document.h"
#include "title/framework/proxies/visual_proxies.h"

namespace vardo {
namespace {

namespace ids = method_ids;

ScriptValue MethodValue(uint16_t method_id) { return ScriptValue::OfPtok(method_id); }
// The display takes seconds: 1500 ms becomes 1.5.
ScriptValue Milliseconds(int32_t ms) { return ScriptValue::OfTime(Time(ms * 0.001)); }

// A display call: with wait 1 after the next frame's redraw of the whole
// stage, otherwise at once.
void CallDisplay(int32_t wait, std::initializer_list<ScriptValue> values) {
    if (wait == 1) {
        // The stage is marked dirty before the call is queued, so that the next frame redraws all
        // of it. Without a router the call is still queued.
        if (MouseRouter* router = MouseRouter::Instance()) router->Root().InvalidateAll();
        CallBuiltin(SceneLayer::kDisplayAfterFrame, values);
    } else {
        CallBuiltin(SceneLayer::kDisplayNow, values);
    }
}

}  // namespace

int16_t SceneLayer::TransitionModeCode(int32_t mode) {
    switch (mode) {
        case 0: return 332;
        case 1: return 330;
        case 2: return 333;
        case 3: return 331;
        case 4: return 329;
        // A value that is already a code, such as 330, passes through.
        default: return static_cast<int16_t>(mode);
    }
}

// The stage proxy part gets no holder, so no holder deletes the screen itself. Registration comes
// last, when the members exist.
SceneLayer::SceneLayer(std::string_view screen_name, TitleDocument& document)
    : StageProxy(screen_name, &document, nullptr), document_(document), holder_(screen_name) {
    SetCurrentScene(this);
    document_.SetKeyTarget(this);
}

SceneLayer::~SceneLayer() {
    // Each registration is cleared only if it is still this screen's, because a screen made later
    // may have put itself there, and its entry must stay.
    if (CurrentScene() == this) SetCurrentScene(nullptr);
    if (document_.KeyTarget() == this) document_.SetKeyTarget(nullptr);
    // The holder, a member, deletes the screen's children before the stage
    // proxy part lets its actor go.
}

void SceneLayer::SetPalette(std::optional<std::string_view> name) {
    // The cut name is both kept and given to the proxy, so PaletteName() agrees with the name the
    // proxy was made with. No name leaves an empty string and a null pointer.
    palette_name_ = name.has_value() ? NameRecord::CutName(*name) : std::string();
    palette_ = name.has_value() ? new PaletteProxy(palette_name_, this, &holder_) : nullptr;
}

// Works as SetPalette does; the holder owns the proxy, so replacing the pointer here leaks
// nothing.
void SceneLayer::SetCursorName(std::optional<std::string_view> name) {
    cursor_name_ = name.has_value() ? NameRecord::CutName(*name) : std::string();
    cursor_ = name.has_value() ? new CursorProxy(cursor_name_, this, &holder_) : nullptr;
}

void SceneLayer::ShowScreenCursor() { Send(ids::kStageShowCursor); }
void SceneLayer::ActivateCursor(CursorProxy& cursor) { cursor.Activate(); }
void SceneLayer::SwitchScreen(std::string_view name, int16_t mode) { document_.SwitchContext(name, mode); }

// The order of the values is part of the call: method id, duration, first entry, count.
void SceneLayer::FadeOut(int32_t ms, int32_t first, int32_t count, int32_t wait) {
    CallDisplay(wait, {MethodValue(ids::kFadeToBlack), Milliseconds(ms), NumberValue(first), NumberValue(count)});
}

// Here the three colour values come before the duration, unlike in the other fades.
void SceneLayer::FadeToColour(int32_t red, int32_t green, int32_t blue, int32_t ms, int32_t first, int32_t count,
                              int32_t wait) {
    CallDisplay(wait, {MethodValue(ids::kFadeToColour), NumberValue(red), NumberValue(green), NumberValue(blue),
                       Milliseconds(ms), NumberValue(first), NumberValue(count)});
}

void SceneLayer::FadeIn(int32_t ms, int32_t first, int32_t count, int32_t wait) {
    CallDisplay(wait, {MethodValue(ids::kFadeToTarget), Milliseconds(ms), NumberValue(first), NumberValue(count)});
}

void SceneLayer::FadeToPalette(const PaletteProxy* palette, int32_t ms, int32_t first, int32_t count, int32_t wait) {
    if (palette == nullptr) return;
    // The list carries the palette's actor id, not the proxy pointer.
    CallDisplay(wait, {MethodValue(ids::kFadeToPaletteActor), ActorIdValue(palette->GetActorId()), Milliseconds(ms),
                       NumberValue(first), NumberValue(count)});
}

// The qualified name turns off virtual dispatch; a plain FadeOut call would run a screen's
// override. The three methods below do the same.
void SceneLayer::BlackNow(int32_t first, int32_t count, int32_t wait) { SceneLayer::FadeOut(0, first, count, wait); }

void SceneLayer::ColourNow(int32_t red, int32_t green, int32_t blue, int32_t first, int32_t count, int32_t wait) {
    SceneLayer::FadeToColour(red, green, blue, 0, first, count, wait);
}

void SceneLayer::TargetPaletteNow(int32_t first, int32_t count, int32_t wait) {
    SceneLayer::FadeIn(0, first, count, wait);
}

void SceneLayer::PaletteNow(const PaletteProxy* palette, int32_t first, int32_t count, int32_t wait) {
    SceneLayer::FadeToPalette(palette, 0, first, count, wait);
}

// Shared by the wipes, pushes, covers and splits, whose lists differ only in the method id. Iris
// builds its own list, since it adds a centre.
void SceneLayer::Transition(uint16_t method_id, int32_t ms, int32_t mode, int32_t colour, int32_t wait) {
    CallDisplay(wait, {MethodValue(method_id), Milliseconds(ms), SelectorValue(TransitionModeCode(mode)),
                       NumberValue(colour)});
}

void SceneLayer::Wipe(int32_t type, int32_t ms, int32_t mode, int32_t colour, int32_t wait) {
    // The four method ids of a family are used as consecutive numbers, so type 2 sends kFirstWipe
    // + 2. The range test keeps the sum from running into ids outside the family.
    if (type >= 0 && type <= 3) Transition(static_cast<uint16_t>(ids::kFirstWipe + type), ms, mode, colour, wait);
}

void SceneLayer::Push(int32_t type, int32_t ms, int32_t mode, int32_t colour, int32_t wait) {
    if (type >= 0 && type <= 3) Transition(static_cast<uint16_t>(ids::kFirstPush + type), ms, mode, colour, wait);
}

void SceneLayer::Cover(int32_t type, int32_t ms, int32_t mode, int32_t colour, int32_t wait) {
    if (type >= 0 && type <= 3) Transition(static_cast<uint16_t>(ids::kFirstCover + type), ms, mode, colour, wait);
}

void SceneLayer::Split(int32_t type, int32_t ms, int32_t mode, int32_t colour, int32_t wait) {
    // Split types start at 4, which is taken off again: type 5 sends kFirstSplit + 1.
    if (type >= 4 && type <= 7) Transition(static_cast<uint16_t>(ids::kFirstSplit + type - 4), ms, mode, colour, wait);
}

void SceneLayer::Iris(int32_t type, int32_t ms, int32_t mode, int32_t colour, int32_t centre_x, int32_t centre_y,
                      int32_t wait) {
    // Type 8 sends the iris out and 9 the iris in; the test comes first because the choice below
    // would take any other type as in.
    if (type != 8 && type != 9) return;
    CallDisplay(wait, {MethodValue(type == 8 ? ids::kIrisOut : ids::kIrisIn), Milliseconds(ms),
                       SelectorValue(TransitionModeCode(mode)), NumberValue(colour), NumberValue(centre_x),
                       NumberValue(centre_y)});
}

void SceneLayer::RedrawAll() {
    if (StageRefresher* refresher = StageRefresher::Instance()) refresher->RedrawAll();
}

void SceneLayer::NotifyTitle(int32_t value) {
    if (TitleApp* title = TitleApp::Instance()) title->OnScriptNotice(value);
}

bool SceneLayer::QueryTitle() {
    TitleApp* title = TitleApp::Instance();
    return title != nullptr && title->Query4();
}

// Several events share one operation, and the flag tells them apart: true for already loaded, or
// for not loaded.
bool SceneLayer::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    const ContextRecord* record = argument.Context();
    // Stands in when the event carries no context record. It is a local of the whole method, so
    // the reference below stays valid through the switch. The holder is null in that case, and
    // OnContextGone overrides must expect it.
    const std::string no_name;
    const std::string& name = record != nullptr ? record->name : no_name;
    ContextHolder* holder = record != nullptr ? record->holder : nullptr;
    bool taken = false;
    switch (event) {
        case TitleEvent::kContextEntered: taken = OnEnter(); break;
        case TitleEvent::kContextLeft: taken = OnLeave(); break;
        case TitleEvent::kContextReady: taken = OnContextAvailable(name, false); break;
        case TitleEvent::kContextAlreadyLoaded: taken = OnContextAvailable(name, true); break;
        case TitleEvent::kContextReleased: taken = OnContextGone(holder, false); break;
        case TitleEvent::kContextNotLoaded: taken = OnContextGone(holder, true); break;
        default: break;
    }
    // A taken event stops here; the proxy part is not called for it.
    return taken || StageProxy::HandleEvent(event, source, argument);
}

}  // namespace vardo
