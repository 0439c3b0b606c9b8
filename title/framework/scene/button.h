#pragma once
// The title's clickable control: a hotspot dressed with up to four pieces
// of media and one action. The rollover (an image, a sprite or a movie)
// shows while the pointer is over it; the click media (a sound, a sprite or
// a movie) plays when it is pressed; the pressed image shows while the mouse
// button is down; a lent clip sound plays on a press and delays the action
// until it ends. The action is a callback or a screen to go to; a button
// whose owner is a ButtonGroup goes there through the group, which also
// gives it the interrupt button that stops a playing click media.
//
// When the action runs: at the press itself when the button has neither an
// animated rollover nor a clip; otherwise at the end of the rollover (after
// a press) or of the clip, whichever comes later.
//
// States: 0 idle, 1 preview (a press plays the click media instead of
// acting; set by the group), 2 click media playing.
//
// A companion clip (the button's own, and its group's) is the picture a
// spoken click media stands in for: hidden while the click media plays,
// shown again when it ends or is stopped. The idle picture is the
// rollover's companion.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "title/framework/scene/media_parts.h"
#include "title/framework/proxies/visual_proxies.h"
#include "title/framework/base/member_callback.h"

namespace vardo {

class ButtonGroup;
class ContextHolder;
class EventTarget;
class ImageProxy;
class SoundProxy;

// What the buttons a screen builds in a row share.
struct ButtonSpec {
    EventTarget* owner = nullptr;
    ContextHolder* holder = nullptr;
    int16_t click_kind = static_cast<int16_t>(ProxyKind::kSound);
    int16_t rollover_kind = static_cast<int16_t>(ProxyKind::kImage);
};

class Button : public HotspotProxy, public MediaBorrower {
public:
    enum State : int32_t { kIdle = 0, kPreview = 1, kClickPlaying = 2 };

    using Name = std::optional<std::string_view>;

    Button(std::string_view hotspot_name, Name rollover_name, Name click_name, const ButtonSpec& spec,
           std::unique_ptr<MemberCallback> action, SoundProxy* clip, Name pressed_image_name);
    Button(std::string_view hotspot_name, Name rollover_name, Name click_name, const ButtonSpec& spec,
           std::string target_screen, SoundProxy* clip, Name pressed_image_name);
    // Gives a clip it still holds and lent click media back to their
    // owners; without a holder, deletes the media it made.
    ~Button() override;

    // Media made from names, with the button as owner, in its holder; a kind
    // outside the listed ones gives none. An old one made without a holder
    // is deleted.
    void SetClickMedia(Name name, int16_t kind);
    // Lent, not owned: the button is their owner only while it has them.
    void SetClickMediaProxy(ActorLink* proxy, int16_t kind);
    // Kinds 13 image, 20 sprite and 21 movie; another gives none.
    void SetRolloverMedia(Name name, int16_t kind);
    void SetPressedImage(Name name);
    void SetClip(SoundProxy* clip);
    void SetClickCallback(std::unique_ptr<MemberCallback> callback);
    // Lent click media, and the clip while the button holds it.
    const MediaLoan* LoanOf(const ActorLink& link) const override;

    // Each does nothing and answers false while the button does not take the
    // mouse.
    virtual bool PlayClickMedia();
    virtual bool StopClickMedia();
    virtual bool AnimateRollover(bool on);
    virtual bool ShowRollover(bool on);
    virtual void PressKey(int32_t key);
    virtual void Click();

    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;
    // While it takes the mouse: the click media's step (a sound played or
    // stopped, a sprite or movie shown or hidden; state 0), then the
    // hotspot is shown or hidden.
    void Show() override;
    void Hide() override;
    void EnableMouse() override;
    void DisableMouse() override;
    bool OnMouseDown(uint16_t high, uint16_t low, int32_t whole) override;
    bool OnMouseUp(uint16_t high, uint16_t low, int32_t whole) override;
    bool OnMouseEnter(uint16_t high, uint16_t low) override;
    bool OnMouseLeave(uint16_t high, uint16_t low) override;
    // The hotkey matches the key's low 8 bits.
    bool OnKey(int32_t key) override;

    int32_t State() const { return state_; }
    void SetState(int32_t state) { state_ = state; }
    bool HasClickMedia() const { return has_click_media_; }
    bool HasRollover() const { return has_rollover_; }
    bool IsHovered() const { return hovered_; }
    const MediaParts& ClickMedia() const { return click_; }
    const MediaParts& Rollover() const { return rollover_; }

    void SetHasRollover(bool value) { has_rollover_ = value && rollover_.IsSet(); }
    void SetHasClickMedia(bool value) { has_click_media_ = value && click_.IsSet(); }
    // A press acts at once: the rollover is not waited for.
    void SetActOnPress(bool value) { rollover_is_animation_ = !value; }
    void SetKeepRollover(bool value) { keep_rollover_ = value; }
    void SetAnimateOnEnter(bool value) { animate_on_enter_ = value; }
    void SetIdlePicture(ActorProxy* picture) { idle_picture_ = picture; }
    void SetCompanionClip(ActorProxy* clip);
    // A mark the group's screen may set on its main members; it changes
    // nothing in the button.
    void SetMain(bool value) { main_ = value; }
    bool IsMain() const { return main_; }
    void SetClickMediaListener(MediaListener* listener) { listener_ = listener; }
    // A mark the screen sets once the button's spoken name has been heard;
    // it changes nothing in the button.
    void SetNarrationDone(bool value) { narration_done_ = value; }
    bool NarrationDone() const { return narration_done_; }
    void SetPlayOnEnter(bool value) { play_on_enter_ = value; }
    void SetLeaveStopsClick(bool value) { leave_stops_click_ = value; }
    void SetClipArmsInterrupt(bool value) { clip_arms_interrupt_ = value; }
    void SetHotkey(uint8_t key) { hotkey_ = key; }
    void SetForwardEnter(bool value) { forward_enter_ = value; }
    void SetForwardLeave(bool value) { forward_leave_ = value; }
    void SetForwardPress(bool value) { forward_press_ = value; }
    bool PlaysOnEnter() const { return play_on_enter_; }
    bool LeaveStopsClick() const { return leave_stops_click_; }
    bool ForwardsEnter() const { return forward_enter_; }
    bool ForwardsPress() const { return forward_press_; }

private:
    Button(std::string_view hotspot_name, const ButtonSpec& spec);
    void MakeMedia(Name rollover_name, Name click_name, const ButtonSpec& spec, SoundProxy* clip,
                   Name pressed_image_name);
    // The owner when it is a ButtonGroup.
    ButtonGroup* Group() const;
    bool InterruptArmed() const;
    void RunAction();
    // The lent clip while it lives: it may be newer than the button in the
    // holder, and so deleted first.
    SoundProxy* Clip() const { return clip_watch_.expired() ? nullptr : clip_; }
    // The clip gets its saved owner back, while the button holds it.
    void ReturnClip();
    // The old click media go: deleted when the button made them without a
    // holder, given back when they were lent.
    void DropClickMedia();
    // The click media stopped (a sprite also rewound) and hidden.
    void StopAndHideClickMedia(bool rewind_sprite);
    // The companion clips of the button and of its group, hidden as the
    // click media starts; shown again only when this button hid them.
    void HideCompanions();
    void ShowCompanionsAgain();

    std::unique_ptr<MemberCallback> action_;
    ContextHolder* media_holder_;
    int16_t click_kind_;
    int16_t rollover_kind_;
    bool pressed_ = false;
    bool keep_rollover_ = false;
    bool click_owned_ = false;
    int32_t state_ = kIdle;
    std::string rollover_name_;
    MediaParts rollover_;
    bool has_rollover_ = false;
    bool rollover_is_animation_ = false;
    bool animate_on_enter_ = false;
    ActorProxy* idle_picture_ = nullptr;
    // It may go before the button: it is watched.
    ActorProxy* companion_clip_ = nullptr;
    std::weak_ptr<const void> companion_watch_;
    bool companions_hidden_ = false;
    bool main_ = false;
    bool narration_done_ = false;
    MediaListener* listener_ = nullptr;
    std::string click_name_;
    MediaParts click_;
    MediaLoan click_loan_;
    bool has_click_media_ = false;
    bool play_on_enter_ = false;
    bool leave_stops_click_ = false;
    SoundProxy* clip_ = nullptr;
    std::weak_ptr<const void> clip_watch_;
    bool clip_arms_interrupt_ = false;
    std::string pressed_image_name_;
    ImageProxy* pressed_image_ = nullptr;
    // The clip's own owner while the button holds the clip.
    MediaLoan clip_loan_;
    std::string target_screen_;
    uint8_t hotkey_ = 0;
    bool forward_enter_ = false;
    bool forward_leave_ = false;
    bool forward_press_ = true;
    bool hovered_ = false;
};

// A smaller hotspot that goes to a named screen on a press.
class ScreenLinkHotspot : public HotspotProxy {
public:
    ScreenLinkHotspot(std::string_view hotspot_name, EventTarget* owner, ContextHolder* holder,
                      std::optional<std::string_view> rollover_image_name, std::string target_screen);
    // Without a holder, deletes its rollover image.
    ~ScreenLinkHotspot() override;

    virtual bool ShowRollover(bool on);
    virtual void PressKey(int32_t key);
    virtual void Click();

    void DisableMouse() override;
    bool OnMouseDown(uint16_t high, uint16_t low, int32_t whole) override;
    bool OnMouseEnter(uint16_t high, uint16_t low) override;
    bool OnMouseLeave(uint16_t high, uint16_t low) override;
    bool OnKey(int32_t key) override;

    void SetHotkey(int32_t key) { hotkey_ = key; }
    void SetForwardEnter(bool value) { forward_enter_ = value; }
    void SetLeaveHides(bool value) { leave_hides_ = value; }

private:
    ContextHolder* holder_;
    std::string rollover_name_;
    ImageProxy* rollover_ = nullptr;
    std::string target_screen_;
    int32_t hotkey_ = 0;
    bool forward_enter_ = false;
    bool leave_hides_ = true;
};

}  // namespace vardo
