/*
 * Runs a set of buttons as one unit: it plays a shared narration, puts the members through a
 * preview, and reacts to the media and mouse events that reach it as an owner. The main path is
 * Start, which moves the group to preview and then to narrating; the end of the narration brings
 * it back to preview, and a press there makes it idle. Reset leads straight to idle. A lent
 * narration and the interrupt button are borrowed: their loan is noted before the group becomes
 * owner, and ended to give them back. The calls on all members share one loop, which reads the
 * list's cursor but does not move it.
 */
#include "title/framework/scene/button_group.h"

#include "title/framework/base/actor_proxy.h"
#include "title/framework/scene/button.h"
#include "title/framework/scene/scene_layer.h"
#include "title/framework/base/title_document.h"

namespace vardo {
namespace {

// The interrupt button seen as media, for its loan to the group.
MediaParts InterruptParts(ActorProxy* interrupt) {
    MediaParts parts;
    parts.kind = ProxyKind::kHotspot;
    parts.link = interrupt;
    parts.visual = interrupt;
    return parts;
}

}  // namespace

// The interrupt button is only stored here; it is not borrowed until ArmInterrupt. SetNarration
// runs in the body because it needs holder_ already set.
ButtonGroup::ButtonGroup(std::optional<std::string_view> narration_name, int16_t narration_kind,
                         ActorProxy* interrupt, EventTarget* owner, ContextHolder* holder)
    : ContextChild(holder), EventTarget(owner), holder_(holder), interrupt_(interrupt) {
    SetNarration(narration_name, narration_kind);
}

ButtonGroup::~ButtonGroup() {
    // Neither an interrupt button still armed nor a lent narration may keep
    // the group as its owner.
    interrupt_loan_.End(InterruptParts(interrupt_), this);
    DropNarration();
}

// Narration made in a holder is left to that holder, and only the group's reference is cleared.
// Ending with empty parts and the flag down makes a second call harmless.
void ButtonGroup::DropNarration() {
    if (narration_owned_) {
        if (holder_ == nullptr) narration_.Delete();
    } else {
        narration_loan_.End(narration_, this);
    }
    narration_ = MediaParts();
    narration_owned_ = false;
}

void ButtonGroup::SetNarration(std::optional<std::string_view> name, int16_t kind) {
    DropNarration();
    narration_name_ = name.has_value() ? NameRecord::CutName(*name) : std::string();
    if (name.has_value()) narration_ = MediaParts::Make(kind, narration_name_, this, holder_);
    // Stays false when there was no name or the kind gave no media, so nothing is later treated as
    // the group's own.
    narration_owned_ = narration_.IsSet();
}

void ButtonGroup::SetNarrationProxy(ActorLink* proxy, int16_t kind) {
    DropNarration();
    narration_ = MediaParts::Of(proxy, kind);
    // Noted while the proxy still has its former owner; the group takes over only in
    // PlayNarration.
    narration_loan_ = MediaLoan::Of(narration_);
}

const MediaLoan* ButtonGroup::LoanOf(const ActorLink& link) const {
    if (!narration_owned_ && narration_.link == &link) return &narration_loan_;
    if (IsInterruptArmed() && interrupt_ == &link) return &interrupt_loan_;
    return nullptr;
}

void ButtonGroup::SetCompanionClip(ActorProxy* clip) {
    companion_clip_ = clip;
    companion_watch_ = clip != nullptr ? clip->Watch() : std::weak_ptr<const void>();
}

// Does nothing when the owner is not a SceneLayer.
void ButtonGroup::GoToScreen(const std::string& name) {
    if (auto* screen = dynamic_cast<SceneLayer*>(Owner())) screen->SwitchScreen(name, TitleDocument::kFreezeRedraw);
}

int16_t ButtonGroup::AddMember(Button* button) { return members_.Append(button); }

void ButtonGroup::InsertMember(Button* button, int16_t index) { members_.Insert(button, index); }

// The first match wins if a button was added twice; a miss leaves the cursor where it was.
int16_t ButtonGroup::FindMember(const Button* button) {
    for (int16_t i = 0; i < members_.Count(); ++i) {
        if (members_.ItemAt(i) == button) {
            members_.SetCursor(i);
            return i;
        }
    }
    return -1;
}

Button* ButtonGroup::FirstMember() {
    ResetCursor();
    return CurrentMember();
}

Button* ButtonGroup::LastMember() {
    CursorToLast();
    return CurrentMember();
}

Button* ButtonGroup::NextMember() {
    AdvanceCursor();
    return CurrentMember();
}

Button* ButtonGroup::PreviousMember() {
    RetreatCursor();
    return CurrentMember();
}

void ButtonGroup::AdvanceCursor() {
    const int16_t next = static_cast<int16_t>(members_.Cursor() + 1);
    // Wraps at the end: with 3 members, cursor 2 gives 3, which becomes 0.
    members_.SetCursor(next >= members_.Count() ? 0 : next);
}

void ButtonGroup::RetreatCursor() {
    const int16_t previous = static_cast<int16_t>(members_.Cursor() - 1);
    // Wraps at the start: with 3 members, cursor 0 gives -1, which becomes 2.
    members_.SetCursor(previous < 0 ? static_cast<int16_t>(members_.Count() - 1) : previous);
}

// With 4 members and the cursor on 2, the order is 2, 3, 0, 1. A cursor outside the list starts
// the round at 0, and null entries are skipped. The count is read once, so an action must not add
// or remove members.
void ButtonGroup::ForEachMember(const std::function<void(Button&)>& action) {
    const int16_t count = members_.Count();
    if (count == 0) return;
    const int16_t start = members_.Cursor() >= 0 && members_.Cursor() < count ? members_.Cursor() : 0;
    for (int16_t step = 0; step < count; ++step) {
        Button* member = members_.ItemAt(static_cast<int16_t>((start + step) % count));
        if (member != nullptr) action(*member);
    }
}

void ButtonGroup::DisableAll() { ForEachMember([](Button& b) { b.DisableMouse(); }); }
void ButtonGroup::EnableAll() { ForEachMember([](Button& b) { b.EnableMouse(); }); }
void ButtonGroup::AnimateAll(bool on) { ForEachMember([on](Button& b) { b.AnimateRollover(on); }); }
void ButtonGroup::ShowRolloverAll() { ForEachMember([](Button& b) { b.ShowRollover(true); }); }
void ButtonGroup::HideRolloverAll() { ForEachMember([](Button& b) { b.ShowRollover(false); }); }
void ButtonGroup::StopClickMediaAll() { ForEachMember([](Button& b) { b.StopClickMedia(); }); }
// Passing true reaches only members that have rollover media; SetHasClickMediaAll is limited in
// the same way by click media.
void ButtonGroup::SetHasRolloverAll(bool v) { ForEachMember([v](Button& b) { b.SetHasRollover(v); }); }
void ButtonGroup::SetForwardEnterAll(bool v) { ForEachMember([v](Button& b) { b.SetForwardEnter(v); }); }
void ButtonGroup::SetForwardLeaveAll(bool v) { ForEachMember([v](Button& b) { b.SetForwardLeave(v); }); }
void ButtonGroup::SetForwardPressAll(bool v) { ForEachMember([v](Button& b) { b.SetForwardPress(v); }); }
void ButtonGroup::SetPlayOnEnterAll(bool v) { ForEachMember([v](Button& b) { b.SetPlayOnEnter(v); }); }
void ButtonGroup::SetLeaveStopsClickAll(bool v) { ForEachMember([v](Button& b) { b.SetLeaveStopsClick(v); }); }
void ButtonGroup::SetHasClickMediaAll(bool v) { ForEachMember([v](Button& b) { b.SetHasClickMedia(v); }); }
void ButtonGroup::SetStateAll(int32_t state) { ForEachMember([state](Button& b) { b.SetState(state); }); }
void ButtonGroup::ClearClickPlayingAll() {
    ForEachMember([](Button& b) {
        if (b.State() == Button::kClickPlaying) b.SetState(Button::kIdle);
    });
}

bool ButtonGroup::SetActivation(int32_t mode) {
    struct Flags {
        bool play_on_enter, forward_press, forward_enter, leave_stops_click;
    };
    static constexpr Flags kModes[] = {
        {false, true, false, false}, {true, true, true, false}, {true, true, true, true}};
    // Checked before the table is indexed, so a refused mode also leaves activation_ as it was.
    if (mode < 0 || mode > 2) return false;
    activation_ = mode;
    const Flags flags = kModes[mode];
    // Only the present members get the flags; one added later keeps its own until the next call.
    ForEachMember([flags](Button& b) {
        b.SetPlayOnEnter(flags.play_on_enter);
        b.SetForwardPress(flags.forward_press);
        b.SetForwardEnter(flags.forward_enter);
        b.SetLeaveStopsClick(flags.leave_stops_click);
    });
    return true;
}

void ButtonGroup::Reset() {
    StopNarration();
    StopClickMediaAll();
    HideRolloverAll();
    // Needed even after StopNarration, which returns early and leaves the state alone when there
    // is no narration.
    state_ = kIdle;
}

void ButtonGroup::Start() {
    SetStateAll(Button::kPreview);
    // Set before the narration, since PlayNarration moves the state on to narrating; with no
    // narration to play, the group stays in preview.
    state_ = kPreview;
    SetActivation(0);
    ForEachMember([](Button& b) {
        // Leaves this member only; the loop goes on with the next.
        if (!b.HasClickMedia()) return;
        b.ShowRollover(true);
        b.AnimateRollover(true);
    });
    if (!narrate_once_ || !narrated_) {
        narrated_ = true;
        PlayNarration();
    }
}

// With no narration it still answers true, but neither changes the state nor arms the interrupt.
bool ButtonGroup::PlayNarration() {
    if (!narration_.IsSet()) return true;
    state_ = kNarrating;
    ArmInterrupt();
    // Media the group made already has it as owner; lent media must be taken over here so that its
    // events reach HandleEvent.
    if (!narration_owned_) narration_.SetOwner(this);
    if (narration_.IsSprite()) narration_.Rewind();
    narration_.Show();
    narration_.Play();
    return true;
}

// A lent narration is not given back here, so it can be played again; its loan ends in
// DropNarration.
void ButtonGroup::StopNarration() {
    if (!narration_.IsSet()) return;
    state_ = kIdle;
    DisarmInterrupt();
    narration_.Stop();
    narration_.Hide();
}

void ButtonGroup::HideNarration() {
    state_ = kIdle;
    narration_.StopOrHide();
}

void ButtonGroup::ShowNarration() { narration_.PlayOrShow(); }

void ButtonGroup::ArmInterrupt() {
    if (interrupt_ == nullptr) return;
    if (!IsInterruptArmed()) {
        const MediaParts parts = InterruptParts(interrupt_);
        // Must come before SetOwner, or the loan would note the group itself as the owner to
        // restore.
        interrupt_loan_ = MediaLoan::Of(parts);
        parts.SetOwner(this);
    }
    // Outside the check, so arming again also turns the mouse back on for a button disabled
    // meanwhile.
    interrupt_->EnableMouse();
}

void ButtonGroup::DisarmInterrupt() {
    if (interrupt_ == nullptr) return;
    interrupt_loan_.End(InterruptParts(interrupt_), this);
    interrupt_->DisableMouse();
}

bool ButtonGroup::IsInterruptTakingMouse() const { return interrupt_ != nullptr && interrupt_->IsMouseEnabled(); }

bool ButtonGroup::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    if (event == TitleEvent::kMediaStarted && narration_.IsSource(source) && listener_ != nullptr) {
        listener_->OnMediaStarted();
        return true;
    }
    if (IsMediaEnd(event) && narration_.IsSource(source)) {
        // Told first, while the narration is still set and the group has not yet left its state.
        if (listener_ != nullptr) listener_->OnMediaEnded(event);
        StopNarration();
        // StopNarration has just set idle; a narration that ends by itself returns to preview, so
        // the next press ends the preview.
        state_ = kPreview;
        // Still needed if the listener took the narration away, because StopNarration then returns
        // before disarming.
        DisarmInterrupt();
        return true;
    }
    if (event == TitleEvent::kMouseDown) {
        // The source is not checked: in preview, whichever press arrives here ends it.
        if (state_ == kPreview) {
            StopClickMediaAll();
            HideRolloverAll();
            AnimateAll(false);
            SetStateAll(Button::kIdle);
            // The preview is over for the group too, so that a later click
            // on the interrupt button resets it.
            state_ = kIdle;
            return true;
        }
        if (interrupt_ != nullptr && interrupt_->IsSource(source)) {
            Reset();
            return true;
        }
    }
    // Mode 1 plays on enter but does not stop on leave, so what the previous member was playing is
    // stopped here. The event then goes on to the base class.
    if (event == TitleEvent::kMouseEnter && activation_ == 1) {
        StopClickMediaAll();
        HideRolloverAll();
        SetStateAll(Button::kIdle);
    }
    return EventTarget::HandleEvent(event, source, argument);
}

}  // namespace vardo
