/*
 * Holds the title's one current screen together with the covers, transitions, palette and volume
 * that outlast it. HandleEvent sees events first: it takes or redirects those of the covers, the
 * transitions and the after-display timer and leaves the rest to TitleDocument. An unload raises
 * the keyboard cover and destroys the screen; a load makes the next screen and starts the timer,
 * whose tick lowers the cover and tells the screen it is displayed. ReleaseMedia and Quit take the
 * shared proxies down.
 */
#include "title/framework/root_document.h"

#include <cassert>
#include <cstdio>

#include "title/framework/actor_proxy.h"
#include "title/framework/method_ids.h"
#include "title/framework/screen_base.h"
#include "title/framework/title_hooks.h"
#include "title/framework/volume_control.h"

namespace vardo {
namespace {

// Sprite method: back to the first frame.
constexpr uint16_t kRewindSprite = method_ids::kRewind;

// Points to the control of the document made last. A document clears it only if it still points to
// its own control, so the end of an older document does not take away a newer one's.
VolumeControl* the_volume = nullptr;

void SayNoScreen(const std::string& name, const char* why) {
    std::printf("screen %s: %s\n", name.c_str(), why);
    std::fflush(stdout);
}

}  // namespace

RootDocument::RootDocument(const ScreenFactory& factory)
    : factory_(factory),
      keyboard_cover_(std::make_unique<ActorProxy>(kKeyboardCoverName, this)),
      interrupt_cover_(std::make_unique<ActorProxy>(kInterruptCoverName, this)),
      screen_cover_(std::make_unique<ActorProxy>(kScreenCoverName, this)),
      key_cover_(std::make_unique<ActorProxy>(kKeyCoverName, this)),
      after_display_timer_(std::make_unique<ActorProxy>(kAfterDisplayTimerName, this)),
      root_palette_(std::make_unique<ActorLink>(kRootPaletteName, this)),
      volume_(std::make_unique<VolumeControl>()) {
    for (size_t i = 0; i < std::size(kTransitionNames); ++i) {
        transitions_[i].sprite = std::make_unique<ActorProxy>(kTransitionNames[i].sprite, this);
        transitions_[i].picture = std::make_unique<ActorProxy>(kTransitionNames[i].picture, this);
    }
    the_volume = volume_.get();
}

RootDocument::~RootDocument() {
    // The screen first: its destructor still reaches the covers.
    screen_.reset();
    // Cleared while volume_ still exists, so Volume() answers null and not a control that goes
    // with the members.
    if (the_volume == volume_.get()) the_volume = nullptr;
}

VolumeControl* RootDocument::Volume() { return the_volume; }

// Null when the source is no transition's sprite; entries emptied by ReleaseMedia are skipped.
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
    // The code below uses screen_ without a test, so events that come between two screens leave
    // here.
    if (screen_ == nullptr) return TitleDocument::HandleEvent(event, source, argument);

    if (Transition* transition = TransitionOfSprite(source)) {
        if (event == kMediaEnded) {
            transition->sprite->Send(kRewindSprite);
            return true;
        }
        // A transition that ran to its end is only rewound and stays on show; one that was cut
        // short or failed is also hidden, together with its picture.
        if (event == kMediaInterrupted || event == kMediaFailed || event == kMediaStopped) {
            transition->sprite->Send(kRewindSprite);
            transition->sprite->Hide();
            transition->picture->Hide();
            return true;
        }
    }

    const auto from = [source](const std::unique_ptr<ActorProxy>& proxy) {
        return proxy != nullptr && proxy->IsSource(source);
    };
    switch (event) {
        case kMouseDown:
        case kMouseUp:
            if (from(screen_cover_) || from(key_cover_)) return true;
            if (from(interrupt_cover_)) return screen_->FilterInput(event, source, argument);
            break;
        case kKeyDown:
        case kKeyRepeat:
            // Keys reach the screen's filter only while the interrupt cover takes the mouse. A key
            // the filter declines goes on to the ordinary handling below.
            if (interrupt_cover_ != nullptr && interrupt_cover_->IsMouseEnabled() &&
                screen_->FilterInput(event, source, argument)) {
                return true;
            }
            break;
        case kTimerTick:
            if (from(after_display_timer_)) {
                // Lowered before OnDisplayed, so that whatever the screen does to the cover there
                // is not undone.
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
    // The names move on even when no screen can be made below; after such a failure current_name_
    // is the name of the context without a screen.
    previous_name_ = current_name_;
    current_name_ = name;
    // Never two screens at once: an old one goes before the new one is made.
    screen_.reset();
    const ScreenFactory::Factory* factory = factory_.Find(name);
    if (factory == nullptr) {
        // Find gives null in both cases; FindName tells a known name without a factory from an
        // unknown one.
        SayNoScreen(name, ScreenFactory::FindName(name) != nullptr ? "no screen is registered for this context"
                                                                   : "not a screen of this title");
        return false;
    }
    // Its constructor has begun its fade-in.
    screen_ = (*factory)(*this);
    if (screen_ == nullptr) {
        SayNoScreen(name, "the screen could not be made");
        return false;
    }
    // Both failures above return before this, so the timer is never started here without a screen
    // for its tick to reach.
    if (after_display_timer_ != nullptr) after_display_timer_->Send(method_ids::kPlay);
    return true;
}

bool RootDocument::OnContextUnloaded(const std::string& /*name*/, EventTarget* /*holder_owner*/) {
    // A screen switch is posted, so no title object is handling an event
    // now: the screen's own handler is never below this on the stack.
    assert(!IsDeliveringTitleEvent());
    // Raised before the screen goes, so clicks are blocked until the timer's tick after the next
    // load. The other covers are turned off so that none stays active into the next screen.
    if (keyboard_cover_ != nullptr) keyboard_cover_->EnableMouse();
    for (const auto* cover : {&interrupt_cover_, &screen_cover_, &key_cover_}) {
        if (*cover != nullptr) (*cover)->DisableMouse();
    }
    screen_.reset();
    return true;
}

// Can run more than once, as resetting an empty pointer does nothing. The null tests on the
// proxies elsewhere allow for events and unloads that come after it.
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
    root_palette_.reset();
}

void RootDocument::Quit() {
    ReleaseMedia();
    player_car = Car();
    second_car = Car();
    // Puts the volume in force at the start back.
    if (the_volume == volume_.get()) the_volume = nullptr;
    // Destroyed here rather than with the members, so the control's destructor acts before the
    // base class quits.
    volume_.reset();
    TitleDocument::Quit();
}

}  // namespace vardo
