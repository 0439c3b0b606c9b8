#pragma once
// A screen's link to the engine, the layer under every screen: the stage
// proxy of the screen's own actor, the holder of everything the screen makes
// (a ContextHolder named like the screen), the document's key target and the
// current scene while it lives. It wraps the display's palette and
// transition methods, switches screens, and turns the context events into
// the screen operations below, which screens override.
//
// Display calls: each wrapper builds the display's value list (the method id
// first). With wait 1 the whole root stage is marked dirty and the list goes
// to built-in 13, which runs it at the end of the next frame, after the
// stage has been redrawn; with any other value to built-in 12, which runs it
// at once. Durations are milliseconds; first and count give a range of
// palette entries.
//
// Destruction: the current scene and the document's key target are
// cleared, then the holder deletes every child (newest first), then the
// stage proxy part is unbound.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "title/framework/base/context_holder.h"
#include "title/framework/base/scene_contexts.h"
#include "title/framework/proxies/stage_proxy.h"

namespace vardo {

class CursorProxy;
class PaletteProxy;
class TitleDocument;

class SceneLayer : public StageProxy, public SceneContexts {
public:
    // The display built-ins: at once, and at the end of the next frame.
    static constexpr uint16_t kDisplayNow = 12;
    static constexpr uint16_t kDisplayAfterFrame = 13;

    // The mode code a transition sends for a screen's mode: 0 → 332,
    // 1 → 330, 2 → 333, 3 → 331, 4 → 329, any other value unchanged.
    static int16_t TransitionModeCode(int32_t mode);

    // The stage proxy part binds the actor of the screen's name, with the
    // document as its owner.
    SceneLayer(std::string_view screen_name, TitleDocument& document);
    ~SceneLayer() override;

    ContextHolder& ScreenHolder() { return holder_; }
    TitleDocument& Document() const { return document_; }
    // Names longer than this are cut.
    static constexpr size_t kLongestAssetName = 99;

    // A palette (or cursor) proxy of the name, with this screen as owner, in
    // the screen's holder; none for no name. A proxy made before stays with
    // the holder.
    virtual void SetPalette(std::optional<std::string_view> name);
    virtual void SetCursorName(std::optional<std::string_view> name);
    PaletteProxy* Palette() const { return palette_; }
    CursorProxy* Cursor() const { return cursor_; }
    const std::string& PaletteName() const { return palette_name_; }
    const std::string& CursorName() const { return cursor_name_; }
    // The cursor manager shows the screen's cursor.
    virtual void ShowScreenCursor();
    virtual void ActivateCursor(CursorProxy& cursor);
    // Screens pass 1801 (the stage's redraw frozen during the switch).
    virtual void SwitchScreen(std::string_view name, int16_t mode);

    virtual void FadeOut(int32_t ms, int32_t first, int32_t count, int32_t wait);
    virtual void FadeToColour(int32_t red, int32_t green, int32_t blue, int32_t ms, int32_t first, int32_t count,
                              int32_t wait);
    virtual void FadeIn(int32_t ms, int32_t first, int32_t count, int32_t wait);
    // Nothing for no palette.
    virtual void FadeToPalette(const PaletteProxy* palette, int32_t ms, int32_t first, int32_t count, int32_t wait);
    // The scene layer's fades with duration 0, whatever a screen makes of
    // its own FadeOut and FadeIn.
    virtual void BlackNow(int32_t first, int32_t count, int32_t wait);
    virtual void ColourNow(int32_t red, int32_t green, int32_t blue, int32_t first, int32_t count, int32_t wait);
    virtual void TargetPaletteNow(int32_t first, int32_t count, int32_t wait);
    virtual void PaletteNow(const PaletteProxy* palette, int32_t first, int32_t count, int32_t wait);
    // Transitions: types 0 to 3 (Split 4 to 7, Iris 8 and 9); a type out of
    // range sends nothing.
    virtual void Wipe(int32_t type, int32_t ms, int32_t mode, int32_t colour, int32_t wait);
    virtual void Push(int32_t type, int32_t ms, int32_t mode, int32_t colour, int32_t wait);
    virtual void Cover(int32_t type, int32_t ms, int32_t mode, int32_t colour, int32_t wait);
    virtual void Split(int32_t type, int32_t ms, int32_t mode, int32_t colour, int32_t wait);
    virtual void Iris(int32_t type, int32_t ms, int32_t mode, int32_t colour, int32_t centre_x, int32_t centre_y,
                      int32_t wait);
    // The stage refresher redraws the whole root stage at once.
    static void RedrawAll();

    // The title application's notice and query; nothing and false without
    // one.
    virtual void NotifyTitle(int32_t value);
    virtual bool QueryTitle();

    // The context events' operations; each answers false here, so the
    // event goes on.
    virtual bool OnEnter() { return false; }
    virtual bool OnLeave() { return false; }
    virtual bool OnContextAvailable(const std::string& /*name*/, bool /*already_loaded*/) { return false; }
    bool ForgetContext(const ContextHolder& /*holder*/) override { return false; }
    virtual bool OnContextGone(ContextHolder* /*holder*/, bool /*not_loaded*/) { return false; }

    // 8 OnEnter, 9 OnLeave, 13 and 15 OnContextAvailable (already loaded for
    // 15), 16 and 17 OnContextGone (not loaded for 17); what they do not
    // take goes to the proxy part (its hooks, then the owner).
    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;

private:
    void Transition(uint16_t method_id, int32_t ms, int32_t mode, int32_t colour, int32_t wait);

    TitleDocument& document_;
    ContextHolder holder_;
    CursorProxy* cursor_ = nullptr;
    std::string cursor_name_;
    PaletteProxy* palette_ = nullptr;
    std::string palette_name_;
};

}  // namespace vardo
