// Button groups: the narration and the preview, the interrupt button, the
// member list and its cursor, the activation modes, what the members' and
// the group's flags do step by step, and a lent narration.
#include "title/framework/scene/button_group.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/events/events.h"
#include "tests/support/title_test_host.h"
#include "title/framework/scene/button.h"
#include "title/framework/scene/scene_layer.h"
#include "title/framework/base/title_document.h"
#include "title/framework/proxies/media_proxies.h"
#include "title/framework/proxies/visual_proxies.h"

namespace vardo {
namespace {

using test_support::HostActor;
using test_support::Lines;
using test_support::RecordingTarget;
using test_support::TitleTestHost;

constexpr uint16_t kScreen = 30;
constexpr int kMembers = 3;
// The clock kind handed to MediaClock to report that a sound or clip has run to its end.
enum MediaClockKind { kClockEnded = 3 };

constexpr int16_t kImage = static_cast<int16_t>(ProxyKind::kImage);
constexpr int16_t kSound = static_cast<int16_t>(ProxyKind::kSound);
constexpr int16_t kSprite = static_cast<int16_t>(ProxyKind::kSpriteMovie);
constexpr int16_t kMovie = static_cast<int16_t>(ProxyKind::kStreamMovie);

// A group with three members, where member n is made of hsp_n, img_n and snd_n, and an interrupt
// button. Group, members and interrupt button are made with new and given the screen's holder, so
// they are not deleted here; tests that pass no holder delete their objects themselves.
class ButtonGroupTest : public ::testing::Test {
protected:
    ButtonGroupTest() {
        for (int i = 1; i <= kMembers; ++i) {
            const std::string n = std::to_string(i);
            // The group is the member's owner, so what the member passes on reaches the group.
            members_.push_back(new Button("hsp_" + n, "img_" + n, "snd_" + n,
                                          ButtonSpec{&group_, &screen_.ScreenHolder(), kSound, kImage},
                                          std::unique_ptr<MemberCallback>(), nullptr, std::nullopt));
            group_.AddMember(members_.back());
        }
        // Drops whatever the construction sent, so that each test starts with an empty log.
        host_.ClearLog();
    }

    // Static and called from the initialiser of world_, so that the actors exist before the later
    // members, which bind to them by name, are constructed.
    static TitleTestHost& WithActors(TitleTestHost& host) {
        host.DeclareScreen(kScreen, "scr_8x21");
        for (const char* name : {"hsp_1", "hsp_2", "hsp_3", "img_1", "img_2", "img_3", "snd_1", "snd_2", "snd_3",
                                 "snd_narr", "spr_narr", "mov_narr", "hsp_stop", "img_mine", "img_ours"}) {
            host.AddActor(name, kScreen);
            // Method 371 asks whether a hotspot takes the mouse; with true, hotspots and interrupt
            // button take part from the start.
            host.Answer(name, 371, ScriptValue::OfBool(true));
        }
        return host;
    }

    // The name has to be one that WithActors added, as the result is dereferenced unchecked.
    HostActor& Actor(const char* name) { return *host_.FindActor(name); }
    // The log without the questions whether a hotspot takes the mouse.
    Lines Sent() {
        Lines sent;
        for (std::string& line : host_.TakeLog()) {
            if (!line.ends_with(": 371()")) sent.push_back(std::move(line));
        }
        return sent;
    }
    // In the order the members were added: 0 is idle, 1 is previewing, 2 is playing the click
    // media.
    std::vector<int32_t> MemberStates() const {
        std::vector<int32_t> states;
        for (const Button* member : members_) states.push_back(member->State());
        return states;
    }
    static int Count(const Lines& lines, const std::string& line) {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    static size_t IndexOf(const Lines& lines, const std::string& line) {
        // A line that isn't there gives lines.size(), so a check against the last index also
        // demands that the line was sent.
        return static_cast<size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
    }

    TitleTestHost host_;
    // Kept only for its initialiser. It has to stay between host_ and the members that follow,
    // which look their actors up as they are constructed.
    TitleTestHost& world_ = WithActors(host_);
    TitleDocument document_;
    SceneLayer screen_{"scr_8x21", document_};
    RecordingTarget interrupt_owner_{host_, "interrupt owner"};
    HotspotProxy* interrupt_ = new HotspotProxy("hsp_stop", &interrupt_owner_, &screen_.ScreenHolder());
    // Needs interrupt_ and screen_, so it comes after both.
    ButtonGroup& group_ = *new ButtonGroup("snd_narr", kSound, interrupt_, &screen_, &screen_.ScreenHolder());
    std::vector<Button*> members_;
};

TEST_F(ButtonGroupTest, StartTwiceWithNarrateOnceNarratesOnceAndPreviewsBothTimes) {
    group_.Start();
    Lines sent = Sent();
    EXPECT_EQ(Count(sent, "snd_narr: 206()"), 1);
    EXPECT_EQ(Count(sent, "img_2: 202()"), 1) << "a member with click media shows its rollover";
    EXPECT_EQ(MemberStates(), (std::vector<int32_t>{1, 1, 1}));
    // The members are previewing as well, but while the narration runs the group reports that.
    EXPECT_EQ(group_.GroupState(), ButtonGroup::kNarrating);

    host_.MediaClock(Actor("snd_narr"), 2.0, kClockEnded);
    // The members are still in their preview state, so the end of the narration leaves the group
    // in preview and not idle.
    EXPECT_EQ(group_.GroupState(), ButtonGroup::kPreview) << "the preview goes on after the narration";
    // The group lends itself to the interrupt button as owner during the narration; its own owner
    // has to be back once the narration is over.
    EXPECT_EQ(static_cast<ActorLink*>(interrupt_)->Owner(), &interrupt_owner_);
    host_.Mouse(kMouseDown, &Actor("hsp_1"));  // ends the preview
    // The press first ends the preview of all three and then starts the first member's click
    // media.
    EXPECT_EQ(MemberStates(), (std::vector<int32_t>{2, 0, 0}));

    Sent();
    // The narration was already heard, so this start goes straight to the preview, and the member
    // still marked as playing goes back to previewing with the others.
    group_.Start();
    EXPECT_EQ(Count(Sent(), "snd_narr: 206()"), 0);
    EXPECT_EQ(MemberStates(), (std::vector<int32_t>{1, 1, 1}));
    EXPECT_EQ(group_.GroupState(), ButtonGroup::kPreview);
}

TEST_F(ButtonGroupTest, APressDuringThePreviewEndsItBeforeTheMemberPlaysItsClickMedia) {
    // Without a narration Start leads to the preview alone. The test needs that, because a press
    // during a narration leaves the other members previewing.
    group_.SetNarration(std::nullopt, kSound);
    group_.Start();
    Sent();
    host_.Mouse(kMouseDown, &Actor("hsp_2"));
    const Lines sent = Sent();
    // The group stops every member's sound, the pressed one's included, so its play call must come
    // last or it would be cut off at once.
    EXPECT_EQ(sent.back(), "snd_2: 206()") << "the member's own click media, last";
    for (const char* stopped : {"snd_1: 207()", "snd_2: 207()", "snd_3: 207()", "img_1: 203()", "img_3: 203()"}) {
        EXPECT_LT(IndexOf(sent, stopped), sent.size() - 1) << stopped << " first, by the group";
    }
    EXPECT_EQ(MemberStates(), (std::vector<int32_t>{0, 2, 0}));
    // Counts as idle although the second member is playing: click media is the member's state, not
    // the group's.
    EXPECT_EQ(group_.GroupState(), ButtonGroup::kIdle);
}

TEST_F(ButtonGroupTest, AClickOnTheInterruptButtonStopsTheNarrationAndTheClickMedia) {
    group_.Start();
    host_.Mouse(kMouseDown, &Actor("hsp_1"));  // plays its click media during the narration
    // During the narration a press changes only the pressed member; the others go on previewing.
    ASSERT_EQ(MemberStates(), (std::vector<int32_t>{2, 1, 1}));
    // As its owner, the group receives the press on the interrupt button below.
    EXPECT_EQ(static_cast<ActorLink*>(interrupt_)->Owner(), &group_) << "armed";
    Sent();
    host_.Mouse(kMouseDown, &Actor("hsp_stop"));
    const Lines sent = Sent();
    EXPECT_EQ(Count(sent, "snd_narr: 207()"), 1);
    EXPECT_EQ(Count(sent, "snd_1: 207()"), 1);
    // That makes four lines: one from stopping the narration and one from each of the three
    // members' stops.
    EXPECT_EQ(Count(sent, "hsp_stop: 211()"), 1 + kMembers) << "disarmed by the narration and by every member";
    EXPECT_EQ(group_.GroupState(), ButtonGroup::kIdle);
    EXPECT_EQ(MemberStates(), (std::vector<int32_t>{0, 0, 0})) << "stopping the click media ends the preview";
    EXPECT_EQ(static_cast<ActorLink*>(interrupt_)->Owner(), &interrupt_owner_);
}

// The picture a spoken name stands in for: a member's own companion clip
// and the group's go while the member's click media plays and come back at
// its end or stop, only for the member that hid them.
TEST_F(ButtonGroupTest, TheCompanionClipsHideWhileAMembersClickMediaPlays) {
    auto* mine = new ImageProxy("img_mine", &screen_, &screen_.ScreenHolder());
    auto* ours = new ImageProxy("img_ours", &screen_, &screen_.ScreenHolder());
    members_[0]->SetCompanionClip(mine);
    group_.SetCompanionClip(ours);
    Sent();
    // Stopping is harmless for a member that isn't playing, and the group's clip must not be shown
    // by it.
    members_[1]->StopClickMedia();
    EXPECT_EQ(Count(Sent(), "img_ours: 202()"), 0) << "a member that hid nothing shows nothing";

    members_[0]->PlayClickMedia();
    Lines sent = Sent();
    // The picture has to be gone before the sound starts.
    EXPECT_LT(IndexOf(sent, "img_mine: 203()"), IndexOf(sent, "snd_1: 206()"));
    EXPECT_LT(IndexOf(sent, "img_ours: 203()"), IndexOf(sent, "snd_1: 206()"));
    // Its end shows them again even when the member no longer takes the
    // mouse.
    host_.Answer("hsp_1", 371, ScriptValue::OfBool(false));
    host_.MediaClock(Actor("snd_1"), 1.0, kClockEnded);
    sent = Sent();
    EXPECT_EQ(Count(sent, "img_mine: 202()"), 1);
    EXPECT_EQ(Count(sent, "img_ours: 202()"), 1);
    host_.Answer("hsp_1", 371, ScriptValue::OfBool(true));

    // The group's clip is shared by the members, while img_mine belongs to the first one alone.
    members_[1]->PlayClickMedia();
    EXPECT_EQ(Count(Sent(), "img_mine: 203()"), 0) << "the second member has only the group's";
    group_.Reset();
    sent = Sent();
    // Reset stops all three members, yet the clip is shown once, because only the second had
    // hidden it.
    EXPECT_EQ(Count(sent, "img_ours: 202()"), 1) << "a stop shows it again, once";
    EXPECT_EQ(Count(sent, "img_mine: 202()"), 0);

    // A companion that has gone is left alone.
    delete mine;
    members_[0]->PlayClickMedia();
    members_[0]->StopClickMedia();
    EXPECT_EQ(Count(Sent(), "img_ours: 202()"), 1);
}

// Clearing the click-media-playing state leaves a preview as it is, and the
// listener hears how a click media ended.
TEST_F(ButtonGroupTest, ClearingTheClickPlayingStateAndTheEndsTheListenerHears) {
    // Collects just the ends, in order, since the test is about telling a finished sound from a
    // stopped one.
    struct EndLog final : MediaListener {
        void OnMediaStarted() override {}
        void OnMediaEnded(TitleEvent end) override { ends.push_back(end); }
        std::vector<TitleEvent> ends;
    } listener;
    members_[0]->SetClickMediaListener(&listener);
    // Set by hand, which gives one previewing member without starting the whole group's preview.
    members_[1]->SetState(Button::kPreview);
    members_[0]->PlayClickMedia();
    members_[2]->PlayClickMedia();
    // Playing a member's click media directly doesn't stop another's, so two can be in state 2 at
    // once.
    ASSERT_EQ(MemberStates(), (std::vector<int32_t>{2, 1, 2}));
    group_.ClearClickPlayingAll();
    // Only the 2s turn to 0. The second member's 1 stays.
    EXPECT_EQ(MemberStates(), (std::vector<int32_t>{0, 1, 0}));

    members_[0]->PlayClickMedia();
    host_.MediaClock(Actor("snd_1"), 1.0, kClockEnded);
    members_[0]->PlayClickMedia();
    // Here the actor itself reports that it was stopped, in contrast to the clock running out
    // above.
    host_.SendActorEvent(Actor("snd_1"), kSoundStopped);
    // Two entries and no more: clearing the playing state earlier, while this member was playing,
    // told the listener nothing.
    EXPECT_EQ(listener.ends, (std::vector<TitleEvent>{TitleEvent::kMediaEnded, TitleEvent::kMediaStopped}));
}

TEST_F(ButtonGroupTest, ArmingTwiceThenDisarmingGivesTheInterruptButtonItsOwnerBack) {
    group_.PlayNarration();
    // The second arming finds the group already in place as owner. It must not take the group for
    // the button's real owner, or disarming would give the button back to the group.
    members_[0]->PlayClickMedia();
    EXPECT_EQ(Count(Sent(), "hsp_stop: 210()"), 2) << "each arming enables it";
    group_.StopNarration();
    // Armings are not counted: the first disarm returns the button, although the click media that
    // armed it again is still playing.
    EXPECT_EQ(static_cast<ActorLink*>(interrupt_)->Owner(), &interrupt_owner_);
    members_[0]->StopClickMedia();
    EXPECT_EQ(static_cast<ActorLink*>(interrupt_)->Owner(), &interrupt_owner_) << "disarming twice keeps it";
}

TEST_F(ButtonGroupTest, ALentNarrationGetsItsOwnerBackWhenTheGroupGoes) {
    // Sound and sprite narrations are different proxy classes, and the lending has to work for
    // both.
    for (const int16_t kind : {kSound, kSprite}) {
        SCOPED_TRACE(kind);
        RecordingTarget narration_owner(host_, "narration owner");
        std::unique_ptr<ActorLink> narration;
        if (kind == kSound) {
            narration = std::make_unique<SoundProxy>("snd_narr", &narration_owner, nullptr);
        } else {
            narration = std::make_unique<SpriteProxy>("spr_narr", &narration_owner, nullptr);
        }
        // Gives access to the actor link and the media side of one proxy. Each has an owner of its
        // own, and both have to be restored.
        const MediaParts parts = MediaParts::Of(narration.get(), kind);
        // Made without a holder, so that the test can delete it in the middle of the narration.
        auto* group = new ButtonGroup(std::nullopt, kSound, nullptr, &screen_, nullptr);
        group->SetNarrationProxy(narration.get(), kind);
        group->PlayNarration();
        EXPECT_EQ(parts.Owner(), group) << "lent while it plays";
        delete group;
        EXPECT_EQ(parts.link->Owner(), &narration_owner);
        EXPECT_EQ(parts.media->Owner(), &narration_owner);
        host_.ClearLog();
        // An end that arrives after the group is gone would reach freed memory if the proxy still
        // named it as owner. The 2.0 given here turns up as 2000 in the log.
        host_.MediaClock(*parts.link->BoundActor(), 2.0, kClockEnded);  // AddressSanitizer watches the owner
        EXPECT_EQ(Sent(), Lines{"narration owner <- 3 from " + parts.link->Name() + " (2000)"});
    }

    // Replaced by another narration, the lent one goes back.
    RecordingTarget narration_owner(host_, "narration owner");
    SoundProxy lent("snd_narr", &narration_owner, nullptr);
    group_.SetNarrationProxy(&lent, kSound);
    group_.PlayNarration();
    // The lent proxy is replaced while it plays, so the group has to give it back before taking
    // one by name.
    group_.SetNarration("snd_narr", kSound);
    EXPECT_EQ(static_cast<ActorLink&>(lent).Owner(), &narration_owner);
}

// Lent to one borrower while another has it: an interrupt button two
// groups share, a narration also a button's click media. The borrower
// that has it first goes first.
TEST_F(ButtonGroupTest, WhatOneBorrowerHasAndAnotherIsLentGoesBackToItsOwner) {
    auto* later = new ButtonGroup(std::nullopt, kSound, interrupt_, &screen_, nullptr);
    auto* sharing = new ButtonGroup("snd_1", kSound, interrupt_, &screen_, nullptr);
    sharing->PlayNarration();
    // At this moment the button's owner is `sharing`, not its real owner. If `later` simply put
    // back what it found, it would restore a pointer to a group that is deleted by then.
    later->ArmInterrupt();
    delete sharing;
    delete later;
    EXPECT_EQ(static_cast<ActorLink*>(interrupt_)->Owner(), &interrupt_owner_);
    host_.ClearLog();
    // The press shows that the event arrives at the real owner, beyond the pointer comparison
    // above.
    host_.Mouse(kMouseDown, &Actor("hsp_stop"));  // AddressSanitizer watches the owner
    EXPECT_EQ(Sent(), Lines{"interrupt owner <- 21 from hsp_stop (1)"});

    RecordingTarget narration_owner(host_, "narration owner");
    SoundProxy lent("snd_narr", &narration_owner, nullptr);
    auto* group = new ButtonGroup(std::nullopt, kSound, nullptr, &screen_, nullptr);
    auto* button = new Button("hsp_1", std::nullopt, std::nullopt, ButtonSpec{&screen_, nullptr, kSound, kImage},
                              std::unique_ptr<MemberCallback>(), nullptr, std::nullopt);
    group->SetNarrationProxy(&lent, kSound);
    group->PlayNarration();
    // The same proxy now serves as click media while the group still has it as its narration, so
    // the button too finds a borrower in the owner's place.
    button->SetClickMediaProxy(&lent, kSound);
    button->PlayClickMedia();
    // The first borrower goes first, which leaves the second to return the proxy to an owner that
    // isn't the one it found.
    delete group;
    delete button;
    EXPECT_EQ(static_cast<ActorLink&>(lent).Owner(), &narration_owner);
    host_.ClearLog();
    host_.MediaClock(Actor("snd_narr"), 2.0, kClockEnded);  // AddressSanitizer watches the owner
    EXPECT_EQ(Sent(), Lines{"narration owner <- 3 from snd_narr (2000)"});
}

TEST_F(ButtonGroupTest, InsertMemberOnlyWithinTheListAndTheCursorWraps) {
    // A member already in the list is used here; the count of 4 below shows that duplicates are
    // accepted.
    Button* extra = members_[0];
    group_.InsertMember(extra, -1);
    // With three members the valid positions are 0 to 3, so -1 and 4 are both refused.
    group_.InsertMember(extra, kMembers + 1);
    EXPECT_EQ(group_.MemberCount(), kMembers) << "outside the list nothing changes";
    group_.InsertMember(extra, kMembers);
    ASSERT_EQ(group_.MemberCount(), kMembers + 1);
    EXPECT_EQ(group_.MemberAt(kMembers), extra) << "at the count it appends";
    // Empties the list without deleting the buttons, which are added again right away. This also
    // gets rid of the duplicate.
    group_.ClearMembers();
    for (Button* member : members_) group_.AddMember(member);

    EXPECT_EQ(group_.LastMember(), members_[2]);
    // The cursor is on the last member because LastMember moved it there; the step back below then
    // starts from the first.
    EXPECT_EQ(group_.NextMember(), members_[0]) << "after the last, the first";
    EXPECT_EQ(group_.PreviousMember(), members_[2]) << "before the first, the last";
    EXPECT_EQ(group_.FindMember(members_[1]), 1);
    // A successful find moves the cursor to the member found.
    EXPECT_EQ(group_.CurrentMember(), members_[1]);
    EXPECT_EQ(group_.MemberAt(kMembers), nullptr);
}

TEST_F(ButtonGroupTest, SetActivationSetsTheMembersFlagsOfItsMode) {
    // One mode, whether it should be accepted, and the four flags each member should then have.
    struct Case {
        int32_t mode;
        bool answer;
        bool play_on_enter, forward_press, forward_enter, leave_stops_click;
    };
    // Each case starts from the flags the one before it left, with
    // forward-press cleared.
    const Case cases[] = {
        {2, true, true, true, true, true},    {0, true, false, true, false, false}, {1, true, true, true, true, false},
        {3, false, true, false, true, false}, {-1, false, true, false, true, false},
    };
    // Puts the cursor in the middle, so that a walk over the members that failed to restore it
    // would be noticed.
    group_.FindMember(members_[1]);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Every accepted mode turns forward-press on, so clearing it first shows whether the mode
        // was applied.
        group_.SetForwardPressAll(false);
        EXPECT_EQ(group_.SetActivation(c.mode), c.answer);
        for (const Button* member : members_) {
            EXPECT_EQ(member->PlaysOnEnter(), c.play_on_enter);
            EXPECT_EQ(member->ForwardsPress(), c.forward_press);
            EXPECT_EQ(member->ForwardsEnter(), c.forward_enter);
            EXPECT_EQ(member->LeaveStopsClick(), c.leave_stops_click);
        }
        EXPECT_EQ(group_.CurrentMember(), members_[1]) << "the cursor stays";
    }
    // The last accepted mode; the refused 3 and -1 didn't replace it.
    EXPECT_EQ(group_.Activation(), 1);
}

// One group of three members (image rollovers img_1..3, click sounds
// snd_1..3), owned by "screen", its interrupt button hsp_stop; the cursor
// on the last member added.
TEST_F(ButtonGroupTest, MembersAndTheGroupDoWhatTheirFlagsSay) {
    enum class Do { kEnter, kLeave, kDisable, kEnable, kEnableAll, kNarrate, kCursor };
    struct Step {
        Do what;
        // Stays 0 for the steps that concern the group and not a single member.
        int member = 0;  // 1-based
    };
    using Configure = std::function<void(ButtonGroup&, const std::vector<Button*>&)>;
    struct Case {
        const char* name;
        // What hsp_stop answers when asked whether it takes the mouse. For the leave cases this
        // alone makes the interrupt button count as armed; no narration is started.
        bool interrupt_takes_mouse;
        Configure configure;
        std::vector<Step> steps;
        // The whole expected log, including the lines starting with ">" that the test writes
        // before each step to mark where it begins.
        Lines sent;
    };
    const Configure nothing = [](ButtonGroup&, const std::vector<Button*>&) {};
    using enum Do;
    // Walks over the members start at the cursor and wrap. Adding members leaves it on the third,
    // so in mode 1 the order is 3, 1, 2, with all sounds stopped before any rollover is hidden.
    // With the cursor on the second member, EnableAll goes 2, 3, 1 and ends where it started.
    const Case cases[] = {
        {"a leave while the interrupt is armed keeps the rollover and forwards nothing", true,
         [](ButtonGroup&, const std::vector<Button*>& m) { m[0]->SetForwardLeave(true); },
         {{kEnter, 1}, {kLeave, 1}},
         {">enter 1", "img_1: 202()", ">leave 1"}},
        {"a leave while it is not armed hides the rollover and forwards the leave", false,
         [](ButtonGroup&, const std::vector<Button*>& m) { m[0]->SetForwardLeave(true); },
         {{kEnter, 1}, {kLeave, 1}},
         {">enter 1", "img_1: 202()", ">leave 1", "img_1: 203()", "screen <- 24 from hsp_1 (0)"}},
        {"leave-stops-click stops the click media on a leave", false,
         [](ButtonGroup&, const std::vector<Button*>& m) { m[0]->SetLeaveStopsClick(true); },
         {{kEnter, 1}, {kLeave, 1}},
         {">enter 1", "img_1: 202()", ">leave 1", "img_1: 203()", "hsp_stop: 211()", "snd_1: 207()"}},
        {"play-on-enter plays the click media on the enter without arming the interrupt", false,
         [](ButtonGroup&, const std::vector<Button*>& m) { m[0]->SetPlayOnEnter(true); },
         {{kEnter, 1}},
         {">enter 1", "img_1: 202()", "snd_1: 206()"}},
        {"DisableMouse disarms, stops the click media and hides the rollover", false, nothing,
         {{kDisable, 1}},
         {">disable 1", "hsp_stop: 211()", "snd_1: 207()", "img_1: 203()", "hsp_1: 211()"}},
        {"EnableMouse shows the rollover only with keep-rollover", false,
         [](ButtonGroup&, const std::vector<Button*>& m) { m[0]->SetKeepRollover(true); },
         {{kEnable, 1}, {kEnable, 2}},
         {">enable 1", "hsp_1: 210()", "img_1: 202()", ">enable 2", "hsp_2: 210()"}},
        {"in activation mode 1 an enter first ends every member's click media and rollover, from the cursor", false,
         [](ButtonGroup& g, const std::vector<Button*>&) { g.SetActivation(1); },
         {{kEnter, 2}},
         {">enter 2", "snd_3: 207()", "snd_1: 207()", "snd_2: 207()", "img_3: 203()", "img_1: 203()", "img_2: 203()",
          "screen <- 23 from hsp_2 (0)", "img_2: 202()", "snd_2: 206()"}},
        {"in activation mode 2 an enter only goes on to the owner", false,
         [](ButtonGroup& g, const std::vector<Button*>&) { g.SetActivation(2); },
         {{kEnter, 2}},
         {">enter 2", "screen <- 23 from hsp_2 (0)", "img_2: 202()", "snd_2: 206()"}},
        {"a sprite narration is rewound, shown and played", false,
         [](ButtonGroup& g, const std::vector<Button*>&) { g.SetNarration("spr_narr", kSprite); },
         {{kNarrate}},
         {">narrate", "hsp_stop: 210()", "spr_narr: 219()", "spr_narr: 202()", "spr_narr: 206()"}},
        {"a movie narration is shown and played", false,
         [](ButtonGroup& g, const std::vector<Button*>&) { g.SetNarration("mov_narr", kMovie); },
         {{kNarrate}},
         {">narrate", "hsp_stop: 210()", "mov_narr: 202()", "mov_narr: 206()"}},
        {"a walk over the members starts at the cursor and leaves it there", false,
         [](ButtonGroup& g, const std::vector<Button*>& m) { g.FindMember(m[1]); },
         {{kEnableAll}, {kCursor}},
         {">enable all", "hsp_2: 210()", "hsp_3: 210()", "hsp_1: 210()", ">cursor hsp_2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, since the answer would otherwise carry over from the one before.
        host_.Answer("hsp_stop", 371, ScriptValue::OfBool(c.interrupt_takes_mouse));
        // Owner, holder, group and members are new for each case, so flags and cursor don't leak
        // into the next. The holder is declared after the owner and so goes before it.
        RecordingTarget screen(host_, "screen");
        ContextHolder holder("scr_8x21");
        auto* interrupt = new HotspotProxy("hsp_stop", &interrupt_owner_, &holder);
        auto* group = new ButtonGroup(std::nullopt, kSound, interrupt, &screen, &holder);
        std::vector<Button*> members;
        for (int i = 1; i <= kMembers; ++i) {
            const std::string n = std::to_string(i);
            members.push_back(new Button("hsp_" + n, "img_" + n, "snd_" + n, ButtonSpec{group, &holder, kSound, kImage},
                                         std::unique_ptr<MemberCallback>(), nullptr, std::nullopt));
            group->AddMember(members.back());
        }
        // Runs before the log is cleared, so that whatever setting the flags sends stays out of
        // the expected lines.
        c.configure(*group, members);
        host_.ClearLog();
        for (const Step& step : c.steps) {
            // Turns the 1-based number into an index; a step without a member gets null, and its
            // branch doesn't use it.
            Button* member = step.member > 0 ? members[static_cast<size_t>(step.member - 1)] : nullptr;
            const std::string n = std::to_string(step.member);
            switch (step.what) {
                case kEnter:
                    host_.Note(">enter " + n);
                    // Enter and leave come in as mouse events on the hotspot, the way a title
                    // receives them, while the other steps call the member or the group directly.
                    host_.Mouse(kMouseEnteredActor, &Actor(("hsp_" + n).c_str()));
                    break;
                case kLeave:
                    host_.Note(">leave " + n);
                    host_.Mouse(kMouseLeftActor, &Actor(("hsp_" + n).c_str()));
                    break;
                case kDisable:
                    host_.Note(">disable " + n);
                    member->DisableMouse();
                    break;
                case kEnable:
                    host_.Note(">enable " + n);
                    member->EnableMouse();
                    break;
                case kEnableAll:
                    host_.Note(">enable all");
                    group->EnableAll();
                    break;
                case kNarrate:
                    host_.Note(">narrate");
                    group->PlayNarration();
                    break;
                // Writes the cursor's place into the log, so that it can be compared like any
                // other line.
                case kCursor: host_.Note(">cursor " + group->CurrentMember()->Record().name); break;
            }
        }
        EXPECT_EQ(Sent(), c.sent);
    }
    host_.Answer("hsp_stop", 371, ScriptValue::OfBool(true));
}

}  // namespace
}  // namespace vardo
