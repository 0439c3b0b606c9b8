#pragma once
// What every screen of the title shares, over its scene layer: the return
// and help sprites, a background picture, the drag of one or two proxies
// with the mouse, the current sound and movie clips, a blocking clip that a
// click or a key can interrupt (the interrupt cover brings them to
// FilterInput), the help overlay, and fades that cooperate with the root
// document's transition animations.
//
// A screen is made by the screen factory when its context has been entered
// and deleted through this virtual destructor when the context is left.
// Every proxy a screen makes is a child of its holder, with the screen as
// owner; the holder deletes them, the newest first, when the screen goes,
// after the keyboard cover has been put on (input waits for the next
// screen).
//
// Fades: FadeOut and FadeIn take no notice of their arguments: always 500
// ms over entries 1 to 254, after the next frame. While a transition's
// picture covers the stage FadeOut does nothing and FadeIn darkens the
// picture and starts the document's uncover step, which fades the screen in
// afterwards.
//
// The overlay: idle, the help shown, or a blocking clip playing. A blocking
// clip puts the interrupt cover on; a click or a key stops it; its end hides
// the proxy given to hide, puts the cover off and calls OnBlockingClipEnded.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "title/framework/scene/button.h"
#include "title/framework/scene/scene_layer.h"

namespace vardo {

class ActorProxy;
class Car;
class HitMaskCanvas;
class HotspotProxy;
class ImageProxy;
class MovieProxy;
class RootDocument;
class SoundProxy;
class SpriteProxy;
class ViewerProxy;

class ScreenBase : public SceneLayer {
public:
    static constexpr const char* kReturnSpriteName = "mov_8x00_Return";
    static constexpr const char* kHelpSpriteName = "mov_8x00_Help";
    static constexpr const char* kDragCatchName = "hsp_8x00_DragCatch";
    static constexpr const char* kDragItemName = "hsp_8x00_DragItem";
    static constexpr const char* kReturnButtonName = "hsp_8x00_return";
    static constexpr const char* kHelpButtonName = "hsp_8x00_help";
    static constexpr const char* kReturnRolloverName = "mov_8x00_Help_Return";
    static constexpr const char* kHelpRolloverName = "mov_8x00_Help_Help";
    // Where a screen goes back to.
    static constexpr const char* kHubScreenName = "scr_8xn1";
    // The one fade every screen makes.
    static constexpr int32_t kFadeMilliseconds = 500;
    static constexpr int32_t kFirstTitleEntry = 1;
    static constexpr int32_t kTitleEntryCount = 254;

    enum class Overlay { kIdle = 0, kHelpShown = 1, kBlockingClip = 2 };

    // `name` is the screen's context name; the background picture is the
    // image of `background`, when given.
    ScreenBase(RootDocument& document, std::string name, std::optional<std::string_view> background);
    ~ScreenBase() override;

    // What the buttons of the screen being built share: this screen as
    // their owner, its holder, sounds as click media and sprites as
    // rollovers. Every screen's constructor sets it; the screens pass it
    // when they build their own buttons.
    static const ButtonSpec& SharedButtonSpec() { return shared_button_spec_; }

    RootDocument& Root() const { return root_; }
    const std::string& Name() const { return name_; }
    Overlay OverlayState() const { return overlay_; }
    ImageProxy* Background() const { return background_; }
    SpriteProxy& ReturnSprite() const { return *return_sprite_; }
    SpriteProxy& HelpSprite() const { return *help_sprite_; }
    // Their rollovers animate while the pointer is over them and a press
    // acts at once; the concrete screens give them their click media, their
    // action and their mouse.
    Button& ReturnButton() const { return *return_button_; }
    Button& HelpButton() const { return *help_button_; }
    SoundProxy* SoundClip() const { return sound_clip_; }
    MovieProxy* MovieClip() const { return movie_clip_; }
    bool IsDragging() const { return dragging_; }

    // Return and help sprites (their ends), the drag hotspots; the rest to
    // the scene layer.
    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;

    void FadeOut(int32_t ms, int32_t first, int32_t count, int32_t wait) override;
    void FadeIn(int32_t ms, int32_t first, int32_t count, int32_t wait) override;
    // Shows the background, the return sprite and the help sprite.
    bool OnEnter() override;
    bool OnLeave() override { return true; }

    // Clicks on the interrupt cover, and keys while it takes the mouse:
    // during a blocking clip a press or a key stops the clip; true only when
    // the clip was a sound, so that a click that ends a movie goes on.
    virtual bool FilterInput(TitleEvent event, const NameRecord* source, const EventArgument& argument);
    virtual void DisableInterruptCover();
    // The drag hotspot's pointer position is kept first.
    virtual void EnableInterruptCover();
    virtual void DisableKeyboardCover();
    virtual void EnableKeyboardCover();
    virtual void DisableScreenCover();
    virtual void EnableScreenCover();
    // The first tick of the after-display timer after this screen came.
    virtual void OnDisplayed() {}
    // 0 GoBack, 2 ToggleHelp, 3 Command3, 4 Command4, each true; 1 true;
    // any other false.
    virtual bool DoCommand(int32_t command);
    virtual void GoBack();
    virtual void ToggleHelp();
    virtual void ShowHelp() {}
    virtual void HideHelp(const NameRecord* /*source*/) {}
    // For the concrete screens' handlers: what the help overlay or a
    // blocking clip makes of an event.
    virtual bool OnOverlayEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument);
    // The clip plays and blocks input until it ends or is interrupted; the
    // proxy to hide (or none) is hidden when it ends.
    virtual void PlayBlockingMovie(MovieProxy* clip, ActorProxy* to_hide);
    virtual void PlayBlockingSound(SoundProxy* clip, ActorProxy* to_hide);
    virtual void OnBlockingClipEnded(TitleEvent /*event*/, const NameRecord* /*source*/,
                                     const EventArgument& /*argument*/) {}
    virtual void Command3() {}
    virtual void Command4() {}
    // The current clip stops; the new one (or none) becomes current and
    // plays. The interruptible form also puts the interrupt cover on.
    virtual void SetSoundClip(SoundProxy* clip);
    virtual void SetInterruptibleSoundClip(SoundProxy* clip);
    // The current movie stops and is hidden; the new one is shown and plays.
    virtual void SetMovieClip(MovieProxy* clip);
    virtual bool RandomBool();
    virtual double RandomFloat(double a, double b);
    virtual int32_t RandomInt(int32_t a, int32_t b);
    virtual double RandomUnsignedAsFloat(uint32_t a, uint32_t b);

    // The document switches to the screen under a transition animation (1
    // blimp, 2 arch, 3 trailer) on its next clock pass; the blimp fades
    // this screen out at once.
    void LeaveWithTransition(std::string_view name, int32_t transition);
    void SetKeyboardCover(bool on);
    // Items follow the pointer over the drag hotspot, each at its offset:
    // item 1 in front (layer −1), item 2 (or none) at layer 0.
    void BeginDrag(ActorProxy* item1, int32_t x1, int32_t y1, ActorProxy* item2, int32_t x2, int32_t y2);
    // The items get their layers back.
    void EndDrag();
    // A press ended the drag hotspot's hold on the mouse (so that the actor
    // under the pointer is entered); the drag goes on.
    void ResumeDrag();
    void StopClip();
    void StopMovieClip();

    // The tools of a screen that renders car pictures: the 3D viewer, the
    // canvas each rendering is copied into (a child of the screen's holder)
    // and the car being rendered (a racer car of the document). None until
    // set. A later viewer takes the place of the one before, whose actor
    // stays with the screen's context.
    ViewerProxy* PictureViewer() const { return picture_viewer_.get(); }
    void SetPictureViewer(std::unique_ptr<ViewerProxy> viewer);
    HitMaskCanvas* PictureCanvas() const { return picture_canvas_; }
    void SetPictureCanvas(HitMaskCanvas* canvas) { picture_canvas_ = canvas; }
    Car* PictureCar() const { return picture_car_; }
    void SetPictureCar(Car* car) { picture_car_ = car; }

private:
    struct DragItem {
        ActorProxy* proxy = nullptr;
        int32_t saved_layer = 0;
        int32_t offset_x = 0;
        int32_t offset_y = 0;
    };

    void StartDragOf(DragItem& item, ActorProxy* proxy, int32_t x, int32_t y, int32_t layer);
    void FollowPointer(const DragItem& item);
    void EndBlockingClip(TitleEvent event, const NameRecord* source, const EventArgument& argument);
    Button* MakeOverlayButton(const char* name, const char* rollover);
    void StopBlockingClips();

    static inline ButtonSpec shared_button_spec_;

    RootDocument& root_;
    std::string name_;
    Button* return_button_ = nullptr;
    Button* help_button_ = nullptr;
    ImageProxy* background_ = nullptr;
    SpriteProxy* return_sprite_ = nullptr;
    SpriteProxy* help_sprite_ = nullptr;
    HotspotProxy* drag_catch_ = nullptr;
    HotspotProxy* drag_hotspot_ = nullptr;
    SoundProxy* sound_clip_ = nullptr;
    MovieProxy* movie_clip_ = nullptr;
    bool dragging_ = false;
    DragItem drag_items_[2];
    Overlay overlay_ = Overlay::kIdle;
    int32_t saved_cursor_x_ = 320;
    int32_t saved_cursor_y_ = 240;
    SoundProxy* blocking_sound_ = nullptr;
    MovieProxy* blocking_movie_ = nullptr;
    ActorProxy* to_hide_ = nullptr;
    std::unique_ptr<ViewerProxy> picture_viewer_;
    HitMaskCanvas* picture_canvas_ = nullptr;
    Car* picture_car_ = nullptr;
};

}  // namespace vardo
