/*
 * Gives every screen its common parts: the return and help controls, help and blocking clips,
 * fades, dragging and the ways to leave. The value of overlay_ decides how input is treated: idle,
 * help shown, or a clip that holds input until it ends or is stopped. A blocking clip turns on the
 * document's interrupt cover, which brings presses to FilterInput, and the clip's end event goes
 * through OnOverlayEvent to EndBlockingClip, which puts the state back. Fades depend on whether a
 * transition's picture is covering the stage.
 */
#include "title/framework/screens/screen_base.h"

#include <utility>

#include "title/framework/proxies/cycle_timer.h"
#include "title/framework/proxies/media_proxies.h"
#include "title/framework/proxies/viewer_proxy.h"
#include "title/framework/base/member_callback.h"
#include "title/framework/screens/root_document.h"
#include "title/framework/proxies/visual_proxies.h"

namespace vardo {
namespace {

// Being stopped, interrupted or failing counts as an end too, so what waits for a clip is not left
// waiting when the clip is cut short.
bool IsClipEnd(TitleEvent event) {
    using enum TitleEvent;
    return event == kMediaEnded || event == kMediaInterrupted || event == kMediaFailed || event == kMediaStopped;
}

// A mouse release is left out, although the document passes it to FilterInput as well: the press
// alone interrupts.
bool IsInterruptingInput(TitleEvent event) {
    using enum TitleEvent;
    return event == kMouseDown || event == kKeyDown || event == kKeyRepeat;
}

// Null is accepted because the document releases its covers in Quit while a screen may still be
// using them.
void SetTakesMouse(ActorProxy* proxy, bool on) {
    if (proxy == nullptr) return;
    if (on) {
        proxy->EnableMouse();
    } else {
        proxy->DisableMouse();
    }
}

}  // namespace

// The base class is initialised first, so it reads the name before name_ moves it away. Swapping
// the two would not change that order, but moving the name into the base would leave name_ empty.
ScreenBase::ScreenBase(RootDocument& document, std::string name, std::optional<std::string_view> background)
    : SceneLayer(name, document), root_(document), name_(std::move(name)) {
    ContextHolder* holder = &ScreenHolder();
    // A screen without a background keeps this pointer null, and OnEnter tests for it.
    if (background.has_value()) background_ = new ImageProxy(*background, this, holder);
    return_sprite_ = new SpriteProxy(kReturnSpriteName, this, holder);
    help_sprite_ = new SpriteProxy(kHelpSpriteName, this, holder);
    drag_hotspot_ = new HotspotProxy(kDragItemName, this, holder);
    drag_catch_ = new HotspotProxy(kDragCatchName, this, holder);
    // Must be filled before the two buttons below are made, since MakeOverlayButton reads it.
    shared_button_spec_ = ButtonSpec{this, holder, static_cast<int16_t>(ProxyKind::kSound),
                                     static_cast<int16_t>(ProxyKind::kSpriteMovie)};
    return_button_ = MakeOverlayButton(kReturnButtonName, kReturnRolloverName);
    help_button_ = MakeOverlayButton(kHelpButtonName, kHelpRolloverName);
}

Button* ScreenBase::MakeOverlayButton(const char* name, const char* rollover) {
    // No click media, and an action that calls nothing until the screen gives one.
    auto* button = new Button(name, rollover, std::nullopt, shared_button_spec_,
                              std::make_unique<MemberCallbackOf<ScreenBase>>(this), nullptr, std::nullopt);
    button->SetHasRollover(true);
    button->SetAnimateOnEnter(true);
    button->SetActOnPress(true);
    return button;
}

ScreenBase::~ScreenBase() {
    // EndBlockingClip sets this to null, so it is hidden here only when the screen is left while a
    // blocking clip is still pending.
    if (to_hide_ != nullptr) to_hide_->Hide();
    StopBlockingClips();
    // Forgotten, not stopped: its actor goes with the context a moment later.
    sound_clip_ = nullptr;
    // Input waits for the next screen's after-display tick.
    SetKeyboardCover(true);
    // Cleared only while it still names this screen, so that no owner pointer to a deleted screen
    // remains and a spec filled by another screen is kept.
    if (shared_button_spec_.owner == this) shared_button_spec_ = ButtonSpec{};
}

void ScreenBase::SetPictureViewer(std::unique_ptr<ViewerProxy> viewer) { picture_viewer_ = std::move(viewer); }

// The return sprite's end, not the press, leads to GoBack, so the animation plays out first. The
// help sprite is only rewound, as the help itself is toggled by command 2. What is not handled
// here goes to the scene layer.
bool ScreenBase::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    using enum TitleEvent;
    if (IsClipEnd(event)) {
        if (return_sprite_->IsSource(source)) {
            return_sprite_->Rewind();
            GoBack();
            return true;
        }
        if (help_sprite_->IsSource(source)) {
            help_sprite_->Rewind();
            return true;
        }
    }
    // A press while dragging takes the drag hotspot out of the way but doesn't end the drag: the
    // items keep their slots and layers. Entering the catch area, or ResumeDrag, makes them follow
    // again, and EndDrag finishes.
    if (event == kMouseDown && drag_hotspot_->IsSource(source)) {
        drag_hotspot_->DisableMouse();
        return true;
    }
    if (event == kMouseEnter && drag_catch_->IsSource(source)) {
        drag_hotspot_->EnableMouse();
        return true;
    }
    if (event == kMouseMove && drag_hotspot_->IsSource(source)) {
        for (const DragItem& item : drag_items_) FollowPointer(item);
        return true;
    }
    return SceneLayer::HandleEvent(event, source, argument);
}

// The arguments are ignored here and in FadeIn: each fade uses the title's own palette entries and
// duration, whatever the caller asks for.
void ScreenBase::FadeOut(int32_t /*ms*/, int32_t /*first*/, int32_t /*count*/, int32_t /*wait*/) {
    // The transition's picture covers the stage: there is nothing to darken.
    if (ImageProxy* picture = root_.RunningTransitionPicture(); picture != nullptr && picture->IsVisible()) return;
    SceneLayer::FadeOut(kFadeMilliseconds, kFirstTitleEntry, kTitleEntryCount, 1);
}

// With a transition's picture up this runs twice. The first call darkens the picture and starts
// the uncover step; that step hides the picture and starts the fade-in step, which calls FadeIn
// again, and now the plain branch fades the screen in.
void ScreenBase::FadeIn(int32_t /*ms*/, int32_t /*first*/, int32_t /*count*/, int32_t /*wait*/) {
    ImageProxy* picture = root_.RunningTransitionPicture();
    if (picture == nullptr || !picture->IsVisible()) {
        SceneLayer::FadeIn(kFadeMilliseconds, kFirstTitleEntry, kTitleEntryCount, 1);
        return;
    }
    // The transition is darkened first; the document uncovers the screen
    // and fades it in afterwards.
    SceneLayer::FadeOut(kFadeMilliseconds, kFirstTitleEntry, kTitleEntryCount, 1);
    if (CycleTimer* uncover = root_.UncoverTimer()) uncover->Play();
}

bool ScreenBase::OnEnter() {
    if (background_ != nullptr) background_->Show();
    return_sprite_->Show();
    help_sprite_->Show();
    return true;
}

// Only asks the clip to stop. The overlay state and the cover are put back by EndBlockingClip when
// the clip's end event arrives. False for other input, or with no blocking clip, lets a key go on
// to the title document.
bool ScreenBase::FilterInput(TitleEvent event, const NameRecord* /*source*/, const EventArgument& /*argument*/) {
    if (!IsInterruptingInput(event) || overlay_ != Overlay::kBlockingClip) return false;
    StopBlockingClips();
    return blocking_sound_ != nullptr;
}

void ScreenBase::DisableInterruptCover() { SetTakesMouse(root_.InterruptCover(), false); }

void ScreenBase::EnableInterruptCover() {
    // The cursor's place is noted before the cover begins to take the mouse.
    saved_cursor_x_ = drag_hotspot_->GetCursorX();
    saved_cursor_y_ = drag_hotspot_->GetCursorY();
    SetTakesMouse(root_.InterruptCover(), true);
}

void ScreenBase::DisableKeyboardCover() { SetTakesMouse(root_.KeyboardCover(), false); }
void ScreenBase::EnableKeyboardCover() { SetTakesMouse(root_.KeyboardCover(), true); }
void ScreenBase::DisableScreenCover() { SetTakesMouse(root_.ScreenCover(), false); }
void ScreenBase::EnableScreenCover() { SetTakesMouse(root_.ScreenCover(), true); }
void ScreenBase::SetKeyboardCover(bool on) { SetTakesMouse(root_.KeyboardCover(), on); }

// False means the number is unknown. Command 1 is accepted and does nothing here.
bool ScreenBase::DoCommand(int32_t command) {
    switch (command) {
        case 0: GoBack(); return true;
        case 1: return true;
        case 2: ToggleHelp(); return true;
        case 3: Command3(); return true;
        case 4: Command4(); return true;
        default: return false;
    }
}

// Starts no transition, so the stage can stay frozen while the hub loads; the document's
// SwitchStep keeps redrawing for the sake of its animation.
void ScreenBase::GoBack() { SwitchScreen(kHubScreenName, TitleDocument::kFreezeRedraw); }

// The state changes before the hook runs, so ShowHelp and HideHelp already see the new one. A null
// source tells HideHelp that no click closed the help. During a blocking clip the request is
// ignored.
void ScreenBase::ToggleHelp() {
    switch (overlay_) {
        case Overlay::kIdle:
            overlay_ = Overlay::kHelpShown;
            ShowHelp();
            break;
        case Overlay::kHelpShown:
            overlay_ = Overlay::kIdle;
            HideHelp(nullptr);
            break;
        case Overlay::kBlockingClip: break;
    }
}

bool ScreenBase::OnOverlayEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    switch (overlay_) {
        case Overlay::kIdle: return false;
        // While help is up every event is answered with true, and a press anywhere closes it.
        case Overlay::kHelpShown:
            if (event == TitleEvent::kMouseDown) {
                overlay_ = Overlay::kIdle;
                HideHelp(source);
            }
            return true;
        case Overlay::kBlockingClip: break;
    }
    // A press stops the clip. With a sound it is used up; with a movie the answer is false.
    if (event == TitleEvent::kMouseDown) {
        if (blocking_sound_ != nullptr) {
            blocking_sound_->Stop();
            return true;
        }
        if (blocking_movie_ != nullptr) blocking_movie_->Stop();
        return false;
    }
    // Worked out before EndBlockingClip, which sets both pointers to null; the return value below
    // still needs to know which clip it was.
    const bool from_sound = blocking_sound_ != nullptr && blocking_sound_->IsSource(source);
    const bool from_movie = blocking_movie_ != nullptr && blocking_movie_->IsSource(source);
    if (!from_sound && !from_movie) return true;
    // One of the two is the source by now, so the pointer chosen is not null. An event from a clip
    // that is still playing is not its end and changes nothing.
    if (from_sound ? blocking_sound_->IsPlaying() : blocking_movie_->IsPlaying()) return false;
    EndBlockingClip(event, source, argument);
    return from_sound;
}

// Everything is reset before OnBlockingClipEnded, so that a screen can start its next blocking
// clip from there. Resetting afterwards would wipe out the new clip's state and turn its cover
// off.
void ScreenBase::EndBlockingClip(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    if (to_hide_ != nullptr) to_hide_->Hide();
    to_hide_ = nullptr;
    blocking_sound_ = nullptr;
    blocking_movie_ = nullptr;
    overlay_ = Overlay::kIdle;
    DisableInterruptCover();
    OnBlockingClipEnded(event, source, argument);
}

// The pointers are kept, because OnOverlayEvent needs them to recognise the end event of the
// stopped clip.
void ScreenBase::StopBlockingClips() {
    if (blocking_sound_ != nullptr) blocking_sound_->Stop();
    if (blocking_movie_ != nullptr) blocking_movie_->Stop();
}

// The clip is recorded before it plays, so its events can be matched. The second argument is an
// actor to hide when the clip ends, or null for none. The cover comes on last and stays on until
// EndBlockingClip.
void ScreenBase::PlayBlockingMovie(MovieProxy* clip, ActorProxy* to_hide) {
    blocking_movie_ = clip;
    if (clip != nullptr) clip->Play();
    to_hide_ = to_hide;
    overlay_ = Overlay::kBlockingClip;
    EnableInterruptCover();
}

void ScreenBase::PlayBlockingSound(SoundProxy* clip, ActorProxy* to_hide) {
    blocking_sound_ = clip;
    if (clip != nullptr) clip->Play();
    to_hide_ = to_hide;
    overlay_ = Overlay::kBlockingClip;
    EnableInterruptCover();
}

// One sound at a time: the old clip stops before the new one starts. Null just stops the old one.
void ScreenBase::SetSoundClip(SoundProxy* clip) {
    StopClip();
    sound_clip_ = clip;
    if (sound_clip_ != nullptr) sound_clip_->Play();
}

// Unlike PlayBlockingSound this leaves overlay_ alone, so ScreenBase's own FilterInput answers
// false for such a clip while the overlay is idle, and EndBlockingClip does not turn the cover off
// for it.
void ScreenBase::SetInterruptibleSoundClip(SoundProxy* clip) {
    SetSoundClip(clip);
    if (clip != nullptr) EnableInterruptCover();
}

// The old movie is hidden as well as stopped, or its picture would stay on the stage. Passing the
// same clip again restarts it; null only clears.
void ScreenBase::SetMovieClip(MovieProxy* clip) {
    if (movie_clip_ != nullptr) {
        movie_clip_->Stop();
        movie_clip_->Hide();
    }
    movie_clip_ = clip;
    if (movie_clip_ != nullptr) {
        movie_clip_->Show();
        movie_clip_->Play();
    }
}

void ScreenBase::StopClip() {
    if (sound_clip_ != nullptr) sound_clip_->Stop();
}

// Leaves the movie visible and still recorded; SetMovieClip(nullptr) also takes it off the stage.
void ScreenBase::StopMovieClip() {
    if (movie_clip_ != nullptr) movie_clip_->Stop();
}

bool ScreenBase::RandomBool() { return root_.RandomBool(); }
double ScreenBase::RandomFloat(double a, double b) { return root_.RandomFloat(a, b); }
int32_t ScreenBase::RandomInt(int32_t a, int32_t b) { return root_.RandomInt(a, b); }
// A double holds every 32-bit unsigned value exactly, up to 4294967295, which a signed 32-bit
// integer could not.
double ScreenBase::RandomUnsignedAsFloat(uint32_t a, uint32_t b) {
    return root_.RandomFloat(static_cast<double>(a), static_cast<double>(b));
}

// The switch step runs on a later clock pass, so the mode set after Play is in place when it runs.
// The mode also comes before FadeOut, which looks up the running picture. Only the blimp darkens
// the stage here; the other animations rely on the palette fade in the switch step.
void ScreenBase::LeaveWithTransition(std::string_view name, int32_t transition) {
    root_.SetNextScreenName(std::string(name));
    if (CycleTimer* timer = root_.SwitchTimer()) timer->Play();
    root_.SetTransitionMode(transition);
    if (transition == RootDocument::kBlimp) {
        FadeOut(kFadeMilliseconds, kFirstTitleEntry, kTitleEntryCount, 1);
    }
}

void ScreenBase::StartDragOf(DragItem& item, ActorProxy* proxy, int32_t x, int32_t y, int32_t layer) {
    // Filled in before the null test, so an unused slot replaces whatever the last drag left
    // there.
    item = DragItem{proxy, 0, x, y};
    if (proxy == nullptr) return;
    proxy->Show();
    // The offset is from the cursor to the item's centre: with the cursor at (300, 200) and an
    // offset of (10, -5) the centre goes to (310, 195).
    proxy->CentreOn(drag_hotspot_->GetCursorX() + x, drag_hotspot_->GetCursorY() + y);
    // Read before SetLayer changes it, as EndDrag puts this value back.
    item.saved_layer = proxy->GetLayer();
    proxy->SetLayer(layer);
}

// Either item may be null. End a running drag before starting another: the slots are overwritten,
// and with them the layers to be restored.
void ScreenBase::BeginDrag(ActorProxy* item1, int32_t x1, int32_t y1, ActorProxy* item2, int32_t x2, int32_t y2) {
    drag_hotspot_->EnableMouse();
    drag_catch_->EnableMouse();
    StartDragOf(drag_items_[0], item1, x1, y1, -1);
    dragging_ = true;
    StartDragOf(drag_items_[1], item2, x2, y2, 0);
}

// Follows the position of the hotspot's last mouse event, with the same offsets that placed the
// item at the start.
void ScreenBase::FollowPointer(const DragItem& item) {
    if (item.proxy == nullptr) return;
    item.proxy->CentreOn(drag_hotspot_->GetLastMouseX() + item.offset_x,
                         drag_hotspot_->GetLastMouseY() + item.offset_y);
}

// Does nothing outside a drag, where the hotspot would take the mouse with no item to move.
void ScreenBase::ResumeDrag() {
    if (dragging_) drag_hotspot_->EnableMouse();
}

// Items stay where they were dropped, and visible; only their layers are restored. Emptying the
// slots keeps a late mouse move from shifting them.
void ScreenBase::EndDrag() {
    drag_hotspot_->DisableMouse();
    drag_catch_->DisableMouse();
    for (DragItem& item : drag_items_) {
        if (item.proxy != nullptr) item.proxy->SetLayer(item.saved_layer);
        item = DragItem{};
    }
    dragging_ = false;
}

}  // namespace vardo
