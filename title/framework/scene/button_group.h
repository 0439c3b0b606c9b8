#pragma once
// The buttons of one screen area and their owner: one narration that
// introduces the group, a preview in which every button plays its own click
// media (its spoken name) when touched, an interrupt button that stops what
// is being said, operations on every member, and the screen switch a member
// with a target screen asks for.
//
// The operations on every member visit each once, from the cursor round to
// the member before it, and leave the cursor where it was. The members
// belong to the screen's holder, not to the group.
//
// The group's help step is Start, and its step back Reset. Its companion
// clip is hidden while any member's click media plays, as the members' own
// are (button.h).
//
// Arming the interrupt: the interrupt button's owner is noted (only when it
// is not armed already, so arming twice keeps the real owner) and replaced
// by the group, and it takes the mouse. Disarming gives the owner back (only
// while armed and still its owner) and it stops taking the mouse. An
// interrupt button shared by groups is lent to each in turn, as media are.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "title/framework/scene/media_parts.h"
#include "title/framework/base/context_holder.h"
#include "title/framework/base/event_target.h"
#include "title/framework/base/short_ptr_list.h"

namespace vardo {

class ActorProxy;
class Button;

class ButtonGroup : public ContextChild, public EventTarget, public MediaBorrower {
public:
    enum State : int32_t { kIdle = 0, kPreview = 1, kNarrating = 2 };

    ButtonGroup(std::optional<std::string_view> narration_name, int16_t narration_kind, ActorProxy* interrupt,
                EventTarget* owner, ContextHolder* holder);
    ~ButtonGroup() override;

    static constexpr ProxyKind Kind() { return ProxyKind::kHotspot; }

    void SetNarration(std::optional<std::string_view> name, int16_t kind);
    // Lent, not owned: the group is its owner only while it has it.
    void SetNarrationProxy(ActorLink* proxy, int16_t kind);
    // A lent narration, and the interrupt button while armed.
    const MediaLoan* LoanOf(const ActorLink& link) const override;
    void SetNarrationListener(MediaListener* listener) { listener_ = listener; }
    void SetCompanionClip(ActorProxy* clip);
    // None when there is none, or it has gone.
    ActorProxy* CompanionClip() const { return companion_watch_.expired() ? nullptr : companion_clip_; }

    // The owner screen's SwitchScreen (name, 1801).
    virtual void GoToScreen(const std::string& name);
    const ShortPtrList<Button>& Members() const { return members_; }
    Button* MemberAt(int16_t index) const { return members_.ItemAt(index); }
    // The new index + 1, the cursor on it; 0 when the list is full.
    int16_t AddMember(Button* button);
    // Before the index; at the count it appends; outside 0..count nothing.
    void InsertMember(Button* button, int16_t index);
    // Its index with the cursor on it, or -1.
    int16_t FindMember(const Button* button);
    void ClearMembers() { members_.ClearOwned(); }
    int16_t MemberCount() const { return members_.Count(); }
    Button* CurrentMember() const { return members_.Current(); }
    Button* FirstMember();
    Button* LastMember();
    Button* NextMember();
    Button* PreviousMember();
    void ResetCursor() { members_.SetCursor(0); }
    void CursorToLast() { members_.SetCursor(static_cast<int16_t>(members_.Count() - 1)); }
    void AdvanceCursor();
    void RetreatCursor();

    void DisableAll();
    void EnableAll();
    void AnimateAll(bool on);
    void ShowRolloverAll();
    void HideRolloverAll();
    void StopClickMediaAll();
    void SetHasRolloverAll(bool value);
    void SetForwardEnterAll(bool value);
    void SetForwardLeaveAll(bool value);
    void SetForwardPressAll(bool value);
    void SetPlayOnEnterAll(bool value);
    void SetLeaveStopsClickAll(bool value);
    void SetHasClickMediaAll(bool value);
    void SetStateAll(int32_t state);
    // Members whose click media plays (state 2) go back to idle; the others
    // keep their state.
    void ClearClickPlayingAll();
    // Modes 0, 1 and 2 set play-on-enter, forward-press, forward-enter and
    // leave-stops-click on every member (0: 0 1 0 0; 1: 1 1 1 0; 2:
    // 1 1 1 1); another mode changes nothing and answers false.
    bool SetActivation(int32_t mode);

    void Reset();
    // Every member in preview, their rollovers shown and animated where
    // they have click media; the narration (once, with narrate-once).
    void Start();
    bool PlayNarration();
    void StopNarration();
    void HideNarration();
    void ShowNarration();

    void ArmInterrupt();
    void DisarmInterrupt();
    bool IsInterruptArmed() const { return !interrupt_loan_.alive.expired(); }
    // Whether the interrupt button takes the mouse now.
    bool IsInterruptTakingMouse() const;

    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;

    int32_t GroupState() const { return state_; }
    int32_t Activation() const { return activation_; }
    void SetNarrateOnce(bool value) { narrate_once_ = value; }
    void SetForwardEnter(bool value) { forward_enter_ = value; }
    void SetForwardLeave(bool value) { forward_leave_ = value; }
    const MediaParts& Narration() const { return narration_; }
    // Two options a screen may switch on; they change nothing in the group.
    void SetFirstOption(bool value) { first_option_ = value; }
    void SetSecondOption(bool value) { second_option_ = value; }
    bool FirstOption() const { return first_option_; }
    bool SecondOption() const { return second_option_; }

private:
    void ForEachMember(const std::function<void(Button&)>& action);
    // The old narration goes: deleted when the group made it without a
    // holder, given back when it was lent.
    void DropNarration();

    ShortPtrList<Button> members_;
    bool narration_owned_ = false;
    int32_t state_ = kIdle;
    int32_t activation_ = 0;
    ContextHolder* holder_;
    MediaLoan interrupt_loan_;
    MediaListener* listener_ = nullptr;
    std::string narration_name_;
    MediaParts narration_;
    MediaLoan narration_loan_;
    ActorProxy* interrupt_;
    ActorProxy* companion_clip_ = nullptr;
    std::weak_ptr<const void> companion_watch_;
    bool narrate_once_ = true;
    bool narrated_ = false;
    bool forward_enter_ = false;
    bool forward_leave_ = false;
    bool first_option_ = false;
    bool second_option_ = false;
};

}  // namespace vardo
