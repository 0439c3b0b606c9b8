#pragma once
// The proxies of the playable engine actors: sounds, sprite movies, stream
// movies and timers, and the sound pair made of two sounds. Each is a child
// of a screen's holder (without one it belongs to whoever made it) and gives
// its link and its media part the same owner. The media part drives the
// proxy's own actor (206 play, 207 stop, 208 pause, 209 resume, 372 and 373
// the queries) unless a kind says otherwise; an event no hook takes reaches
// the owner once.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "title/framework/base/actor_link.h"
#include "title/framework/base/actor_proxy.h"
#include "title/framework/base/context_holder.h"
#include "title/framework/proxies/media_control.h"

namespace vardo {

// A sound actor ("snd_" names).
class SoundProxy : public ContextChild, public ActorLink, public ActorMediaControl {
public:
    SoundProxy(std::string_view name, EventTarget* owner, ContextHolder* holder);

    static constexpr ProxyKind Kind() { return ProxyKind::kSound; }
    // 19 to OnCopyComplete, 20 to OnCopyFailed, then the media hooks, then
    // the owner.
    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;

    // 275: asks for a copy of the sound's stream on the hard disk.
    virtual void Prefetch();
    // 276: whether that copy is complete.
    virtual bool IsPrefetched();
    // The hooks of the copy's outcome; false here.
    virtual bool OnCopyComplete() { return false; }
    virtual bool OnCopyFailed() { return false; }
};

// A background sound of two parts. Play starts the first; the first sound's
// cue (event 31) starts the second; the first's end plays the first again.
// With the loop flag clear neither happens, so the first plays once. The
// first's end is taken unless the pass-on flag is set; every other event of
// the two sounds goes to the pair's owner.
//
// The two sounds are children of the pair's holder, made after the pair, so
// the holder deletes them before the pair; a pair without a holder deletes
// them itself. A pair deleted before its sounds leaves them without an
// owner, and a sound deleted first is forgotten by the pair.
class SoundPair : public ContextChild, public EventTarget {
public:
    // An empty second name: the pair has no second sound.
    SoundPair(std::string_view first_name, std::string_view second_name, EventTarget* owner, ContextHolder* holder);
    ~SoundPair() override;

    static constexpr ProxyKind Kind() { return ProxyKind::kSound; }
    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;

    // Both sounds stop; the first becomes the current sound and plays.
    void Play();
    // Both sounds stop.
    void Stop();

    void SetLoop(bool loop) { loop_ = loop; }
    void SetPassOn(bool pass_on) { pass_on_ = pass_on; }
    const std::string& FirstName() const { return first_name_; }
    const std::string& SecondName() const { return second_name_; }
    // None once the sound has gone; the second also without a second name.
    SoundProxy* First() const;
    SoundProxy* Second() const;
    // The sound played last; none before the first Play.
    SoundProxy* Current() const { return current_; }

private:
    // A sound that tells its pair when it goes.
    class PairSound;
    void Forget(const SoundProxy& sound);
    void PlayAsCurrent(SoundProxy* sound);

    std::string first_name_;
    std::string second_name_;
    PairSound* first_ = nullptr;
    PairSound* second_ = nullptr;
    SoundProxy* current_ = nullptr;
    bool loop_ = true;
    bool pass_on_ = false;
};

// A sprite movie actor ("spr_" names, and the "mov_" names of sprite
// movies). It plays, stops and answers whether it plays; it cannot pause.
class SpriteProxy : public ContextChild, public ActorProxy, public ActorMediaControl {
public:
    SpriteProxy(std::string_view name, EventTarget* owner, ContextHolder* holder);

    static constexpr ProxyKind Kind() { return ProxyKind::kSpriteMovie; }
    // The media hooks, then the mouse and key hooks, then the owner.
    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;

    // Nothing; never paused.
    void Pause() override {}
    void Resume(uint8_t /*flag*/) override {}
    bool IsPaused() override { return false; }

    virtual void SetOpacity(double opacity);
    // One cel back or on; at the segment's end, with wrap, to its other end.
    virtual void StepBackward(bool wrap);
    virtual void StepForward(bool wrap);
    // Back to the current segment's first cel.
    virtual void Rewind();
    // 220 without an argument: the actor's default segment (1200).
    virtual void SelectDefaultSegment();
    // The number the title declares for the name.
    virtual void SelectSegmentByName(std::string_view name);
    virtual void SelectSegment(uint16_t segment_id);
    virtual uint16_t GetSegment();
    virtual int16_t GetPixel(int32_t x, int32_t y);
};

// A stream movie actor ("mov_" names). Its media Resume does nothing; its
// own Resume resumes the movie. Layers are named by the numbers the title
// declares for their names; a stage is passed by its proxy's actor id.
class MovieProxy : public ContextChild, public ActorProxy, public ActorMediaControl {
public:
    MovieProxy(std::string_view name, EventTarget* owner, ContextHolder* holder);

    static constexpr ProxyKind Kind() { return ProxyKind::kStreamMovie; }
    // The media hooks, then the mouse and key hooks, then the owner.
    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;

    void Resume(uint8_t /*flag*/) override {}
    // The movie answers 269 with the number 1, not a bool.
    bool IsVisible() override;
    // 209 without an argument.
    virtual void Resume();
    virtual void Prefetch();
    virtual bool IsPrefetched();
    virtual void SetLayerZByName(int32_t z, std::string_view layer_name);
    virtual void SetLayerZ(int32_t z, uint16_t layer_id);
    virtual int32_t GetLayerZByName(std::string_view layer_name);
    virtual int32_t GetLayerZ(uint16_t layer_id);
    virtual void MoveLayerToStageByName(const ActorLink& stage, std::string_view layer_name);
    virtual void MoveLayerToStage(const ActorLink& stage, uint16_t layer_id);
    // Only while the layer is in that stage: it goes to the root stage.
    virtual void ReleaseLayerByName(const ActorLink& stage, std::string_view layer_name);
    virtual void ReleaseLayer(const ActorLink& stage, uint16_t layer_id);
    virtual void SetOpacity(double opacity);
};

// A timer actor ("tmr_" names): its cues are ticks (event 31, the
// milliseconds since its start). Played with a repeat count of n it runs n
// times, restarting itself at each end, and its owner sees only the last
// end; with kRepeatForEver the owner never sees one. The ticks since the
// last start are counted, and reach the owner too.
class TimerProxy : public ContextChild, public ActorLink, public ActorMediaControl {
public:
    static constexpr int32_t kRepeatForEver = -1;

    // Repeat count 1.
    TimerProxy(std::string_view name, EventTarget* owner, ContextHolder* holder);

    static constexpr ProxyKind Kind() { return ProxyKind::kTimer; }
    // The media hooks and 31 to OnTick, then the owner.
    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;

    // The remaining plays become the repeat count; then 206.
    void Play() override;
    // The tick count starts again; false.
    bool OnStarted() override;
    // Plays the timer again (true) while plays remain or for ever; false
    // lets the last end go to the owner. A timer without cues ends inside
    // each restart: its plays are counted the same, and repeated for ever it
    // passes that end on rather than restarting without end.
    bool OnEnded(int32_t argument) override;

    virtual void SetRepeatCount(int32_t count) { repeat_count_ = count; }
    virtual int32_t GetTickCount() const { return tick_count_; }
    // Counts the tick; false, so that the tick reaches the owner.
    virtual bool OnTick(int32_t elapsed_milliseconds);

private:
    int32_t repeat_count_ = 1;
    int32_t remaining_plays_ = 0;
    int32_t tick_count_ = 0;
    bool restarting_ = false;
    // An end inside the restart asked for another play.
    bool play_again_ = false;
};

}  // namespace vardo
