#pragma once
// One racer on one course: it reads its four controls once a race tick
// (held keys, or a recorded race), steers in steps of 11.25 degrees within
// headings 12 to 20 and straightens itself when no steering key is held,
// accelerates and brakes by its car's statistics, and moves along its
// heading in sub-steps of 10 units, asking the course's current tile at
// every sub-step what it touches: an edge bounces it back (softly: a
// sideways step on the next tick; hard, at more than half its top speed:
// one hit in four, by the document's rotating counter, makes a crash
// pending), a jump's band ends the move there, anything else lets it go on.
// A turn's band turns it with the road, a step a tick; a jump makes it busy
// while its tilt view climbs the course; on a bridge's ramps it is raised
// (straight ahead, shown in the ramp's picture, without steering); in the
// pit lane at the lap's end it stops, busy while the pit stop's movie
// plays, which repairs it. A crash spins it out in its crash view and puts
// it back on the road's centre line, more damaged; damage beyond its
// durability wrecks it, busy while the repair movie plays. Its pictures are
// its steering view, under which one of its 17 shadows lies; the course
// scrolls so that it keeps its place on the screen.
//
// Players 1 and 2 show smoke and fire as they take damage, skid marks, a
// rub puff at the road's edge, and sound their engine by speed and
// controls (five levels, accelerating and braking, each sound two takes
// that alternate at the sound's cue); their copies have none of these.
// Every car has its bump flashes.
//
// In a race of two the car also shows in the other player's course: its
// copy (player 3 for player 1, 4 for 2), which it owns and keeps in step:
// at its place and heading, or, where the two courses show the same turn at
// different steps, turned with the other course's road. The copy is the
// other car of every tile there; a car that runs into it is thrown off by
// the bump: both slowed and damaged by their durabilities, the copy's damage
// its primary's, and at its next move the car further down the course is
// pushed back, the other forward. A car behind its opponent accelerates
// faster and goes further each tick.
//
// Controls, as a recorded word: 8 left, 4 right, 2 accelerate, 1 brake.
// Player p's words are the document's input list of p (players 1 and 2).

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "title/framework/base/event_target.h"
#include "title/framework/base/short_ptr_list.h"
#include "title/race/objects/race_referee.h"
#include "title/race/objects/racer.h"
#include "title/race/vehicles/crash_view.h"
#include "title/race/vehicles/steering_view.h"
#include "title/race/vehicles/tilt_view.h"
#include "title/race/vehicles/vehicle_effect.h"

namespace vardo {

class ImageProxy;
class MovieProxy;
class RaceCourse;
class RaceHud;
class RaceMinimap;
class RaceReferee;
struct RaceSnapshot;
class SoundProxy;
class SpriteProxy;

// Set from the car at construction.
struct VehicleStats {
    uint16_t acceleration = 0;
    uint16_t top_speed = 0;
    uint16_t handling = 0;
    uint16_t durability = 0;
};

// Windows virtual-key codes: 37, 39, 38, 40 (the arrows) or 65, 68, 87, 83
// (A, D, W, S).
struct DrivingKeys {
    int16_t left = 37;
    int16_t right = 39;
    int16_t accelerate = 38;
    int16_t brake = 40;
};

struct Controls {
    bool left = false;
    bool right = false;
    bool accelerate = false;
    bool brake = false;

    int32_t Word() const { return (left ? 8 : 0) | (right ? 4 : 0) | (accelerate ? 2 : 0) | (brake ? 1 : 0); }
    static Controls OfWord(int32_t word) { return {(word & 8) != 0, (word & 4) != 0, (word & 2) != 0, (word & 1) != 0}; }
    bool operator==(const Controls&) const = default;
};

class Vehicle : public Racer {
public:
    static constexpr uint16_t kFastest = 200;
    static constexpr int32_t kShadows = 17;
    // Headings 8 to 24 have a shadow each.
    static constexpr int32_t kFirstShadowHeading = 8;
    static constexpr int32_t kSubStep = 10;
    static constexpr int32_t kBounceStep = 15;
    // How far a bump between the cars throws each, back or on.
    static constexpr int32_t kPushStep = 10;
    // The crash and pit-stop movies: their layer, and their place (top-left)
    // from the car's centre.
    static constexpr int32_t kMovieLayer = 27980;
    static constexpr int32_t kMovieFromCentre = -320;
    // Where a crash puts players 1 and 2 back: the road's centre line.
    static constexpr int32_t kRoadCentreX = 814;
    // The effects' layers.
    static constexpr int32_t kRubAndBumpLayer = 27990;
    static constexpr int32_t kFireLayer = 28003;
    static constexpr int32_t kSmokeLayer = 28007;
    static constexpr int32_t kPeelOutLayer = 28010;
    static constexpr int32_t kSkidLayer = 28011;
    static constexpr int32_t kBumps = 4;
    // The engine's sounds: five levels of two takes ("snd_smallEngine<level>
    // _<player>_<take>", level L take T at 2(L - 1) + T - 1), then the
    // accelerating and the braking sound's two takes ("snd_accel_<player>
    // _<take>", "snd_decel_...").
    static constexpr int32_t kEngineSounds = 14;
    static constexpr int16_t kAccelerating = 10;
    static constexpr int16_t kBraking = 12;
    static constexpr int16_t kNoEngineSound = -1;

    // A copy (the car shown in the other player's course) is the vehicle's
    // own; the sounds are the holder's, any may be none. The steering and
    // tilt views' canvases and the shadows ("vehicleShadow<player>_<nn>",
    // with "t" after on the tundra) are handed to the course's stage, and so
    // are the crash view's, the effects' sprites and the bump flashes
    // ("crash<player>1" to "crash<player>4").
    Vehicle(int16_t player, RaceReferee* controller, RaceCourse* course, std::unique_ptr<Vehicle> copy,
            SoundProxy* start_sound, SoundProxy* run_sound, SoundProxy* stop_sound, const VehicleStats& stats,
            const DrivingKeys& keys);
    ~Vehicle() override;

    // ---- As a race object ----

    // The steering mask of the frame (0: the current heading, 16 while
    // raised), placed at the current picture's left and top.
    const HitMask* GetMask(int32_t frame) override;
    // Nothing: the car is not placed with the tile's objects.
    void Place() override {}
    // The moving car has run into this one (a copy): the mover flashes its
    // bump; both take the damage of the bump (by the durabilities and the
    // other's collision bonus) and then are slowed, the weaker the more.
    void OnHit(Racer* mover) override;
    // While both courses stand at the same tile (the copy on the other
    // player's turn): one heading step, and its centre turned a step about
    // the point, counter-clockwise and clockwise on the screen.
    void RotateLeft(int32_t px, int32_t py) override;
    void RotateRight(int32_t px, int32_t py) override;

    // ---- As a racer ----

    int16_t PlayerNumber() const override { return player_; }
    uint16_t Heading() const override { return heading_; }
    void SetHeading(int32_t heading) override;
    uint16_t Speed() const override { return speed_; }
    // Above 200 (as an unsigned 16-bit value) nothing; else the speed (the
    // copy's too), the wheels' rate for it (unless raised), and at 0 Stop.
    void SetSpeed(int32_t speed) override;
    int32_t PictureLeft() override { return steering_.Left(); }
    int32_t PictureTop() override { return steering_.Top(); }
    int32_t CentreX() override { return steering_.CentreX(); }
    int32_t CentreY() override { return steering_.CentreY(); }
    void SetBounce(int32_t shape) override;
    // On the primary: a negative amount lowers the damage, not below 0;
    // damage beyond the durability stops the car, crashed.
    void AddDamage(int32_t amount) override;
    void PlaceAt(int32_t x, int32_t y) override;
    void CountLap() override;
    bool IsFinished() const override { return finished_; }
    CourseSpot GetCourseSpot() override;
    // The picture moved, the copy brought along, the course scrolled the
    // other way.
    void MoveBy(int32_t dx, int32_t dy) override;
    // The shadow of the heading centred under the picture, for the car and
    // its copy.
    void RefreshShadow() override;
    void SetTurning() override { turning_ = true; }
    void SetJumpPending() override { jump_pending_ = true; }
    // For the car and its copy; at step 3 the wheels turn again.
    void SetRamp(bool raised, int16_t step) override;
    // The pit stop: the car busy while the pit-stop movie plays at its
    // centre; what else was pending is dropped.
    void StartLapWrap() override;
    // Unless it plays already: the rub puff under the car, from its first
    // frame.
    void ShowRub() override;

    // ---- One race tick ----

    // Playback: the word at the list's cursor, which moves on (round to the
    // first word at the end); an empty list gives none. Otherwise the held
    // keys, with the car straightening itself when no steering key is held,
    // recorded as a new word while recording.
    virtual Controls ReadInput();
    // False for a car that has finished, and while busy (a crash, a jump,
    // the pit stop, the repair), which in playback takes two recorded words
    // a tick; a pending crash or jump starts and takes the tick, two words
    // too. A wrecked car's repair begins in its tick.
    virtual bool Update();
    // The tick's move at the speed along the heading; while turning, the
    // road's next step turns the car with it about the step's pivot.
    virtual void Move(int32_t speed, int32_t heading);
    // The course follows the car's centre moved by dy.
    void FollowCourse(int32_t dy);

    // ---- Its other operations ----

    // One step: 0 left (not below 12), 1 right (not above 20).
    void TurnStep(int32_t direction);
    // The steering picture of the heading (unless raised) and its shadow,
    // for the car and its copy, stopping at one that is busy or finished.
    void RefreshFrame();
    // Handling 25 or less gives a steering interval of 3 ticks, up to 50 2,
    // up to 75 1, above 0; acceleration likewise.
    void SetHandling(int32_t handling) override;
    void SetAcceleration(int32_t acceleration);
    // The tyres' change of handling, acceleration and top speed on the
    // race's terrain (codes 41, 42, 43 and 74; any other changes nothing).
    void AdjustForTires(int32_t tire_code);
    int32_t TireCode() const { return tire_code_; }
    const DrivingKeys& Keys() const { return keys_; }
    // Whether it trails its opponent: fewer laps, or the same laps on a
    // lower tile.
    bool Behind();
    // Set by the race controller after a contact between the cars: at its
    // next move the car goes 10 back down the course, slowed, or 10 on.
    void SetPushedBack() { pushed_back_ = true; }
    void SetPushedForward() { pushed_forward_ = true; }
    // From the car's upgrades: more damage to the car it bumps.
    void SetCollisionBonus(int32_t bonus) { collision_bonus_ = static_cast<int16_t>(bonus); }
    // Standing, its wheels still; the stop sound plays unless it is playing.
    void Stop();
    // Unless finished: its speed kept, not running, stopped.
    void Pause();
    // Unless finished: running, the kept speed back, the wheels turning.
    void Resume();
    // Not finished, running.
    void Start();
    // Ready for another race: standing, straight up, lap 1, every flag down.
    void Reset();
    // Unless its tilt view runs already, for the car and its copy: busy, the
    // steering view stopped, the jump begun.
    void StartJump();
    // The tilt view has landed the car.
    void EndJump();
    // For the car and its copy: busy, the steering view stopped, the crash
    // begun (and counted in the document).
    void StartCrash();
    // The crash view has ended: the car straight up and standing, players 1
    // and 2 back on the road's centre line with a fifth of their durability
    // more damage.
    void EndCrash();

    // ---- A race saved on its final lap, and resumed ----

    // The snapshot's block of the player: the first for players 1 and 3
    // (player 1's copy), the second for 2 and 4.
    static size_t SnapshotBlock(int16_t player) { return player == 1 || player == 3 ? 0 : 1; }
    // Its place, motion, timers and flags into its block.
    void SaveSnapshot(RaceSnapshot& snapshot);
    // From its block: heading and speed through their setters, the rest as
    // saved, busy cleared. Its place is the course's to restore.
    void RestoreSnapshot(const RaceSnapshot& snapshot);

    // ---- Its effects and engine sounds (players 1 and 2) ----

    // Smoke above a third of the durability in damage, fire above two
    // thirds; each stops below.
    void UpdateDamageEffects();
    // The skid marks under the car; with the sound, the start sound too
    // unless it plays.
    void ShowSkid(bool with_sound);
    // Unless a bump flash plays: one of the four at random (the document's
    // draw), at the centre less (20, 0). Every car has them.
    void ShowBump();
    // For the car and its copy: no shadow, smoke or fire.
    void HideShadowsAndEffects();
    // The engine's sound for the speed and the controls: none standing,
    // accelerating below the top speed, braking, else the level of the
    // speed's share of the top speed. Nothing for a computer's car.
    void EngineSound(bool accelerate, bool brake);
    // The movies of a crash and of the pit stop, by name, at the movie
    // layer on the course's stage; each replaces the one before.
    void SetCrashMovie(std::string_view name);
    void SetWrapMovie(std::string_view name);

    void SetOpponent(Vehicle* opponent) { opponent_ = opponent; }
    Vehicle* Opponent() const { return opponent_; }
    // The displays are the race's; either may be none.
    void SetHud(RaceHud* hud) { hud_ = hud; }
    void SetMinimap(RaceMinimap* minimap) { minimap_ = minimap; }
    RaceHud* Hud() const { return hud_; }
    // The heads-up display shows this car's lap, speed and damage and the
    // race clock; the minimap's marker goes to its current piece.
    void RefreshHud();
    void RefreshMinimap();
    // The referee's race clock; 00:00.0 without one.
    RaceClock GetRaceTime() const;
    // Set by the race controller: the car takes part no more.
    void MarkFinished() { finished_ = true; }

    SteeringView& Steering() { return steering_; }
    TiltView& Tilt() { return tilt_; }
    CrashView& Crash() { return crash_; }
    // None for players 3 and 4.
    VehicleEffect* Smoke() const { return smoke_.get(); }
    VehicleEffect* Fire() const { return fire_.get(); }
    VehicleEffect* Skid() const { return skid_.get(); }
    SpriteProxy* Rub() const { return rub_.get(); }
    SpriteProxy* PeelOut() const { return peel_out_.get(); }
    SpriteProxy* Bump(int32_t index) const;
    SoundProxy* EngineSoundAt(int32_t position) const;
    int16_t CurrentEngineSound() const { return current_engine_; }
    int16_t PartnerEngineSound() const { return partner_engine_; }
    // The sounds of its start and its stop: none for the computer's car.
    SoundProxy* StartSound() const { return start_sound_; }
    SoundProxy* StopSound() const { return stop_sound_; }
    MovieProxy* CrashMovie() const { return crash_movie_.get(); }
    MovieProxy* WrapMovie() const { return wrap_movie_.get(); }
    Vehicle* Copy() const { return copy_.get(); }
    Vehicle* Primary() const { return primary_; }
    RaceCourse* Course() const { return course_; }
    ImageProxy* Shadow(int32_t index) const;
    int16_t Lap() const { return lap_; }
    uint16_t Damage() const { return damage_; }
    uint16_t TopSpeed() const { return stats_.top_speed; }
    uint16_t Durability() const { return stats_.durability; }
    int16_t CollisionBonus() const { return collision_bonus_; }
    uint16_t Handling() const override { return stats_.handling; }
    uint16_t Acceleration() const { return stats_.acceleration; }
    uint16_t SteeringInterval() const { return steering_interval_; }
    uint16_t AccelerationInterval() const { return acceleration_interval_; }
    uint16_t SteeringTimer() const { return steering_timer_; }
    uint16_t AccelerationTimer() const { return acceleration_timer_; }
    bool IsRunning() const { return running_; }
    bool IsBusy() const { return busy_; }
    bool IsRaised() const { return raised_; }
    int16_t RampStep() const { return ramp_step_; }
    bool IsTurning() const { return turning_; }
    bool JumpPending() const { return jump_pending_; }
    bool BouncePending() const { return bounce_pending_; }
    bool CrashPending() const { return crash_pending_; }
    bool Bounced() const { return bounced_; }
    bool BounceRight() const { return bounce_right_; }
    bool BounceLeft() const { return bounce_left_; }
    bool Crashed() const { return crashed_; }
    bool PushedBack() const { return pushed_back_; }
    bool PushedForward() const { return pushed_forward_; }
    bool VehicleContact() const { return vehicle_contact_; }
    bool LapWrapStarted() const override { return lap_wrap_; }
    bool ShadowShown() const { return shadow_shown_; }

protected:
    // In playback: the recorded word's controls (none from an empty list),
    // the list's cursor moved on; true. Otherwise false.
    bool ReadPlayback(Controls& controls);
    // While recording, the tick's new word (0), for the controls decided;
    // none otherwise, or when the list is full.
    int32_t* StartRecordedWord();
    void SetTopSpeed(int32_t top_speed) { stats_.top_speed = static_cast<uint16_t>(top_speed); }
    void SetDurability(int32_t durability) { stats_.durability = static_cast<uint16_t>(durability); }

private:
    // Receives the events of the car's movies, sprites and engine sounds.
    class MediaEvents final : public EventTarget {
    public:
        explicit MediaEvents(Vehicle& car) : car_(car) {}
        bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;

    private:
        Vehicle& car_;
    };

    // The player's input list; none for the copies.
    ShortPtrList<int32_t>* InputList() const;
    // The offset is tested against the course; true when the move stops
    // there (its displacement is then set).
    bool StopsAt(int32_t dx, int32_t dy, int32_t distance, int32_t previous_x, int32_t previous_y,
                 int32_t& move_x, int32_t& move_y, bool& wrapped);
    // A hard hit (the distance above half the top speed) crashes one time
    // in four, by the document's rotating counter.
    void CrashOnHardHit(int32_t distance);
    // The copy at the car's place and heading; where both courses show the
    // car's turn at different steps, turned as the copy's course shows it
    // (a course a tile on shows it at the step its car left it).
    void SyncCopy();
    // The copy at the car's speed, its wheels at the speed's rate unless
    // raised.
    void PassSpeedToCopy();
    void RotateBy(int32_t px, int32_t py, int32_t steps);
    void PlayUnlessPlaying(SoundProxy* sound);
    // The playback's cursor one word on, round to the first at the end.
    void SkipRecordedWord();
    // This car alone, not its copy.
    void RefreshOwnFrame();
    void RefreshOwnShadow();
    // Raised: the wheels still, the ramp's picture (frame 16 from step 3).
    void ShowRampFrame();
    // The turn's next step, when the course has one: the displacement
    // turned with the road; else the car turns no more.
    void TurnWithRoad(int32_t& move_x, int32_t& move_y);
    std::unique_ptr<MovieProxy> MakeMovie(std::string_view name);
    // Busy while the movie plays at the car's centre; for a movie the title
    // lacks, until the next tick.
    void PlayMovie(MovieProxy* movie);
    // The movie the car waits for has ended (or failed, or was stopped):
    // the car drives again, repaired after the pit stop, with 0.4 of its
    // durability in damage after a wreck.
    bool OnMovieEnded(const NameRecord* source);
    void EndMovie();
    // The end of a rub, peel-out or bump sprite: hidden, at its first frame.
    bool OnSpriteEnded(const NameRecord* source);
    // A take of the current engine sound, or of its partner, at its cue:
    // the other take plays while the car moves.
    bool OnEngineCue(const NameRecord* source);
    // Players 1 and 2 have effects and engine sounds.
    bool HasEffects() const { return smoke_ != nullptr; }
    void MakeEffects(int16_t player);
    void HideOwnShadowsAndEffects();
    // Every engine sound stopped; none current.
    void StopEngineSounds();
    // The pair at the position becomes current, after every sound stopped
    // or only the pair before.
    void SwitchEngineSound(int16_t position, bool stop_all);

    int16_t player_;
    std::unique_ptr<Vehicle> copy_;
    Vehicle* primary_ = nullptr;
    RaceReferee* controller_;
    RaceCourse* course_;
    Vehicle* opponent_ = nullptr;
    RaceHud* hud_ = nullptr;
    RaceMinimap* minimap_ = nullptr;

    uint16_t speed_ = 0;
    uint16_t heading_ = 16;
    int16_t lap_ = 1;

    VehicleStats stats_;
    uint16_t steering_interval_ = 0;
    uint16_t acceleration_interval_ = 0;
    uint16_t damage_ = 0;
    int16_t collision_bonus_ = 0;
    int32_t tire_code_ = 0;
    DrivingKeys keys_;

    uint16_t steering_timer_ = 0;
    uint16_t acceleration_timer_ = 0;

    bool finished_ = false;
    bool running_ = false;
    bool busy_ = false;
    bool first_update_ = true;
    bool turning_ = false;
    bool crash_pending_ = false;
    bool bounce_pending_ = false;
    bool pushed_back_ = false;
    bool pushed_forward_ = false;
    bool jump_pending_ = false;
    bool crashed_ = false;
    bool vehicle_contact_ = false;
    bool bounced_ = false;
    bool bounce_right_ = false;
    bool bounce_left_ = false;
    bool raised_ = false;
    bool lap_wrap_ = false;
    // Busy for a movie the title lacks: it ends at the next tick.
    bool movie_missing_ = false;
    bool shadow_shown_ = true;
    int16_t ramp_step_ = 0;
    uint16_t saved_speed_ = 0;

    // Before the steering view, which borrows its canvases.
    TiltView tilt_;
    SteeringView steering_;
    std::array<std::unique_ptr<ImageProxy>, kShadows> shadows_;
    SoundProxy* start_sound_;
    SoundProxy* run_sound_;
    SoundProxy* stop_sound_;
    MediaEvents media_events_{*this};
    std::unique_ptr<MovieProxy> crash_movie_;
    std::unique_ptr<MovieProxy> wrap_movie_;
    // The movie the car is busy for; none.
    MovieProxy* waiting_movie_ = nullptr;
    CrashView crash_;
    std::unique_ptr<VehicleEffect> smoke_;
    std::unique_ptr<VehicleEffect> fire_;
    std::unique_ptr<VehicleEffect> skid_;
    std::unique_ptr<SpriteProxy> rub_;
    std::unique_ptr<SpriteProxy> peel_out_;
    std::array<std::unique_ptr<SpriteProxy>, kBumps> bumps_;
    int16_t current_bump_ = -1;
    std::array<std::unique_ptr<SoundProxy>, kEngineSounds> engine_sounds_;
    int16_t current_engine_ = kNoEngineSound;
    int16_t partner_engine_ = kNoEngineSound;
};

}  // namespace vardo
