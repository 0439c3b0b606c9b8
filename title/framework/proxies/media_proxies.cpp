/*
 * Turns the calls of sound, sprite, movie and timer proxies into messages to their actors, and
 * routes the actors' events back through hooks to an owner. Each proxy tries its own hooks first
 * and then passes the event on along its link side alone, so the owner that both sides share hears
 * of it once. The sound pair makes itself the owner of its two sounds and steers them by the first
 * one's events. The timer proxy answers its own end by playing again until its plays are used up.
 */
#include "title/framework/proxies/media_proxies.h"

#include "title/framework/base/method_ids.h"
#include "title/framework/base/script_call.h"
#include "title/framework/base/title_document.h"

namespace vardo {
namespace {

ScriptValue Number(int32_t value) { return NumberValue(value); }
// The cast keeps the bits, not the value: id 40000 travels as -25536, and GetSegment's cast back
// to unsigned restores it.
ScriptValue Id16(uint16_t id) { return SelectorValue(static_cast<int16_t>(id)); }

// The number the title declares for a segment or layer name; 0 without a
// document.
uint16_t DeclaredNumber(std::string_view name) {
    const TitleDocument* document = TitleDocument::Current();
    return document != nullptr ? document->NameToId(name) : 0;
}

}  // namespace

// ---- SoundProxy ----

SoundProxy::SoundProxy(std::string_view name, EventTarget* owner, ContextHolder* holder)
    : ContextChild(holder), ActorLink(name, owner), ActorMediaControl(*this, owner) {}

bool SoundProxy::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    bool taken = false;
    if (event == TitleEvent::kDataCopyComplete) {
        taken = OnCopyComplete();
    } else if (event == TitleEvent::kDataCopyFailed) {
        taken = OnCopyFailed();
    } else {
        taken = TakeMediaEvent(event, argument);
    }
    return taken || ActorLink::HandleEvent(event, source, argument);
}

void SoundProxy::Prefetch() { Send(method_ids::kPrefetch); }
bool SoundProxy::IsPrefetched() { return OneAnswer(Send(method_ids::kIsPrefetched)); }

// ---- SoundPair ----

class SoundPair::PairSound final : public SoundProxy {
public:
    // With the pair as owner, whatever the sound's hooks do not take arrives at
    // SoundPair::HandleEvent.
    PairSound(std::string_view name, SoundPair& pair, ContextHolder* holder)
        : SoundProxy(name, &pair, holder), pair_(&pair) {}
    ~PairSound() override {
        if (pair_ != nullptr) pair_->Forget(*this);
    }
    // The pair has gone: no owner is left to tell or to pass events to.
    void LeavePair() {
        // Cleared so that the sound's destructor, which may run long after the pair's, does not
        // call Forget on a pair that is gone. The link and the media part each hold an owner of
        // their own, so both are reset.
        pair_ = nullptr;
        ActorLink::SetOwner(nullptr);
        MediaControl::SetOwner(nullptr);
    }

private:
    SoundPair* pair_;
};

SoundPair::SoundPair(std::string_view first_name, std::string_view second_name, EventTarget* owner,
                     ContextHolder* holder)
    : ContextChild(holder), EventTarget(owner), first_name_(first_name), second_name_(second_name) {
    first_ = new PairSound(first_name, *this, holder);
    if (!second_name_.empty()) second_ = new PairSound(second_name, *this, holder);
}

SoundPair::~SoundPair() {
    // A sound destroyed earlier has already set its pointer to null through Forget, so it is
    // neither told nor deleted again.
    for (PairSound* sound : {second_, first_}) {
        if (sound == nullptr) continue;
        sound->LeavePair();
        // Without a holder the sounds are the pair's.
        if (Holder() == nullptr) delete sound;
    }
}

SoundProxy* SoundPair::First() const { return first_; }
SoundProxy* SoundPair::Second() const { return second_; }

// Called from the sound's destructor. The current sound is one of the other two pointers, so it
// has to be cleared along with them.
void SoundPair::Forget(const SoundProxy& sound) {
    if (first_ == &sound) first_ = nullptr;
    if (second_ == &sound) second_ = nullptr;
    if (current_ == &sound) current_ = nullptr;
}

void SoundPair::Play() {
    // Stopping both keeps a second sound left from an earlier round from playing on over the new
    // start.
    Stop();
    PlayAsCurrent(first_);
}

void SoundPair::Stop() {
    if (first_ != nullptr) first_->Stop();
    if (second_ != nullptr) second_->Stop();
}

void SoundPair::PlayAsCurrent(SoundProxy* sound) {
    if (sound == nullptr) return;
    // Set before the play, so that code reached by an event during it already sees the new current
    // sound.
    current_ = sound;
    sound->Play();
}

bool SoundPair::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    if (first_ != nullptr && first_->IsSource(source)) {
        if (event == TitleEvent::kMediaEnded) {
            // Only the first sound is played again; a second sound still running is not stopped
            // and goes on over it. With pass-on set, the owner hears of the end after this
            // restart.
            if (loop_) PlayAsCurrent(first_);
            if (!pass_on_) return true;
        } else if (event == TitleEvent::kTimerTick) {
            if (second_ != nullptr && loop_) PlayAsCurrent(second_);
            // The first sound's cue is taken even when there is no second sound or the loop is
            // off, so the owner does not see it.
            return true;
        }
    }
    return EventTarget::HandleEvent(event, source, argument);
}

// ---- SpriteProxy ----

SpriteProxy::SpriteProxy(std::string_view name, EventTarget* owner, ContextHolder* holder)
    : ContextChild(holder), ActorProxy(name, owner), ActorMediaControl(*this, owner) {}

bool SpriteProxy::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    return TakeMediaEvent(event, argument) || ActorProxy::HandleEvent(event, source, argument);
}

void SpriteProxy::SetOpacity(double opacity) { Send(method_ids::kSetOpacity, {NumberValue(opacity)}); }
void SpriteProxy::StepBackward(bool wrap) { Send(method_ids::kStepBackward, {FlagValue(wrap)}); }
void SpriteProxy::StepForward(bool wrap) { Send(method_ids::kStepForward, {FlagValue(wrap)}); }
void SpriteProxy::Rewind() { Send(method_ids::kRewind); }
void SpriteProxy::SelectDefaultSegment() { Send(method_ids::kSelectSegment); }
void SpriteProxy::SelectSegmentByName(std::string_view name) { SelectSegment(DeclaredNumber(name)); }
void SpriteProxy::SelectSegment(uint16_t segment_id) { Send(method_ids::kSelectSegment, {Id16(segment_id)}); }
uint16_t SpriteProxy::GetSegment() { return static_cast<uint16_t>(IdAnswer(Send(method_ids::kGetSegment))); }

// The answer is cut to 16 bits, so a value above 32767 comes back negative.
int16_t SpriteProxy::GetPixel(int32_t x, int32_t y) {
    return static_cast<int16_t>(IntegerAnswer(Send(method_ids::kGetPixel, {Number(x), Number(y)})));
}

// ---- MovieProxy ----

MovieProxy::MovieProxy(std::string_view name, EventTarget* owner, ContextHolder* holder)
    : ContextChild(holder), ActorProxy(name, owner), ActorMediaControl(*this, owner) {}

bool MovieProxy::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    return TakeMediaEvent(event, argument) || ActorProxy::HandleEvent(event, source, argument);
}

bool MovieProxy::IsVisible() { return OneAnswer(Send(method_ids::kIsVisible)); }
void MovieProxy::Resume() { Send(method_ids::kResume); }
void MovieProxy::Prefetch() { Send(method_ids::kPrefetch); }
bool MovieProxy::IsPrefetched() { return OneAnswer(Send(method_ids::kIsPrefetched)); }

void MovieProxy::SetLayerZByName(int32_t z, std::string_view layer_name) { SetLayerZ(z, DeclaredNumber(layer_name)); }

// The message takes the layer before the z, the reverse of this method's parameters.
void MovieProxy::SetLayerZ(int32_t z, uint16_t layer_id) { Send(method_ids::kSetLayerZ, {Id16(layer_id), Number(z)}); }

int32_t MovieProxy::GetLayerZByName(std::string_view layer_name) { return GetLayerZ(DeclaredNumber(layer_name)); }

int32_t MovieProxy::GetLayerZ(uint16_t layer_id) {
    return IntegerAnswer(Send(method_ids::kGetLayerZ, {Id16(layer_id)}));
}

void MovieProxy::MoveLayerToStageByName(const ActorLink& stage, std::string_view layer_name) {
    MoveLayerToStage(stage, DeclaredNumber(layer_name));
}

// The message goes to the movie, and the stage is only named in it by its actor id.
void MovieProxy::MoveLayerToStage(const ActorLink& stage, uint16_t layer_id) {
    Send(method_ids::kMoveLayerToStage, {Id16(layer_id), ActorIdValue(stage.GetActorId())});
}

void MovieProxy::ReleaseLayerByName(const ActorLink& stage, std::string_view layer_name) {
    ReleaseLayer(stage, DeclaredNumber(layer_name));
}

void MovieProxy::ReleaseLayer(const ActorLink& stage, uint16_t layer_id) {
    Send(method_ids::kReleaseLayer, {Id16(layer_id), ActorIdValue(stage.GetActorId())});
}

void MovieProxy::SetOpacity(double opacity) { Send(method_ids::kSetOpacity, {NumberValue(opacity)}); }

// ---- TimerProxy ----

TimerProxy::TimerProxy(std::string_view name, EventTarget* owner, ContextHolder* holder)
    : ContextChild(holder), ActorLink(name, owner), ActorMediaControl(*this, owner) {}

bool TimerProxy::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    const bool taken =
        event == TitleEvent::kTimerTick ? OnTick(argument.Value()) : TakeMediaEvent(event, argument);
    return taken || ActorLink::HandleEvent(event, source, argument);
}

void TimerProxy::Play() {
    // The plays are filled up only here, which is why OnEnded restarts through
    // ActorMediaControl::Play: calling this method there would refill them at every end.
    remaining_plays_ = repeat_count_;
    ActorMediaControl::Play();
}

// Runs at every restart too, so the count covers the current play and not the whole series.
bool TimerProxy::OnStarted() {
    tick_count_ = 0;
    return false;
}

bool TimerProxy::OnEnded(int32_t) {
    // Repeated for ever, an end inside the restart below means a timer
    // without cues, which would restart without end: the end goes on.
    if (restarting_ && repeat_count_ == kRepeatForEver) return false;
    if (repeat_count_ != kRepeatForEver) {
        // The play that has just ended is still counted: with a repeat count of 3, the ends find
        // 3, 2 and 1, and the last is passed on after three plays.
        if (remaining_plays_ <= 1) return false;
        --remaining_plays_;
    }
    if (restarting_) {
        // Played again by the restart that is running, once it returns.
        play_again_ = true;
        return true;
    }
    // Expires with the proxy, so the loop can tell, without touching a member, whether the object
    // still exists.
    const std::weak_ptr<const void> alive = Watch();
    restarting_ = true;
    // A timer without cues ends inside Play, and that nested end only sets the flag, so repeats
    // loop here instead of nesting deeper. With a count of 3, the first end leaves 2 and plays,
    // the nested end leaves 1 and asks for another play, and the next nested end goes to the owner
    // and ends the loop.
    do {
        play_again_ = false;
        ActorMediaControl::Play();
        // The owner may have deleted the proxy meanwhile.
        if (alive.expired()) return true;
    } while (play_again_);
    restarting_ = false;
    return true;
}

bool TimerProxy::OnTick(int32_t) {
    ++tick_count_;
    return false;
}

}  // namespace vardo
