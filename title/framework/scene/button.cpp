/*
 * Makes a hotspot act as a button: a rollover while the pointer is over it, click media or a clip
 * on a press, then a callback or a screen switch. OnMouseDown starts the media, and their end
 * events come back to HandleEvent, which runs the action when nothing is left to wait for. state_,
 * pressed_ and hovered_ carry the situation between these calls. Media are either made for the
 * button or lent to it, and lent ones are given up through a MediaLoan. ScreenLinkHotspot is the
 * simpler form, with a still image and an immediate switch.
 */
#include "title/framework/scene/button.h"

#include <utility>

#include "title/framework/scene/button_group.h"
#include "title/framework/base/context_holder.h"
#include "title/framework/proxies/visual_proxies.h"
#include "title/framework/proxies/media_proxies.h"
#include "title/framework/scene/scene_layer.h"
#include "title/framework/base/title_document.h"

namespace vardo {
namespace {

// Packs two words into one argument: high 1 and low 2 give 65538. The widening to unsigned comes
// first, because a uint16_t is promoted to int and a large high word would be shifted into its
// sign bit.
int32_t EnterArgument(uint16_t high, uint16_t low) {
    return static_cast<int32_t>((static_cast<uint32_t>(high) << 16) | low);
}


MediaParts ClipParts(SoundProxy& clip) { return MediaParts::Of(&clip, static_cast<int16_t>(ProxyKind::kSound)); }

}  // namespace

Button::Button(std::string_view hotspot_name, const ButtonSpec& spec)
    : HotspotProxy(hotspot_name, spec.owner, spec.holder),
      media_holder_(spec.holder),
      click_kind_(spec.click_kind),
      rollover_kind_(spec.rollover_kind) {}

Button::Button(std::string_view hotspot_name, Name rollover_name, Name click_name, const ButtonSpec& spec,
               std::unique_ptr<MemberCallback> action, SoundProxy* clip, Name pressed_image_name)
    : Button(hotspot_name, spec) {
    action_ = std::move(action);
    MakeMedia(rollover_name, click_name, spec, clip, pressed_image_name);
}

Button::Button(std::string_view hotspot_name, Name rollover_name, Name click_name, const ButtonSpec& spec,
               std::string target_screen, SoundProxy* clip, Name pressed_image_name)
    : Button(hotspot_name, spec) {
    target_screen_ = std::move(target_screen);
    MakeMedia(rollover_name, click_name, spec, clip, pressed_image_name);
}

void Button::MakeMedia(Name rollover_name, Name click_name, const ButtonSpec& spec, SoundProxy* clip,
                       Name pressed_image_name) {
    SetClickMedia(click_name, spec.click_kind);
    SetRolloverMedia(rollover_name, spec.rollover_kind);
    SetPressedImage(pressed_image_name);
    SetClip(clip);
}

Button::~Button() {
    // A clip or click media lent to the button must not keep the button as
    // their owner.
    ReturnClip();
    DropClickMedia();
    // A holder owns the media made with it and deletes them; without one that falls to the button.
    if (media_holder_ == nullptr) {
        rollover_.Delete();
        delete pressed_image_;
    }
}

void Button::DropClickMedia() {
    // Lent media are never deleted here; only their loan is ended.
    if (click_owned_) {
        if (media_holder_ == nullptr) click_.Delete();
    } else {
        click_loan_.End(click_, this);
    }
}

void Button::SetClickMedia(Name name, int16_t kind) {
    // Must come first, while click_ and click_owned_ still describe the old media.
    DropClickMedia();
    click_name_ = name.has_value() ? NameRecord::CutName(*name) : std::string();
    click_kind_ = kind;
    click_ = name.has_value() ? MediaParts::Make(kind, click_name_, this, media_holder_) : MediaParts();
    click_owned_ = click_.IsSet();
    has_click_media_ = click_.IsSet();
}

void Button::SetClickMediaProxy(ActorLink* proxy, int16_t kind) {
    DropClickMedia();
    click_kind_ = kind;
    click_ = MediaParts::Of(proxy, kind);
    // Noted while the media still have their former owner; PlayClickMedia makes the button the
    // owner only when they play.
    click_loan_ = MediaLoan::Of(click_);
    click_owned_ = false;
    has_click_media_ = click_.IsSet();
}

void Button::SetRolloverMedia(Name name, int16_t kind) {
    if (media_holder_ == nullptr) rollover_.Delete();
    rollover_name_ = name.has_value() ? NameRecord::CutName(*name) : std::string();
    rollover_kind_ = kind;
    rollover_ = name.has_value() ? MediaParts::MakeRollover(kind, rollover_name_, this, media_holder_) : MediaParts();
    has_rollover_ = rollover_.IsSet();
    rollover_is_animation_ = rollover_.IsAnimated();
}

void Button::SetPressedImage(Name name) {
    if (media_holder_ == nullptr) delete pressed_image_;
    pressed_image_name_ = name.has_value() ? NameRecord::CutName(*name) : std::string();
    pressed_image_ = name.has_value() ? new ImageProxy(pressed_image_name_, this, media_holder_) : nullptr;
}

void Button::SetClip(SoundProxy* clip) {
    ReturnClip();
    clip_ = clip;
    // The button does not own the clip, so a weak watch is kept beside the raw pointer.
    clip_watch_ = clip != nullptr ? static_cast<ActorLink*>(clip)->Watch() : std::weak_ptr<const void>();
}

void Button::SetCompanionClip(ActorProxy* clip) {
    companion_clip_ = clip;
    companion_watch_ = clip != nullptr ? clip->Watch() : std::weak_ptr<const void>();
}

void Button::HideCompanions() {
    const ButtonGroup* group = Group();
    // The button's own companion may have been destroyed by its owner, so its watch is tested
    // before the pointer is used. Only a companion really hidden sets the flag that
    // ShowCompanionsAgain needs.
    for (ActorProxy* companion : {companion_watch_.expired() ? nullptr : companion_clip_,
                                  group != nullptr ? group->CompanionClip() : nullptr}) {
        if (companion == nullptr) continue;
        companion->Hide();
        companions_hidden_ = true;
    }
}

void Button::ShowCompanionsAgain() {
    if (!companions_hidden_) return;
    // Cleared first, so a repeated call does nothing. At the end of click media HandleEvent calls
    // this and then StopClickMedia, which comes here again.
    companions_hidden_ = false;
    const ButtonGroup* group = Group();
    for (ActorProxy* companion : {companion_watch_.expired() ? nullptr : companion_clip_,
                                  group != nullptr ? group->CompanionClip() : nullptr}) {
        if (companion != nullptr) companion->Show();
    }
}

void Button::SetClickCallback(std::unique_ptr<MemberCallback> callback) { action_ = std::move(callback); }

// Null when the owner is not a button group; callers then skip the interrupt and the switch of
// screens.
ButtonGroup* Button::Group() const { return dynamic_cast<ButtonGroup*>(Owner()); }

bool Button::InterruptArmed() const {
    const ButtonGroup* group = Group();
    return group != nullptr && group->IsInterruptTakingMouse();
}

void Button::RunAction() {
    // A target screen goes before a callback: with a target set, action_ is not run even when
    // there is no group to make the switch.
    if (!target_screen_.empty()) {
        if (ButtonGroup* group = Group()) group->GoToScreen(target_screen_);
        return;
    }
    if (action_ != nullptr) action_->Invoke();
}

void Button::ReturnClip() {
    if (Clip() != nullptr) clip_loan_.End(ClipParts(*clip_), this);
    clip_loan_ = MediaLoan();
}

// The loan under which the button holds this link, or null. A clip counts only from a press until
// its return, since SetClip alone begins no loan.
const MediaLoan* Button::LoanOf(const ActorLink& link) const {
    if (!click_owned_ && click_.link == &link) return &click_loan_;
    if (Clip() != nullptr && static_cast<const ActorLink*>(clip_) == &link && !clip_loan_.alive.expired()) {
        return &clip_loan_;
    }
    return nullptr;
}

void Button::StopAndHideClickMedia(bool rewind_sprite) {
    click_.Stop();
    ShowCompanionsAgain();
    // A sound has nothing on show, so hiding and rewinding are left to the other kinds.
    if (click_.IsSound()) return;
    click_.Hide();
    if (rewind_sprite) click_.Rewind();
}

bool Button::PlayClickMedia() {
    if (!IsMouseEnabled() || !has_click_media_) return false;
    state_ = kClickPlaying;
    // Media that play on entering do not arm the interrupt. StopClickMedia disarms under the same
    // test, which keeps the two calls paired.
    if (!play_on_enter_) {
        if (ButtonGroup* group = Group()) group->ArmInterrupt();
    }
    // Media lent to the button report to it while they play.
    if (!click_owned_) click_.SetOwner(this);
    // Rewound before Show, so the sprite does not appear at the frame where it last stopped.
    if (click_.IsSprite()) click_.Rewind();
    HideCompanions();
    click_.Show();
    click_.Play();
    return true;
}

bool Button::StopClickMedia() {
    if (!IsMouseEnabled() || !has_click_media_) return false;
    state_ = kIdle;
    if (!play_on_enter_) {
        if (ButtonGroup* group = Group()) group->DisarmInterrupt();
    }
    StopAndHideClickMedia(true);
    return true;
}

bool Button::AnimateRollover(bool on) {
    if (!IsMouseEnabled() || !has_rollover_ || !rollover_.IsAnimated()) return false;
    // Done for stopping as well as starting, so a stopped rollover is left at its beginning.
    rollover_.Rewind();
    if (on) {
        rollover_.Play();
    } else {
        rollover_.Stop();
    }
    return true;
}

bool Button::ShowRollover(bool on) {
    if (!IsMouseEnabled() || !has_rollover_) return false;
    if (on) {
        rollover_.Show();
        if (idle_picture_ != nullptr) idle_picture_->Hide();
        return true;
    }
    // A kept rollover stays on show and the idle picture stays hidden, yet the call still counts
    // as done.
    if (keep_rollover_) return true;
    rollover_.Hide();
    if (idle_picture_ != nullptr) idle_picture_->Show();
    return true;
}

void Button::PressKey(int32_t key) {
    if (IsMouseEnabled()) OnKey(key);
}

void Button::Click() {
    if (IsMouseEnabled()) OnMouseDown(0, 0, 0);
}

bool Button::OnMouseEnter(uint16_t high, uint16_t low) {
    hovered_ = true;
    // While click media play, only hovered_ changes; their end reads it to decide whether the
    // rollover stays.
    if (state_ == kClickPlaying) return true;
    if (forward_enter_ && Owner() != nullptr) {
        Owner()->HandleEvent(TitleEvent::kMouseEnter, &Record(), EnterArgument(high, low));
    }
    if (has_rollover_) ShowRollover(true);
    if (animate_on_enter_) {
        // Entering is no press: with pressed_ false, the rollover's end starts it again and does
        // not run the action.
        pressed_ = false;
        AnimateRollover(true);
    }
    if (play_on_enter_ && has_click_media_) PlayClickMedia();
    return true;
}

bool Button::OnMouseLeave(uint16_t high, uint16_t low) {
    hovered_ = false;
    // Read once, before StopClickMedia can disarm the interrupt and change the answer for the
    // tests after it.
    const bool armed = InterruptArmed();
    if (has_rollover_ && state_ == kIdle && !armed) ShowRollover(false);
    if (leave_stops_click_ && has_click_media_ && state_ == kIdle) StopClickMedia();
    // This branch returns, so a leave that stops the animation is not forwarded to the owner.
    if (animate_on_enter_ && !armed && state_ == kIdle) {
        AnimateRollover(false);
        return true;
    }
    if (forward_leave_ && !armed && Owner() != nullptr) {
        Owner()->HandleEvent(TitleEvent::kMouseLeave, &Record(), EnterArgument(high, low));
    }
    return true;
}

bool Button::OnMouseDown(uint16_t high, uint16_t low, int32_t) {
    if (pressed_image_ != nullptr) {
        pressed_image_->Show();
        // Redrawn at once, so the pressed image is seen before media start or the action runs.
        SceneLayer::RedrawAll();
    }
    // A press in this state tells the owner and plays the click media, but touches neither the
    // clip nor the action. False leaves the press to others.
    if (state_ == kPreview) {
        if (!forward_press_ || !has_click_media_) return false;
        if (Owner() != nullptr) Owner()->HandleEvent(TitleEvent::kMouseDown, &Record(), EnterArgument(high, low));
        ShowRollover(true);
        if (!rollover_is_animation_) AnimateRollover(true);
        return PlayClickMedia();
    }
    StopClickMedia();
    SoundProxy* clip = Clip();
    if (clip != nullptr) {
        // A second press before the clip's end keeps the loan of the first.
        const MediaParts parts = ClipParts(*clip);
        if (parts.Owner() != this) clip_loan_ = MediaLoan::Of(parts);
        // From now on the clip's end comes to this button's HandleEvent, which returns the clip
        // and may run the action.
        parts.SetOwner(this);
        if (clip_arms_interrupt_) {
            if (ButtonGroup* group = Group()) group->ArmInterrupt();
        }
        clip->Play();
    }
    const bool animated = has_rollover_ && rollover_is_animation_;
    if (animated) {
        pressed_ = true;
        AnimateRollover(true);
    } else {
        AnimateRollover(false);
    }
    // The action runs now only when nothing has to finish first. With a clip it waits for the
    // clip's end, with an animated rollover for the rollover's end, and with both for the later of
    // the two.
    if (!animated && clip == nullptr) RunAction();
    return true;
}

bool Button::OnMouseUp(uint16_t, uint16_t, int32_t) {
    if (pressed_image_ == nullptr) return false;
    pressed_image_->Hide();
    return true;
}

bool Button::OnKey(int32_t key) {
    // A hotkey of 0 means none. Only the key's low byte counts, so key 0x141 matches hotkey 0x41.
    if (hotkey_ == 0 || hotkey_ != static_cast<uint8_t>(key & 0xFF)) return false;
    ShowRollover(true);
    Click();
    return true;
}

bool Button::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    if (event == TitleEvent::kMediaStarted && click_.IsSource(source) && listener_ != nullptr) {
        listener_->OnMediaStarted();
        return true;
    }
    // The same event has two meanings, told apart by pressed_: a hover animation to be repeated,
    // or a press whose action is due.
    if (event == TitleEvent::kMediaEnded && rollover_.IsSource(source)) {
        if (!pressed_) {
            // The rollover loops while it plays.
            AnimateRollover(true);
            return true;
        }
        if (Clip() != nullptr && clip_->IsPlaying()) {
            // The press no longer waits for the rollover: a sprite still
            // answers that it plays in the frame after its end, and a clip
            // ending then would otherwise wait for it for ever.
            pressed_ = false;
            return true;
        }
        RunAction();
        return true;
    }
    if (IsMediaEnd(event) && Clip() != nullptr && clip_->IsSource(source)) {
        // A press that plays the clip again cuts its play before short: the
        // loan and the action wait for the new play's end.
        if (event == TitleEvent::kMediaInterrupted) return true;
        // Returned before RunAction, so the loan is already over when the action does its work.
        ReturnClip();
        if (clip_arms_interrupt_) {
            if (ButtonGroup* group = Group()) group->DisarmInterrupt();
        }
        // Only a clip that ran to its end lets the action go, or one that
        // could not start at all: without sound the button still acts.
        if (event != TitleEvent::kMediaEnded && event != TitleEvent::kMediaFailed) return true;
        // The rollover of the same press is still running; its own end event will run the action.
        if (pressed_ && rollover_.IsPlaying()) return true;
        RunAction();
        return true;
    }
    if (IsMediaEnd(event) && click_.IsSource(source)) {
        // The listener gets the event itself and can tell a full run from one that was cut short.
        if (listener_ != nullptr) listener_->OnMediaEnded(event);
        // Also while the button no longer takes the mouse, which keeps
        // StopClickMedia from acting.
        ShowCompanionsAgain();
        // With the pointer still over the button, the rollover stays as it is.
        if (!keep_rollover_ && !hovered_) ShowRollover(false);
        if (!rollover_is_animation_ && !hovered_) AnimateRollover(false);
        StopClickMedia();
        return true;
    }
    return HotspotProxy::HandleEvent(event, source, argument);
}

void Button::Show() {
    if (!IsMouseEnabled()) return;
    if (has_click_media_) {
        // PlayOrShow is called directly and not through PlayClickMedia, so the state stays idle
        // and no interrupt is armed.
        state_ = kIdle;
        click_.PlayOrShow();
    }
    ActorProxy::Show();
}

void Button::Hide() {
    if (!IsMouseEnabled()) return;
    if (has_click_media_) {
        state_ = kIdle;
        click_.StopOrHide();
    }
    ActorProxy::Hide();
}

void Button::EnableMouse() {
    ActorProxy::EnableMouse();
    // Comes after the base call, because ShowRollover does nothing while the mouse is disabled.
    if (keep_rollover_) ShowRollover(true);
}

void Button::DisableMouse() {
    // Works without StopClickMedia, whose guard would skip everything if the mouse were already
    // disabled. The interrupt is disarmed whatever play_on_enter_ says.
    if (has_click_media_) {
        state_ = kIdle;
        if (ButtonGroup* group = Group()) group->DisarmInterrupt();
        StopAndHideClickMedia(false);
    }
    if (has_rollover_ || !keep_rollover_) rollover_.Hide();
    ActorProxy::DisableMouse();
}

ScreenLinkHotspot::ScreenLinkHotspot(std::string_view hotspot_name, EventTarget* owner, ContextHolder* holder,
                                     std::optional<std::string_view> rollover_image_name, std::string target_screen)
    : HotspotProxy(hotspot_name, owner, holder), holder_(holder), target_screen_(std::move(target_screen)) {
    // Without a name there is no rollover, and entering and leaving then answer false.
    if (rollover_image_name.has_value()) {
        rollover_name_ = NameRecord::CutName(*rollover_image_name);
        rollover_ = new ImageProxy(rollover_name_, this, holder);
    }
}

ScreenLinkHotspot::~ScreenLinkHotspot() {
    // As with Button, a holder deletes the image it was given.
    if (holder_ == nullptr) delete rollover_;
}

bool ScreenLinkHotspot::ShowRollover(bool on) {
    if (!IsMouseEnabled() || rollover_ == nullptr) return false;
    if (on) {
        rollover_->Show();
    } else {
        rollover_->Hide();
    }
    return true;
}

void ScreenLinkHotspot::PressKey(int32_t key) {
    if (IsMouseEnabled()) OnKey(key);
}

void ScreenLinkHotspot::Click() {
    if (IsMouseEnabled()) OnMouseDown(0, 0, 0);
}

bool ScreenLinkHotspot::OnMouseEnter(uint16_t high, uint16_t low) {
    if (rollover_ == nullptr) return false;
    // ShowRollover answers false while the mouse is disabled, so a disabled hotspot forwards
    // nothing, though the enter still counts as taken.
    if (ShowRollover(true) && forward_enter_ && Owner() != nullptr) {
        Owner()->HandleEvent(TitleEvent::kMouseEnter, &Record(), EnterArgument(high, low));
    }
    return true;
}

bool ScreenLinkHotspot::OnMouseLeave(uint16_t, uint16_t) {
    if (rollover_ != nullptr && leave_hides_) ShowRollover(false);
    // Says whether there is a rollover at all, not whether it was hidden just now.
    return rollover_ != nullptr;
}

bool ScreenLinkHotspot::OnMouseDown(uint16_t, uint16_t, int32_t) {
    if (target_screen_.empty()) return false;
    // Only an owner that is a SceneLayer can switch; with another owner the press is taken without
    // effect.
    if (auto* screen = dynamic_cast<SceneLayer*>(Owner())) {
        screen->SwitchScreen(target_screen_, TitleDocument::kFreezeRedraw);
    }
    return true;
}

bool ScreenLinkHotspot::OnKey(int32_t key) {
    // The whole key is compared here, unlike in Button, so 0x141 does not match 0x41.
    if (hotkey_ == 0 || hotkey_ != key) return false;
    ShowRollover(true);
    Click();
    return true;
}

void ScreenLinkHotspot::DisableMouse() {
    // Hidden before the base call, as ShowRollover would refuse once the mouse is disabled.
    if (rollover_ != nullptr) ShowRollover(false);
    ActorProxy::DisableMouse();
}

}  // namespace vardo
