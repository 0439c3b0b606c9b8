#pragma once
// A canvas a screen draws on through the easel: each request is one call
// of the easel's entry (EaselDispatch), with this canvas's actor id where
// the operation takes the canvas. The proxy is active between EaselInit and
// EaselTerminate, and drawing is enabled until the screen turns it off;
// these two flags are all it checks.
//
// The mouse hooks send the canvas's mouse events, at the pointer's position
// on the canvas, while the proxy is active (and, but for moves, while
// drawing is enabled); every hook answers false, so the screen gets each
// event too.

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "easel/protocol/easel_dispatch.h"
#include "engine/runtime/script/script_function.h"
#include "title/framework/base/proxy_kind.h"
#include "title/framework/proxies/visual_proxies.h"

namespace vardo {

class DrawingCanvasProxy : public CanvasProxy {
public:
    // The requests go to `dispatch`: the easel's entry, or a test's recorder.
    DrawingCanvasProxy(std::string_view name, EventTarget* owner, ContextHolder* holder,
                       BuiltinFunction dispatch = EaselDispatch);
    // Still active, it ends the easel as EaselTerminate does: a screen that
    // forgot to, or went by an exception, leaves no drawing behind.
    ~DrawingCanvasProxy() override;

    static constexpr ProxyKind Kind() { return ProxyKind::kDrawingCanvas; }

    // While this proxy is active and its canvas's picture has the drawing's
    // size, the actor is drawn into the drawing: what is pending is
    // committed, the actor lands in the overlay as pending drawing, and the
    // canvas is repainted from the drawing. Otherwise the plain draw of the
    // canvas proxy. Nothing without a proxy.
    void DrawCanvasAt(int32_t x, int32_t y, const ActorLink* proxy);
    // The canvas proxy's draw of an actor is this one.
    void DrawActor(int32_t x, int32_t y, const ActorLink* proxy) override { DrawCanvasAt(x, y, proxy); }

    // When inactive: the manager, then a free drawing on this canvas, in the
    // background colour with the foreground's marks; then active.
    void EaselInit(int32_t foreground, int32_t background);
    // When active: the drawing, then the manager, end; then inactive. The
    // canvas keeps what it showed last.
    void EaselTerminate();
    bool IsEaselActive() const { return active_; }

    void SetTool(int32_t tool_code);
    int16_t GetTool();
    void SetDrawingEnabled(bool enabled) { drawing_enabled_ = enabled; }
    bool IsDrawingEnabled() const { return drawing_enabled_; }
    // The entry goes as a 16-bit number, the flag as its low byte.
    void SetColor(int32_t entry, int32_t glitter);
    uint16_t GetColor();
    void SetSize(int32_t size_code);
    int16_t GetSize();
    void Undo();
    // The drawing cleared to its background (not the canvas proxy's fill
    // with 0).
    void Clear() override;
    void Update();
    // One drag of the current tool from the canvas's top left to its
    // width and height.
    void SweepWholeCanvas();
    // The selection copied into the clipboard's canvas, the source's canvas
    // taken whole when it names one.
    void CopyTo(const ActorLink* clipboard, const ActorLink* source);
    void PasteInto(const ActorLink* easel);
    void Scale(int32_t factor);

    bool OnMouseDown(uint16_t high, uint16_t low, int32_t argument) override;
    bool OnMouseUp(uint16_t high, uint16_t low, int32_t argument) override;
    bool OnMouseEnter(uint16_t high, uint16_t low) override;
    bool OnMouseLeave(uint16_t high, uint16_t low) override;
    bool OnMouseMove(uint16_t high, uint16_t low) override;

private:
    // One call of the entry: the class, the operation, then the arguments.
    ScriptValue Dispatch(int32_t op_class, int32_t op, std::initializer_list<ScriptValue> arguments = {});
    // A mouse event at the pointer's place on the canvas.
    void SendMouse(int32_t op);
    ScriptValue CanvasId() const;

    BuiltinFunction dispatch_;
    bool active_ = false;
    bool drawing_enabled_ = true;
};

}  // namespace vardo
