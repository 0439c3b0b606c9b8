/*
 * Turns a screen's calls and mouse events into calls of the easel's entry, packed by Dispatch into
 * one array of values. EaselInit has to come before the mouse hooks send anything, while the tool,
 * colour and editing requests go out without looking at active_. DrawCanvasAt takes another path:
 * it works on the manager's document directly and lends its overlay to the canvas actor for the
 * length of one draw.
 */
#include "easel/drawing_canvas/drawing_canvas_proxy.h"

#include <vector>

#include "easel/document/easel_document.h"
#include "easel/manager/easel_manager.h"
#include "easel/protocol/easel_operations.h"
#include "easel/surface/easel_settings.h"
#include "engine/actors/text/canvas_actor.h"
#include "title/framework/base/script_call.h"

namespace vardo {
namespace {

constexpr int32_t kGlobal = static_cast<int32_t>(OpClass::kGlobal);
constexpr int32_t kEasel = static_cast<int32_t>(OpClass::kEasel);
constexpr int32_t kTool = static_cast<int32_t>(OpClass::kTool);

constexpr int32_t Op(EaselOp op) { return static_cast<int32_t>(op); }

constexpr int32_t kFreeDrawing = 0;

}  // namespace

DrawingCanvasProxy::DrawingCanvasProxy(std::string_view name, EventTarget* owner, ContextHolder* holder,
                                       BuiltinFunction dispatch)
    : CanvasProxy(name, owner, holder), dispatch_(dispatch) {}

DrawingCanvasProxy::~DrawingCanvasProxy() { EaselTerminate(); }

// SetTool, for example, arrives here as kTool, kSet and two arguments, and the entry gets {kTool,
// kSet, canvas id, tool code} with a count of 4.
ScriptValue DrawingCanvasProxy::Dispatch(int32_t op_class, int32_t op, std::initializer_list<ScriptValue> arguments) {
    std::vector<ScriptValue> values;
    // Three more than the arguments: the class, the operation and the spare value at the end.
    values.reserve(arguments.size() + 3);
    values.push_back(NumberValue(op_class));
    values.push_back(NumberValue(op));
    values.insert(values.end(), arguments.begin(), arguments.end());
    // Taken before the spare value is added, so that the entry does not count it as an argument.
    const auto count = static_cast<uint16_t>(values.size());
    // A built-in's caller keeps a spare none value after the last argument.
    values.emplace_back();
    ScriptValue result;
    dispatch_(result, count, values.data());
    return result;
}

ScriptValue DrawingCanvasProxy::CanvasId() const { return ActorIdValue(GetActorId()); }

void DrawingCanvasProxy::DrawCanvasAt(int32_t x, int32_t y, const ActorLink* proxy) {
    if (proxy == nullptr) return;
    EaselManager* manager = CurrentEaselManager();
    // An inactive proxy leaves the document null even when a manager exists, so it takes the plain
    // draw and never touches a drawing that is open.
    EaselDocument* document = active_ && manager != nullptr ? manager->Document() : nullptr;
    auto* canvas = dynamic_cast<CanvasActor*>(BoundActor());
    MemoryBitmap* picture = canvas != nullptr ? canvas->Picture() : nullptr;
    const Size size = picture != nullptr ? Size(picture->Width(), picture->Height()) : Size();
    if (document == nullptr || picture == nullptr || size != document->PageSize()) {
        // The base class is named in full because the virtual DrawActor leads back to this method
        // and would recurse without end.
        CanvasProxy::DrawActor(x, y, proxy);
        return;
    }
    // The extent is the whole page, since where the actor's pixels will land is not worked out
    // here.
    CurrentEaselSettings().overlay_extent = Rect(Point(0, 0), size);
    document->CommitOverlay();
    {
        // The inner block ends the loan before Refresh paints the canvas. `picture` was fetched
        // before the loan, so it is still the canvas's own picture and not the overlay.
        const CanvasActor::LentPicture lent(*canvas, document->Overlay());
        CanvasProxy::DrawActor(x, y, proxy);
    }
    document->Refresh(*picture);
}

void DrawingCanvasProxy::EaselInit(int32_t foreground, int32_t background) {
    // A second init is ignored along with its colours; a new drawing needs EaselTerminate first.
    if (active_) return;
    Dispatch(kGlobal, Op(EaselOp::kInit));
    // The background goes before the foreground here, the reverse of this method's parameters.
    Dispatch(kEasel, Op(EaselOp::kInit),
             {CanvasId(), NumberValue(background), NumberValue(foreground), NumberValue(kFreeDrawing)});
    active_ = true;
}

void DrawingCanvasProxy::EaselTerminate() {
    // Lets the destructor call this after a screen has already ended the easel, without sending
    // the operations twice.
    if (!active_) return;
    Dispatch(kEasel, Op(EaselOp::kTerminate));
    Dispatch(kGlobal, Op(EaselOp::kTerminate));
    active_ = false;
}

void DrawingCanvasProxy::SetTool(int32_t tool_code) {
    Dispatch(kTool, Op(EaselOp::kSet), {CanvasId(), NumberValue(tool_code)});
}

int16_t DrawingCanvasProxy::GetTool() {
    return static_cast<int16_t>(IntegerAnswer(Dispatch(kTool, Op(EaselOp::kGet))));
}

void DrawingCanvasProxy::SetColor(int32_t entry, int32_t glitter) {
    // The entry is cut to its low 16 bits, so 70000 goes out as 4464; a glitter of 0x100 has a low
    // byte of 0 and counts as off.
    Dispatch(kTool, Op(EaselOp::kSetColor),
             {CanvasId(), NumberValue(static_cast<int16_t>(entry)), ScriptValue::OfBool(glitter & 0xFF)});
}

uint16_t DrawingCanvasProxy::GetColor() {
    // Read back as unsigned, so an answer of -1 comes out as 65535.
    return static_cast<uint16_t>(IntegerAnswer(Dispatch(kTool, Op(EaselOp::kGetColor))));
}

void DrawingCanvasProxy::SetSize(int32_t size_code) {
    Dispatch(kTool, Op(EaselOp::kSetSize), {NumberValue(size_code)});
}

int16_t DrawingCanvasProxy::GetSize() {
    return static_cast<int16_t>(IntegerAnswer(Dispatch(kTool, Op(EaselOp::kGetSize))));
}

void DrawingCanvasProxy::Undo() { Dispatch(kEasel, Op(EaselOp::kUndo), {CanvasId()}); }
void DrawingCanvasProxy::Clear() { Dispatch(kEasel, Op(EaselOp::kClear), {CanvasId()}); }
void DrawingCanvasProxy::Update() { Dispatch(kEasel, Op(EaselOp::kUpdate), {CanvasId()}); }

void DrawingCanvasProxy::SweepWholeCanvas() {
    // Both events go to the entry directly, so neither flag nor the pointer's position matters. A
    // canvas of 640 by 480 gets a press at (0, 0) and a release at (640, 480), one past its last
    // pixel each way.
    Dispatch(kEasel, Op(EaselOp::kMouseDown), {CanvasId(), NumberValue(0), NumberValue(0)});
    Dispatch(kEasel, Op(EaselOp::kMouseUp), {CanvasId(), NumberValue(GetWidth()), NumberValue(GetHeight())});
}

void DrawingCanvasProxy::CopyTo(const ActorLink* clipboard, const ActorLink* source) {
    // A missing link is sent as actor id 0 instead of being dropped, so the arguments keep their
    // places.
    const auto id = [](const ActorLink* link) { return ActorIdValue(link != nullptr ? link->GetActorId() : 0); };
    Dispatch(kEasel, Op(EaselOp::kCopy), {CanvasId(), id(clipboard), id(source)});
}

void DrawingCanvasProxy::PasteInto(const ActorLink* easel) {
    // The target's id stands where the other editing operations send this canvas's own.
    Dispatch(kEasel, Op(EaselOp::kPaste), {ActorIdValue(easel != nullptr ? easel->GetActorId() : 0)});
}

void DrawingCanvasProxy::Scale(int32_t factor) {
    Dispatch(kEasel, Op(EaselOp::kScale), {CanvasId(), NumberValue(factor)});
}

// ---- The mouse ----

void DrawingCanvasProxy::SendMouse(int32_t op) {
    // The position is read from the proxy at the time of the call; the numbers passed to the hooks
    // are not used.
    Dispatch(kEasel, op, {CanvasId(), NumberValue(GetCursorX()), NumberValue(GetCursorY())});
}

bool DrawingCanvasProxy::OnMouseDown(uint16_t, uint16_t, int32_t) {
    if (active_ && drawing_enabled_) SendMouse(Op(EaselOp::kMouseDown));
    return false;
}

bool DrawingCanvasProxy::OnMouseUp(uint16_t, uint16_t, int32_t) {
    if (active_ && drawing_enabled_) SendMouse(Op(EaselOp::kMouseUp));
    return false;
}

bool DrawingCanvasProxy::OnMouseEnter(uint16_t, uint16_t) {
    if (active_ && drawing_enabled_) SendMouse(Op(EaselOp::kMouseEntered));
    return false;
}

bool DrawingCanvasProxy::OnMouseLeave(uint16_t, uint16_t) {
    if (active_ && drawing_enabled_) SendMouse(Op(EaselOp::kMouseExited));
    return false;
}

// Moves reach the easel whether or not drawing is enabled.
bool DrawingCanvasProxy::OnMouseMove(uint16_t, uint16_t) {
    if (active_) SendMouse(Op(EaselOp::kMouseMoved));
    return false;
}

}  // namespace vardo
