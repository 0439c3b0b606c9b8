/*
 * Runs the change from one screen to the next, and routes events between the engine, the input
 * covers and the current screen. When a context is entered its screen is built, and the
 * after-display timer's tick then turns the keyboard cover off; when the context is left the cover
 * goes back on and the screen is deleted. An animated change runs as three one-shot timer steps,
 * switch, uncover and fade-in, which share transition_mode_ and next_name_. After Quit the proxies
 * are gone while a screen may still exist, so the pointers are tested before use.
 */
#include "title/framework/screens/root_document.h"

#include <cassert>
#include <cstdio>

#include "title/framework/proxies/cycle_timer.h"
#include "title/framework/proxies/media_proxies.h"
#include "title/framework/screens/screen_base.h"
#include "title/framework/screens/stand_in_screen.h"
#include "title/framework/base/title_hooks.h"
#include "title/framework/proxies/visual_proxies.h"
#include "title/framework/proxies/volume_control.h"

namespace vardo {
namespace {

// Not owned: it points into the document that was constructed last. A document clears it only
// while it still points at its own control, so the end of an older document can't take the volume
// from a newer one.
VolumeControl* the_volume = nullptr;

// One moment at the start: a step runs on the clock pass after it is started.
constexpr double kAtOnce[] = {0.0};

// The callbacks capture the document's bare pointer. That holds because the document owns the
// timers, so they go no later than it does.
std::unique_ptr<CycleTimer> StepTimer(RootDocument* document, CycleTimer::Callback step) {
    return std::make_unique<CycleTimer>(kAtOnce, document, nullptr, std::move(step));
}

// Flushed at once, so the line shows even when the output is buffered and the title stops soon
// after.
void SayNoScreen(const std::string& name, const char* why) {
    std::printf("screen %s: %s\n", name.c_str(), why);
    std::fflush(stdout);
}

}  // namespace

// Every proxy gets this document as its event target, which is why their events arrive in
// HandleEvent. No screen exists yet; the first one comes with the first OnContextLoaded.
RootDocument::RootDocument(const ScreenFactory& factory, RequirementCheckBase* cd_search,
                           std::string program_folder)
    : player_files(cd_search, std::move(program_folder)),
      factory_(factory),
      keyboard_cover_(std::make_unique<HotspotProxy>(kKeyboardCoverName, this, nullptr)),
      interrupt_cover_(std::make_unique<HotspotProxy>(kInterruptCoverName, this, nullptr)),
      screen_cover_(std::make_unique<HotspotProxy>(kScreenCoverName, this, nullptr)),
      key_cover_(std::make_unique<HotspotProxy>(kKeyCoverName, this, nullptr)),
      after_display_timer_(std::make_unique<TimerProxy>(kAfterDisplayTimerName, this, nullptr)),
      switch_timer_(StepTimer(this, [this] { SwitchStep(); })),
      uncover_timer_(StepTimer(this, [this] { UncoverStep(); })),
      fade_in_timer_(StepTimer(this, [this] { FadeInStep(); })),
      root_palette_(std::make_unique<PaletteProxy>(kRootPaletteName, this, nullptr)),
      volume_(std::make_unique<VolumeControl>()) {
    // One tick for each start: the tick means that the screen has been displayed, and OnDisplayed
    // should not be repeated.
    after_display_timer_->SetRepeatCount(1);
    for (ShortPtrList<int16_t>& log : speed_logs) log.SetOwnsItems(true);
    for (ShortPtrList<int32_t>& list : input_lists) list.SetOwnsItems(true);
    // Row i of the name table fills slot i, and RunningTransition relies on that order: mode
    // kBlimp (1) is slot 0, kTrailer (3) is slot 2. A new animation needs its mode and its row in
    // the same place.
    for (size_t i = 0; i < std::size(kTransitionNames); ++i) {
        transitions_[i].sprite = std::make_unique<SpriteProxy>(kTransitionNames[i].sprite, this, nullptr);
        transitions_[i].picture = std::make_unique<ImageProxy>(kTransitionNames[i].picture, this, nullptr);
    }
    the_volume = volume_.get();
    for (ShortPtrList<int32_t>& list : tile_states) list.SetOwnsItems(true);
}

// Members are destroyed in reverse order of declaration, and screen_ is declared before the
// covers. Without the explicit reset the covers would already be gone when the screen's destructor
// turns the keyboard cover on.
RootDocument::~RootDocument() {
    // The screen first: its destructor still reaches the covers.
    screen_.reset();
    if (the_volume == volume_.get()) the_volume = nullptr;
}

VolumeControl* RootDocument::Volume() { return the_volume; }

void RootDocument::ClearPlayerLists() {
    for (ShortPtrList<int32_t>& list : tile_states) list.ClearOwned();
}

// Only sprites are matched, so an event from a transition's picture goes the ordinary way. The
// null test matters after Quit, when the slots are empty.
RootDocument::Transition* RootDocument::TransitionOfSprite(const NameRecord* source) {
    for (Transition& transition : transitions_) {
        if (transition.sprite != nullptr && transition.sprite->IsSource(source)) return &transition;
    }
    return nullptr;
}

bool RootDocument::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    using enum TitleEvent;
    // While the keyboard cover takes the mouse, no click reaches anything.
    if (keyboard_cover_ != nullptr && keyboard_cover_->IsSource(source)) return true;
    if (screen_ == nullptr) return TitleDocument::HandleEvent(event, source, argument);

    // A sprite that reached its end goes back to its first frame and stays up, as the load may
    // outlast it. One that was stopped, interrupted or failed takes its picture away with it.
    // Other events of the sprite fall through.
    if (Transition* transition = TransitionOfSprite(source)) {
        if (event == kMediaEnded) {
            transition->sprite->Rewind();
            return true;
        }
        if (event == kMediaInterrupted || event == kMediaFailed || event == kMediaStopped) {
            transition->sprite->Rewind();
            transition->sprite->Hide();
            transition->picture->Hide();
            return true;
        }
    }

    const auto from = [source](const auto& proxy) {
        return proxy != nullptr && proxy->IsSource(source);
    };
    switch (event) {
        case kMouseDown:
        case kMouseUp:
            if (from(screen_cover_) || from(key_cover_)) return true;
            // The screen's answer is final for a click on the cover: even a false does not go on
            // to the title document, unlike a refused key below.
            if (from(interrupt_cover_)) return screen_->FilterInput(event, source, argument);
            break;
        case kKeyDown:
        case kKeyRepeat:
            // A key event does not come from the cover, so the test is whether the cover takes the
            // mouse, not whether it is the source.
            if (interrupt_cover_ != nullptr && interrupt_cover_->IsMouseEnabled() &&
                screen_->FilterInput(event, source, argument)) {
                return true;
            }
            break;
        case kTimerTick:
            // The new screen is up: input is let through before OnDisplayed, so a screen that
            // wants it blocked again can do so there.
            if (from(after_display_timer_)) {
                keyboard_cover_->DisableMouse();
                screen_->OnDisplayed();
                return true;
            }
            break;
        default: break;
    }
    // Key handling, then the key target.
    return TitleDocument::HandleEvent(event, source, argument);
}

bool RootDocument::OnContextLoaded(const std::string& name) {
    previous_name_ = current_name_;
    current_name_ = name;
    // Never two screens at once: an old one goes before the new one is made.
    screen_.reset();
    if (ScreenFactory::FindName(name) == nullptr) {
        SayNoScreen(name, "not a screen of this title");
        return false;
    }
    // Its constructor has begun its fade-in.
    if (const ScreenFactory::Factory* factory = factory_.Find(name)) {
        screen_ = (*factory)(*this);
    } else {
        screen_ = MakeScreenOrNone<StandInScreen>(*this, name);
    }
    if (screen_ == nullptr) {
        SayNoScreen(name, "the screen could not be made");
        return false;
    }
    // Reached on a plain change as well as an animated one. In an animated change FadeInStep
    // starts the timer again once the screen is uncovered.
    if (after_display_timer_ != nullptr) after_display_timer_->Play();
    return true;
}

bool RootDocument::OnContextUnloaded(const std::string& /*name*/, EventTarget* /*holder_owner*/) {
    // A screen switch is posted, so no title object is handling an event
    // now: the screen's own handler is never below this on the stack.
    assert(!IsDeliveringTitleEvent());
    if (keyboard_cover_ != nullptr) keyboard_cover_->EnableMouse();
    // Pointers to the owners, because a unique_ptr can't be copied into the list.
    for (const auto* cover : {&interrupt_cover_, &screen_cover_, &key_cover_}) {
        if (*cover != nullptr) (*cover)->DisableMouse();
    }
    screen_.reset();
    return true;
}

// SetTransitionMode takes any number, so the range is checked before it becomes an index: mode 2
// gives slot 1, while 0 or 4 gives none.
const RootDocument::Transition* RootDocument::RunningTransition() const {
    if (transition_mode_ < kBlimp || transition_mode_ > kTrailer) return nullptr;
    return &transitions_[transition_mode_ - kBlimp];
}

ImageProxy* RootDocument::RunningTransitionPicture() const {
    const Transition* transition = RunningTransition();
    return transition != nullptr ? transition->picture.get() : nullptr;
}

SpriteProxy* RootDocument::RunningTransitionSprite() const {
    const Transition* transition = RunningTransition();
    return transition != nullptr ? transition->sprite.get() : nullptr;
}

// First step of an animated change, started by LeaveWithTransition. The palette fade comes before
// the switch request, while the old screen is still there to do it. Without a screen the document
// switches by itself, so a failed load doesn't strand the title.
void RootDocument::SwitchStep() {
    if (screen_ != nullptr) {
        screen_->FadeToPalette(root_palette_.get(), ScreenBase::kFadeMilliseconds, ScreenBase::kFirstTitleEntry,
                               ScreenBase::kTitleEntryCount, 1);
        screen_->SwitchScreen(next_name_, kKeepRedrawing);
    } else {
        SwitchContext(next_name_, kKeepRedrawing);
    }
    const Transition* transition = RunningTransition();
    // Testing the picture is enough for both: a slot's sprite and picture are made together and
    // released together.
    if (transition == nullptr || transition->picture == nullptr) return;
    transition->picture->Show();
    transition->sprite->Rewind();
    transition->sprite->Show();
    // It moves while the context loads, the stage still redrawing; the
    // uncover step stops it.
    transition->sprite->Play();
}

void RootDocument::UncoverStep() {
    // Started before the early return, so the fade-in follows even when no transition is running.
    // It fires on a later clock pass, by which time the lines below have hidden the animation.
    if (fade_in_timer_ != nullptr) fade_in_timer_->Play();
    const Transition* transition = RunningTransition();
    if (transition == nullptr || transition->picture == nullptr) return;
    transition->sprite->Stop();
    transition->sprite->Hide();
    transition->picture->Hide();
}

// The picture must be hidden by now: ScreenBase::FadeIn would otherwise darken the stage and start
// the uncover step again. The mode is cleared last, which ends the transition for everything that
// asks for the running one.
void RootDocument::FadeInStep() {
    if (screen_ != nullptr) {
        screen_->FadeIn(ScreenBase::kFadeMilliseconds, ScreenBase::kFirstTitleEntry, ScreenBase::kTitleEntryCount, 1);
    }
    if (after_display_timer_ != nullptr) after_display_timer_->Play();
    transition_mode_ = kNoTransition;
}

void RootDocument::StepTransition() {
    if (SpriteProxy* sprite = RunningTransitionSprite()) sprite->StepForward(true);
    SceneLayer::RedrawAll();
}

// Leaves the screen alone, so from here on it may find any of the document's proxies null.
void RootDocument::ReleaseMedia() {
    screen_cover_.reset();
    keyboard_cover_.reset();
    interrupt_cover_.reset();
    key_cover_.reset();
    after_display_timer_.reset();
    for (Transition& transition : transitions_) {
        transition.sprite.reset();
        transition.picture.reset();
    }
    switch_timer_.reset();
    uncover_timer_.reset();
    fade_in_timer_.reset();
    root_palette_.reset();
}

// The shared pointer is cleared before the control is deleted, so Volume() answers none rather
// than a deleted object. The engine is asked to quit last, when the document has let go of its
// media.
void RootDocument::Quit() {
    ReleaseMedia();
    player_car = Car();
    second_car = Car();
    // Puts the volume in force at the start back.
    if (the_volume == volume_.get()) the_volume = nullptr;
    volume_.reset();
    TitleDocument::Quit();
}

}  // namespace vardo
