/*
 * Drives one car through a race, tick by tick. Update reads the keys or a recorded word, deals
 * with a waiting crash, jump or movie, steers, changes the speed and calls Move, which tests the
 * way ahead against the course, moves the car and scrolls the course the other way. A car may own
 * a copy, a second Vehicle that SyncCopy places after each move and whose damage is counted on its
 * primary. Hits leave flags such as crash_pending_ that a later step acts on. While busy_ is set
 * the car does not drive, so the end of a jump, spin or movie must clear it.
 */
#include "title/race/vehicles/vehicle.h"

#include <algorithm>
#include <cstdio>

#include "engine/runtime/shell/stage_input.h"
#include "title/framework/proxies/media_proxies.h"
#include "title/framework/proxies/stage_proxy.h"
#include "title/framework/proxies/visual_proxies.h"
#include "title/framework/screens/root_document.h"
#include "title/race/base/race_document.h"
#include "title/race/base/race_numbers.h"
#include "title/race/base/turn_steps.h"
#include "title/race/course/course_assembly.h"
#include "title/race/course/race_course.h"
#include "title/race/course/track_tile.h"
#include "title/race/display/race_hud.h"
#include "title/race/display/race_minimap.h"
#include "title/race/objects/race_referee.h"
#include "title/race/vehicles/directions.h"

namespace vardo {
namespace {

// The car turns at most four steps to either side of straight up: 12 is furthest left, 20 furthest
// right.
constexpr uint16_t kLowestHeading = 12;
constexpr uint16_t kHighestHeading = 20;
constexpr uint16_t kStraightUp = 16;
constexpr int16_t kTurnLeft = 0;
constexpr int16_t kTurnRight = 1;
// From this ramp step on a raised car shows its straight-up picture.
constexpr int16_t kLastRamp = 3;
// Where the rub and peel-out puffs lie below the car's centre, and the bump
// flash left of it.
constexpr int32_t kRubBelow = 40;
constexpr int32_t kPeelOutBelow = 120;
constexpr int32_t kBumpLeft = 20;
// The engine's levels by the speed's share of the top speed, from the
// highest: above 0.85 level 5 (position 8), ... else level 1 (position 0).
constexpr double kEngineShares[] = {0.85, 0.7, 0.5, 0.35};

// Player 1's third shadow is "vehicleShadow1_03", and "vehicleShadow1_03t" on tundra.
std::string ShadowName(int16_t player, int32_t number) {
    char name[32];
    std::snprintf(name, sizeof name, "vehicleShadow%d_%02d%s", player, number,
                  RaceTerrain() == Terrain::kTundra ? "t" : "");
    return name;
}

// 3 ticks at 25 or less, 2 up to 50, 1 up to 75, 0 above.
uint16_t IntervalOf(int32_t value) {
    // The better the statistic, the shorter the wait. A handling of 60 gives 1, so a held key
    // counts one tick and turns on the next; above 75 the car turns on every tick.
    if (value <= 25) return 3;
    if (value <= 50) return 2;
    if (value <= 75) return 1;
    return 0;
}

// Sounds lie in pairs, an even position holding take 1 and the odd one after it take 2. Position 3
// for player 1 is level 2, take 2: "snd_smallEngine2_1_2". From kAccelerating on the name has no
// level.
std::string EngineSoundName(int32_t position, int16_t player) {
    char name[40];
    const int take = position % 2 + 1;
    if (position < Vehicle::kAccelerating) {
        std::snprintf(name, sizeof name, "snd_smallEngine%d_%d_%d", position / 2 + 1, player, take);
    } else {
        std::snprintf(name, sizeof name, "%s_%d_%d", position < Vehicle::kBraking ? "snd_accel" : "snd_decel", player,
                      take);
    }
    return name;
}

// Rewound before it is shown, so that it does not appear at the picture where it last stood.
void RestartSprite(SpriteProxy& sprite, int32_t x, int32_t y) {
    sprite.MoveTo(x, y);
    sprite.Rewind();
    sprite.Show();
    sprite.Play();
}

}  // namespace

Vehicle::Vehicle(int16_t player, RaceReferee* controller, RaceCourse* course, std::unique_ptr<Vehicle> copy,
                 SoundProxy* start_sound, SoundProxy* run_sound, SoundProxy* stop_sound, const VehicleStats& stats,
                 const DrivingKeys& keys)
    : player_(player),
      copy_(std::move(copy)),
      controller_(controller),
      course_(course),
      stats_(stats),
      keys_(keys),
      tilt_(this, player, course != nullptr ? &course->Stage() : nullptr),
      steering_(this, player, course != nullptr ? &course->Stage() : nullptr),
      start_sound_(start_sound),
      run_sound_(run_sound),
      stop_sound_(stop_sound),
      crash_(this, player, course != nullptr ? &course->Stage() : nullptr) {
    SetKind(race_kinds::kKeyboardVehicle);
    // The copy is owned by this car and points back to it. That pointer is what sends its damage,
    // and the damage it displays, to the primary.
    if (copy_ != nullptr) copy_->primary_ = this;
    // The setters are used although stats_ already holds both values, because they also work out
    // the steering and acceleration intervals.
    SetHandling(stats.handling);
    SetAcceleration(stats.acceleration);
    // The ramps' pictures: up1, level and down1.
    steering_.SetCanvas(tilt_.Canvas(TiltView::kUp1, 0), 0);
    // ShowRampFrame uses the ramp step itself as the frame number, so these three must stay in the
    // order of steps 0, 1 and 2.
    steering_.SetCanvas(tilt_.Canvas(TiltView::kLevel, 0), 1);
    steering_.SetCanvas(tilt_.Canvas(TiltView::kDown1, 0), 2);
    for (int32_t i = 0; i < kShadows; ++i) {
        shadows_[i] = std::make_unique<ImageProxy>(ShadowName(player, i + 1), nullptr, nullptr);
        if (course_ != nullptr) course_->Stage().AdoptActor(shadows_[i].get());
    }
    // A car with any other player number gets no smoke, fire, skid, rub, peel-out or engine
    // sounds. Code that uses them has to ask HasEffects or test the pointer first.
    if (player == kFirstPlayer || player == kSecondPlayer) MakeEffects(player);
    for (int32_t i = 0; i < kBumps; ++i) {
        bumps_[i] = std::make_unique<SpriteProxy>("crash" + std::to_string(player) + std::to_string(i + 1),
                                                  &media_events_, nullptr);
        bumps_[i]->SetLayer(kRubAndBumpLayer);
        if (course_ != nullptr) course_->Stage().AdoptActor(bumps_[i].get());
    }
}

// The terrain goes into the names: the rub and peel-out pictures begin with the whole word, while
// the skid is given its first letter alone.
void Vehicle::MakeEffects(int16_t player) {
    StageProxy* stage = course_ != nullptr ? &course_->Stage() : nullptr;
    const std::string number = std::to_string(player);
    const std::string_view terrain = TerrainWord(static_cast<int32_t>(RaceTerrain()));
    smoke_ = std::make_unique<VehicleEffect>(VehicleEffect::kSmoke, "smoke" + number, this, stage);
    smoke_->SetLayer(kSmokeLayer);
    fire_ = std::make_unique<VehicleEffect>(VehicleEffect::kFire, "fire" + number, this, stage);
    fire_->SetLayer(kFireLayer);
    skid_ = std::make_unique<VehicleEffect>(VehicleEffect::kSkid, "skid" + number, this, stage, terrain.substr(0, 1));
    skid_->SetLayer(kSkidLayer);
    rub_ = std::make_unique<SpriteProxy>(std::string(terrain) + "_rub" + number, &media_events_, nullptr);
    rub_->SetLayer(kRubAndBumpLayer);
    peel_out_ = std::make_unique<SpriteProxy>(std::string(terrain) + "_peelout" + number, &media_events_, nullptr);
    peel_out_->SetLayer(kPeelOutLayer);
    if (stage != nullptr) {
        stage->AdoptActor(rub_.get());
        stage->AdoptActor(peel_out_.get());
    }
    for (int32_t i = 0; i < kEngineSounds; ++i) {
        engine_sounds_[i] = std::make_unique<SoundProxy>(EngineSoundName(i, player), &media_events_, nullptr);
    }
}

Vehicle::~Vehicle() = default;

// Null outside the range, so RefreshOwnShadow can pass a heading's offset without checking it.
ImageProxy* Vehicle::Shadow(int32_t index) const {
    return index >= 0 && index < kShadows ? shadows_[index].get() : nullptr;
}

SpriteProxy* Vehicle::Bump(int32_t index) const {
    return index >= 0 && index < kBumps ? bumps_[index].get() : nullptr;
}

SoundProxy* Vehicle::EngineSoundAt(int32_t position) const {
    return position >= 0 && position < kEngineSounds ? engine_sounds_[position].get() : nullptr;
}

// ---- As a race object ----

const HitMask* Vehicle::GetMask(int32_t frame) {
    // Frame 0 asks for the mask of the car as it stands. A raised car shows a ramp picture, so the
    // straight-up mask serves for it. The mask is moved to the picture's present place before it
    // is returned, and it is null when the frame has no canvas.
    const int32_t shown = frame != 0 ? frame : raised_ ? kStraightUp : heading_;
    HitMaskCanvas* canvas = steering_.MaskCanvas(static_cast<int16_t>(shown));
    if (canvas == nullptr) return nullptr;
    canvas->SetMaskPosition(PictureLeft(), PictureTop());
    return &canvas->GetMask();
}

// ---- As a racer ----

void Vehicle::SetHeading(int32_t heading) {
    // Heading 10 becomes 12 and 23 becomes 20. A negative number wraps to a large one in the cast
    // and so ends at 20 as well.
    const auto value = static_cast<uint16_t>(heading);
    heading_ = value < kLowestHeading ? kLowestHeading : value > kHighestHeading ? kHighestHeading : value;
    RefreshFrame();
}

// A speed above kFastest is ignored, not cut down, and the old speed stays. A raised car's wheel
// timer is left alone because ShowRampFrame holds the wheels still. Reaching 0 goes on through
// Stop, which also halts the copy and the sounds.
void Vehicle::SetSpeed(int32_t speed) {
    const auto value = static_cast<uint16_t>(speed);
    if (value > kFastest) return;
    speed_ = value;
    if (!raised_) steering_.SetSpeedRate(speed_);
    PassSpeedToCopy();
    if (speed_ == 0) Stop();
}

// The copy's field is written directly, so a speed of 0 does not run the copy's own Stop from
// here.
void Vehicle::PassSpeedToCopy() {
    if (copy_ == nullptr) return;
    copy_->speed_ = speed_;
    if (!raised_) copy_->steering_.SetSpeedRate(speed_);
}

// Shape 0 throws the car to the right, any other to the left. Only the side is noted here; Move
// turns it into a sideways step once bounce_pending_ is set.
void Vehicle::SetBounce(int32_t shape) {
    bounced_ = true;
    bounce_right_ = shape == 0;
    bounce_left_ = shape != 0;
}

// A hit on the copy counts on its primary, so the two share one total. The sum is made in 32 bits
// and clamped before it is stored, so 65530 plus 20 stays at 65535 instead of wrapping round. The
// car is wrecked only above its durability: with 200, a damage of 200 still drives and 201 stops
// it.
void Vehicle::AddDamage(int32_t amount) {
    Vehicle& primary = primary_ != nullptr ? *primary_ : *this;
    const int32_t damage = std::clamp<int32_t>(primary.damage_ + amount, 0, UINT16_MAX);
    primary.damage_ = static_cast<uint16_t>(damage);
    if (primary.damage_ > primary.stats_.durability) {
        primary.Stop();
        primary.crashed_ = true;
    }
}

void Vehicle::PlaceAt(int32_t x, int32_t y) {
    steering_.MoveTo(x, y);
    if (copy_ != nullptr) copy_->steering_.MoveTo(x, y);
}

// The display is refreshed before the count, so it gets the lap just ended; the new number appears
// with the next refresh.
void Vehicle::CountLap() {
    RefreshHud();
    if (!finished_) ++lap_;
}

void Vehicle::RefreshHud() {
    if (hud_ == nullptr) return;
    const uint16_t damage = primary_ != nullptr ? primary_->damage_ : damage_;
    hud_->Update({lap_, GetRaceTime(), speed_, stats_.top_speed, damage, stats_.durability});
}

void Vehicle::RefreshMinimap() {
    if (minimap_ != nullptr) minimap_->UpdateMarker(this);
}

RaceClock Vehicle::GetRaceTime() const { return controller_ != nullptr ? controller_->GetClock() : RaceClock(); }

// ---- One race tick ----

ShortPtrList<int32_t>* Vehicle::InputList() const {
    // The lists are indexed by the player number less one. Any other car, and a race without a
    // document, has no list, and the callers must take null.
    RootDocument* document = RaceDocument();
    if (document == nullptr || (player_ != kFirstPlayer && player_ != kSecondPlayer)) return nullptr;
    return &document->input_lists[player_ - 1];
}

// The cursor goes round: in a list of three words, position 2 is followed by 0, so a recording
// that runs out begins again.
void Vehicle::SkipRecordedWord() {
    ShortPtrList<int32_t>* list = InputList();
    if (list == nullptr || list->Count() == 0) return;
    const int16_t next = static_cast<int16_t>(list->Cursor() + 1);
    list->SetCursor(next >= list->Count() ? 0 : next);
}

// Tells whether the race is played back, not whether a word was found. With an empty list the
// controls stay as the caller made them, and the keyboard is still not read.
bool Vehicle::ReadPlayback(Controls& controls) {
    if (controller_ == nullptr || controller_->Input() != RaceReferee::InputMode::kPlayback) return false;
    ShortPtrList<int32_t>* list = InputList();
    if (list != nullptr && list->Count() > 0) {
        if (const int32_t* word = list->Current()) controls = Controls::OfWord(*word);
        SkipRecordedWord();
    }
    return true;
}

// The word goes into the list as 0, and ReadInput fills it through this pointer once the keys are
// known. After a successful Append it belongs to the list; a refused word is deleted here.
int32_t* Vehicle::StartRecordedWord() {
    ShortPtrList<int32_t>* list = InputList();
    if (controller_ == nullptr || controller_->Input() != RaceReferee::InputMode::kRecording || list == nullptr) {
        return nullptr;
    }
    auto* word = new int32_t(0);
    // A full list records no more.
    if (list->Append(word) != 0) return word;
    delete word;
    return nullptr;
}

Controls Vehicle::ReadInput() {
    Controls controls;
    if (ReadPlayback(controls)) return controls;
    int32_t* word = StartRecordedWord();
    controls.left = IsVirtualKeyHeld(keys_.left);
    controls.right = IsVirtualKeyHeld(keys_.right);
    controls.accelerate = IsVirtualKeyHeld(keys_.accelerate);
    controls.brake = IsVirtualKeyHeld(keys_.brake);
    // With neither steering key held the car straightens itself: heading 14 steers right, 18
    // steers left and 16 does neither. This happens before the word is written, so a recording
    // holds the straightening too and playback needs no rule of its own.
    if (!controls.left && !controls.right) {
        controls.right = heading_ < kStraightUp;
        controls.left = heading_ > kStraightUp;
    }
    if (word != nullptr) *word = controls.Word();
    return controls;
}

// False for a finished or busy car; true when the tick was used for driving or for starting a spin
// or a jump.
bool Vehicle::Update() {
    if (finished_) return false;
    // Taken before the flying start below, so a car sent off at half its top speed (60 of 120)
    // still counts as having stood, and the skid with its start sound follows.
    const uint16_t entry_speed = speed_;
    const uint16_t entry_heading = heading_;
    const Controls controls = ReadInput();
    if (first_update_ && Kind() == race_kinds::kKeyboardVehicle) {
        first_update_ = false;
        // A flying start.
        if (controls.accelerate) speed_ = WholePart<uint16_t>(stats_.top_speed * 0.5);
    }
    const bool playback = controller_ != nullptr && controller_->Input() == RaceReferee::InputMode::kPlayback;
    // A jump, a spin or a movie has the car, and none of the driving below runs until its end
    // clears busy_.
    if (busy_) {
        RefreshHud();
        if (playback) SkipRecordedWord();
        if (movie_missing_) EndMovie();
        return false;
    }
    if (crash_pending_) {
        crash_pending_ = false;
        StartCrash();
        if (playback) SkipRecordedWord();
        return true;
    }
    // Unlike crash_pending_, this flag stays set until EndJump clears it; busy_ keeps the branch
    // from being reached again in the meantime.
    if (jump_pending_) {
        StartJump();
        if (playback) SkipRecordedWord();
        return true;
    }
    // A car about to be bounced or pushed neither steers nor changes speed by its keys, and its
    // repair waits too. Move uses up these flags later in the same tick.
    const bool held_back = bounce_pending_ || pushed_back_ || pushed_forward_;
    if (raised_) {
        ShowRampFrame();
        if (copy_ != nullptr) copy_->ShowRampFrame();
    } else if (crashed_ && !held_back) {
        // Wrecked: the repair's movie.
        PlayMovie(crash_movie_.get());
    }

    bool skid = false;
    if (!finished_ && !raised_ && !held_back) {
        // Each steering key turns only while it is held: the timer counts
        // the ticks of the interval, and at its end the car turns.
        if (controls.left) {
            // One timer serves both directions. At the outermost heading it counts on past the
            // interval, so the first turn back comes without a wait.
            if (heading_ == kLowestHeading || steering_timer_ < steering_interval_) {
                ++steering_timer_;
            } else {
                steering_timer_ = 0;
                TurnStep(kTurnLeft);
                if (copy_ != nullptr) copy_->TurnStep(kTurnLeft);
                // A turn taken faster than the handling slides: with handling 60 a turn at speed
                // 61 skids and one at 60 does not.
                if (stats_.handling < speed_) skid = true;
            }
        }
        if (controls.right) {
            if (heading_ == kHighestHeading || steering_timer_ < steering_interval_) {
                ++steering_timer_;
            } else {
                steering_timer_ = 0;
                TurnStep(kTurnRight);
                if (copy_ != nullptr) copy_->TurnStep(kTurnRight);
                if (stats_.handling < speed_) skid = true;
            }
        }
    }
    if (!finished_ && !held_back) {
        // Likewise the car speeds up only while accelerate is held.
        const double half_top = stats_.top_speed * 0.5;
        if (controls.accelerate) {
            // The interval is waited out only from half the top speed on; below that the car gains
            // on every tick.
            if (acceleration_timer_ < acceleration_interval_ && speed_ >= half_top) {
                ++acceleration_timer_;
            } else {
                acceleration_timer_ = 0;
                if (speed_ < stats_.top_speed) {
                    int32_t faster = speed_ + 1;
                    // With a top speed of 200 a standing car jumps to 60, then gains 3 a tick
                    // until it reaches 102. From there it gains 1 at each end of the interval, or
                    // 2 while it is behind its opponent.
                    if (entry_speed == 0) {
                        faster = WholePart(stats_.top_speed * 0.3);
                    } else if (speed_ < half_top) {
                        faster = speed_ + 3;
                    } else if (Behind()) {
                        // One below the top speed the gain falls back to 1, so a car catching up
                        // goes from 198 or 199 to exactly 200.
                        faster = speed_ < stats_.top_speed - 1 ? speed_ + 2 : speed_ + 1;
                    }
                    SetSpeed(faster);
                }
            }
        }
        if (controls.brake) {
            // Above 10 the brake takes 2 a tick, then 1, so the speed comes down to 0 without
            // passing below it: 12, 10, 9 and so on.
            if (speed_ > 10) {
                SetSpeed(speed_ - 2);
            } else if (speed_ >= 1) {
                SetSpeed(speed_ - 1);
            }
        }
    }
    if (entry_speed == 0 && speed_ != 0) ShowSkid(true);
    if (entry_speed != 0 && speed_ == 0) PlayUnlessPlaying(stop_sound_);
    if (speed_ == 0) {
        if (run_sound_ != nullptr) run_sound_->Stop();
        RefreshHud();
    }
    EngineSound(controls.accelerate, controls.brake);

    // The car that is behind covers 30 per cent more ground, while its speed and the display stay
    // as they are: at speed 100 it moves as if at 130.
    const int32_t bonus = Behind() ? WholePart(speed_ * 0.3) : 0;
    if (!skid || held_back) {
        Move(speed_ + bonus, heading_);
    } else {
        // With the catching-up bonus a skidding car keeps its full distance and takes the new
        // heading.
        if (bonus != 0) {
            Move(speed_ + bonus, heading_);
        } else {
            // A skid slides on in the old direction.
            Move(WholePart(speed_ * 0.8), entry_heading);
        }
        ShowSkid(false);
    }
    RefreshFrame();
    RefreshHud();
    RefreshMinimap();
    return true;
}

// Tests one offset from the car's place and tells whether the move ends there. CollideCurrent
// reports through flags on this car, which are read in order: lap wrap, bounce, another car, jump.
// A hit that leaves none of them set does not stop the car. On a stop move_x and move_y become the
// last offset that was clear; on a lap wrap only wrapped is set.
bool Vehicle::StopsAt(int32_t dx, int32_t dy, int32_t distance, int32_t previous_x, int32_t previous_y,
                      int32_t& move_x, int32_t& move_y, bool& wrapped) {
    if (course_ == nullptr || !course_->CollideCurrent(this, dx, dy)) return false;
    if (lap_wrap_) {
        wrapped = true;
        return true;
    }
    if (bounced_) {
        move_x = previous_x;
        move_y = previous_y;
        // The distance is three quarters of the speed. With a top speed of 100, speed 67 gives 50
        // and only bounces, while 68 gives 51 and may spin the car.
        if (stats_.top_speed * 0.5 >= distance) {
            bounce_pending_ = true;
        } else {
            CrashOnHardHit(distance);
        }
        return true;
    }
    if (vehicle_contact_) {
        move_x = previous_x;
        move_y = previous_y;
        CrashOnHardHit(distance);
        if (controller_ != nullptr) controller_->MarkLeader();
        return true;
    }
    if (jump_pending_) {
        // The car takes off from the step before the jump's band.
        move_x = previous_x;
        move_y = previous_y;
        return true;
    }
    return false;
}

// The spin is only marked here, and the next Update starts it. NextRaceRotation is asked last, so
// a soft hit does not call it; swapping the tests would change how often it is called.
void Vehicle::CrashOnHardHit(int32_t distance) {
    if (stats_.top_speed * 0.5 < distance && NextRaceRotation() == 0) crash_pending_ = true;
}

void Vehicle::Move(int32_t speed, int32_t heading) {
    if (finished_ || busy_) return;
    // Cleared before any collision test, so that StopsAt sees only what this move ran into.
    vehicle_contact_ = false;
    bounced_ = false;
    const int32_t distance = WholePart(speed * 0.75);
    const Direction direction = DirectionEntry(DirectionOfHeading(heading));
    // Following the course can finish the race for this car, so finished_ is tested a second time
    // before anything moves.
    FollowCourse(0);
    if (finished_) return;

    int32_t move_x = 0;
    int32_t move_y = 0;
    if (bounce_pending_) {
        const int32_t step = bounce_right_ ? kBounceStep : bounce_left_ ? -kBounceStep : 0;
        // The sideways step is tested for the sake of the lap line alone. Other marks it leaves do
        // not block the step, and the bounce flags are cleared straight after.
        if (course_ != nullptr) course_->CollideCurrent(this, step, 0);
        if (lap_wrap_) return;
        bounce_pending_ = false;
        bounced_ = false;
        bounce_right_ = false;
        bounce_left_ = false;
        move_x = step;
    } else if (pushed_back_) {
        // Thrown back down the course by the bump, and slowed.
        move_y = kPushStep;
        SetSpeed(WholePart(speed_ * 0.8));
        ShowBump();
        pushed_back_ = false;
    } else if (pushed_forward_) {
        move_y = -kPushStep;
        ShowBump();
        pushed_forward_ = false;
    } else {
        // Sub-steps of 10 units, as many as distance div 12, then the whole
        // distance.
        const int32_t steps = distance / 12;
        int32_t previous_x = 0;
        int32_t previous_y = 0;
        bool stopped = false;
        bool wrapped = false;
        for (int32_t i = 1; i <= steps && !stopped; ++i) {
            // Offsets count from where the car stood at the start of the move, not from the
            // sub-step before. A distance of 50 tests 10, 20, 30 and 40 here and then 50 below, so
            // a fast car does not pass over something narrow. Driving up the course makes y
            // smaller, hence the minus for dy.
            const int32_t dx = WholePart(kSubStep * i * direction.cos);
            const int32_t dy = WholePart(-kSubStep * i * direction.sin);
            stopped = StopsAt(dx, dy, distance, previous_x, previous_y, move_x, move_y, wrapped);
            previous_x = dx;
            previous_y = dy;
        }
        if (!stopped && distance != 0) {
            const int32_t dx = WholePart(distance * direction.cos);
            const int32_t dy = WholePart(-distance * direction.sin);
            if (!StopsAt(dx, dy, distance, previous_x, previous_y, move_x, move_y, wrapped)) {
                move_x = dx;
                move_y = dy;
            }
        }
        // The lap wrap has already begun its movie, so the car stays where it is.
        if (wrapped) return;
    }
    if (turning_) TurnWithRoad(move_x, move_y);
    MoveBy(move_x, move_y);
}

// Turns the car by one step with a curving road and bends the move to match. The point the car
// would reach is turned about the point AdvanceCurve gives, and the result is made an offset again
// for MoveBy. When the curve has no further step, turning_ goes off and the move stays straight.
void Vehicle::TurnWithRoad(int32_t& move_x, int32_t& move_y) {
    PieceKind kind = PieceKind::kStraight;
    int32_t px = 0;
    int32_t py = 0;
    if (course_ == nullptr || !course_->AdvanceCurve(kind, px, py)) {
        turning_ = false;
        return;
    }
    // With the road: counter-clockwise on a right turn, clockwise on a left.
    const bool right_turn = kind == PieceKind::kRightTurn;
    // Only this car is turned here; the copy gets its heading from SyncCopy, inside the MoveBy
    // that follows.
    TurnStep(right_turn ? kTurnLeft : kTurnRight);
    const int32_t x = CentreX();
    const int32_t y = CentreY();
    const TurnedPoint to = TurnAbout(px, py, x + move_x, y + move_y, right_turn ? -1 : 1);
    move_x = to.x - x;
    move_y = to.y - y;
}

// The dy lets a jump ask about the place it is about to reach, while Move passes 0 for where the
// car stands. The minimap is redrawn only when ScrollCheck reports true.
void Vehicle::FollowCourse(int32_t dy) {
    if (course_ != nullptr && course_->ScrollCheck(CentreY() + dy)) RefreshMinimap();
}

// ---- Its other operations ----

void Vehicle::TurnStep(int32_t direction) {
    // Headings go round in 32 steps, so 0 and 31 are neighbours, but a car already at 12 or 20
    // does not turn past that limit.
    if (direction == kTurnLeft) {
        if (heading_ != kLowestHeading) heading_ = heading_ == 0 ? 31 : heading_ - 1;
    } else if (heading_ != kHighestHeading) {
        heading_ = heading_ == 31 ? 0 : heading_ + 1;
    }
    UpdateDamageEffects();
    RefreshFrame();
}

// A raised car keeps the picture ShowRampFrame gave it, and a hidden shadow is not brought back
// from here.
void Vehicle::RefreshOwnFrame() {
    if (!raised_) steering_.SetFrame(static_cast<int16_t>(heading_));
    if (shadow_shown_) RefreshOwnShadow();
}

void Vehicle::RefreshFrame() {
    for (Vehicle* car : {this, copy_.get()}) {
        // This leaves the method instead of going on to the next car, so a busy or finished car
        // keeps its copy's picture as it is too.
        if (car == nullptr || car->busy_ || car->finished_) return;
        car->RefreshOwnFrame();
    }
}

// Calling this also marks the shadow as shown, so a caller that must respect a hidden one tests
// shadow_shown_ first. All shadows are hidden and then the heading's own is laid under the car; a
// heading without one leaves none showing.
void Vehicle::RefreshOwnShadow() {
    shadow_shown_ = true;
    for (const std::unique_ptr<ImageProxy>& shadow : shadows_) shadow->Hide();
    if (ImageProxy* shadow = Shadow(heading_ - kFirstShadowHeading)) {
        shadow->CentreOn(CentreX(), CentreY());
        shadow->Show();
    }
    // Smoke and fire with it, at every tick's frame too.
    UpdateDamageEffects();
}

void Vehicle::RefreshShadow() {
    RefreshOwnShadow();
    if (copy_ != nullptr) copy_->RefreshOwnShadow();
}

// The interval is derived from the statistic, so changing stats_.handling without this setter
// would leave the old wait in force.
void Vehicle::SetHandling(int32_t handling) {
    stats_.handling = static_cast<uint16_t>(handling);
    steering_interval_ = IntervalOf(stats_.handling);
}

void Vehicle::SetAcceleration(int32_t acceleration) {
    stats_.acceleration = static_cast<uint16_t>(acceleration);
    acceleration_interval_ = IntervalOf(stats_.acceleration);
}

namespace {

// The change of handling and acceleration, and of top speed, that a set of
// tyres brings on each terrain (jungle, rural, tundra, desert).
struct TyreChange {
    // The terrain's number is the index into by_terrain, so the columns must keep the order of the
    // Terrain values. Code 41 on tundra takes 20 from handling and acceleration and 10 from the
    // top speed.
    int32_t code;
    std::array<std::array<int16_t, 2>, kTerrainCount> by_terrain;
};
constexpr TyreChange kTyreChanges[] = {
    {41, {{{10, 10}, {-10, -5}, {-20, -10}, {5, 5}}}},
    {42, {{{5, 5}, {0, 0}, {-10, -5}, {10, 10}}}},
    {43, {{{-10, -5}, {10, 10}, {-20, -10}, {-5, -5}}}},
    {74, {{{-10, -5}, {-10, -5}, {10, 10}, {-10, -5}}}},
};

// A statistic lowered below 0 stays at 0 rather than wrapping round.
int32_t ChangedStat(uint16_t value, int32_t change) { return std::max(0, value + change); }

}  // namespace

// The change is added to the present statistics, so a second call comes on top of the first. An
// unlisted code is remembered but changes nothing. On jungle, code 42 lifts a handling of 50 to
// 55, which shortens the steering interval from 2 ticks to 1.
void Vehicle::AdjustForTires(int32_t tire_code) {
    tire_code_ = tire_code;
    for (const TyreChange& tyres : kTyreChanges) {
        if (tyres.code != tire_code) continue;
        const auto& change = tyres.by_terrain[static_cast<size_t>(RaceTerrain())];
        SetHandling(ChangedStat(stats_.handling, change[0]));
        SetAcceleration(ChangedStat(stats_.acceleration, change[0]));
        stats_.top_speed = static_cast<uint16_t>(ChangedStat(stats_.top_speed, change[1]));
        return;
    }
}

// Laps decide first and course tiles only within the same lap. Two cars on one tile are both not
// behind, so neither gets the bonus.
bool Vehicle::Behind() {
    if (opponent_ == nullptr) return false;
    if (lap_ != opponent_->lap_) return lap_ < opponent_->lap_;
    return GetCourseSpot().tile < opponent_->GetCourseSpot().tile;
}

// The order matters: the effects and the copy are placed from the car's new centre, so the
// steering view moves first. The stage then scrolls by the opposite amount, which holds the car
// steady in view while the road passes.
void Vehicle::MoveBy(int32_t dx, int32_t dy) {
    steering_.MoveTo(steering_.StoredX() + dx, steering_.StoredY() + dy);
    if (HasEffects()) {
        smoke_->Place();
        fire_->Place();
        skid_->Place();
        rub_->MoveTo(CentreX(), CentreY() + kRubBelow);
        peel_out_->MoveTo(CentreX(), CentreY() + kPeelOutBelow);
    }
    SyncCopy();
    if (course_ != nullptr) course_->ScrollStageBy(-dx, -dy);
}

void Vehicle::SyncCopy() {
    if (copy_ == nullptr) return;
    const CourseSpot mine = GetCourseSpot();
    CourseSpot theirs = copy_->GetCourseSpot();
    const bool turn = mine.kind == PieceKind::kLeftTurn || mine.kind == PieceKind::kRightTurn;
    // A course a tile on has left the car's turn at the step its own car
    // turned it to: the copy stands on that step's road, as on the same
    // turn. (A course a tile back shows the turn unturned, the car's own
    // step away.)
    if (turn && theirs.tile == mine.tile + 1 && copy_->course_ != nullptr) {
        if (TrackTile* left = copy_->course_->Tiles().ItemAt(static_cast<int16_t>(mine.tile))) {
            theirs = {mine.tile, left->Kind(), left->CurveStep(), left->CentreX(), left->CentreY()};
        }
    }
    const bool other_step = turn && mine.variant != theirs.variant;
    // The sign of the difference as the road turns: a left turn turns the
    // picture clockwise from step to step, a right turn the other way.
    const bool plus =
        mine.kind == PieceKind::kLeftTurn ? theirs.variant >= mine.variant : theirs.variant < mine.variant;
    const int32_t sign = plus ? 1 : -1;
    if (other_step && mine.tile == theirs.tile) {
        // On the same turn the copy is turned by the steps its course is away. In a left turn with
        // this car at step 1 and the copy's course at 3, the copy gets this heading plus 2 and its
        // place is turned 2 steps about the turn's centre.
        const int32_t steps = sign * std::abs(mine.variant - theirs.variant);
        copy_->SetHeading(heading_ + steps);
        const TurnedPoint to = TurnAbout(theirs.centre_x, theirs.centre_y, CentreX(), CentreY(), steps);
        copy_->steering_.MoveTo(to.x, to.y);
    } else if (other_step && std::abs(mine.tile - theirs.tile) == 1) {
        // The courses are a tile apart, so the copy keeps this car's place and differs only in
        // heading, by this car's own step in the turn.
        copy_->SetHeading(heading_ + sign * mine.variant);
        copy_->steering_.MoveTo(CentreX(), CentreY());
    } else {
        copy_->steering_.MoveTo(CentreX(), CentreY());
        copy_->SetHeading(heading_);
    }
    // A bump slows the copy alone; from here it goes at its car's speed again.
    PassSpeedToCopy();
    // On a shared turn the heading is set before the copy moves, so the shadow is laid again at
    // the final place.
    copy_->RefreshOwnShadow();
}

// Called on the car that was run into. Both cars take the same basic damage, and the one with less
// durability loses more speed. With durability 350 here and 100 for the mover, the gap of 250
// counts as 2, so each takes 100 times 2 times 0.5, which is 100. The mover then drops to 0.6 of
// its speed and this car to 0.9.
void Vehicle::OnHit(Racer* mover) {
    auto* moving = dynamic_cast<Vehicle*>(mover);
    if (moving == nullptr || moving == this) return;
    // This is the mark the mover's StopsAt reads once its collision test returns.
    moving->vehicle_contact_ = true;
    moving->ShowBump();
    const int32_t mine = stats_.durability;
    const int32_t theirs = moving->stats_.durability;
    // The weaker car takes the bump by the gap in whole hundreds.
    const auto share = [](int32_t gap) { return gap / 100 != 0 ? static_cast<double>(gap / 100) : 0.05; };
    int32_t damage = 0;
    double mover_factor = 0.8;
    double hit_factor = 0.9;
    if (mine > theirs) {
        damage = WholePart(theirs * share(mine - theirs) * 0.5);
        mover_factor = 0.6;
        hit_factor = 0.9;
    } else if (theirs > mine) {
        damage = WholePart(mine * share(theirs - mine) * 0.5);
        mover_factor = 0.9;
        hit_factor = 0.6;
    } else {
        damage = WholePart(mine * 0.05);
    }
    // Each car is hurt by the other's collision bonus, 5 points for each unit of it.
    moving->AddDamage(damage + 5 * collision_bonus_);
    AddDamage(damage + 5 * moving->collision_bonus_);
    moving->SetSpeed(WholePart(moving->speed_ * mover_factor));
    SetSpeed(WholePart(speed_ * hit_factor));
}

// Works only while the controller reports the same tile. The sign of steps picks the side and the
// heading changes by one step, while the place is turned by the full number of steps.
void Vehicle::RotateBy(int32_t px, int32_t py, int32_t steps) {
    if (controller_ == nullptr || !controller_->SameTile()) return;
    TurnStep(steps > 0 ? kTurnRight : kTurnLeft);
    const TurnedPoint to = TurnAbout(px, py, CentreX(), CentreY(), steps);
    steering_.MoveTo(to.x, to.y);
    if (shadow_shown_) RefreshOwnShadow();
}

void Vehicle::RotateLeft(int32_t px, int32_t py) { RotateBy(px, py, -1); }
void Vehicle::RotateRight(int32_t px, int32_t py) { RotateBy(px, py, 1); }

// Several paths may report one stop in the same tick, and the test keeps them from starting the
// sound over again.
void Vehicle::PlayUnlessPlaying(SoundProxy* sound) {
    if (sound != nullptr && !sound->IsPlaying()) sound->Play();
}

void Vehicle::Stop() {
    // Set directly: SetSpeed calls Stop at 0, so going through it would never end.
    speed_ = 0;
    steering_.Stop();
    if (copy_ != nullptr) copy_->Stop();
    if (run_sound_ != nullptr) run_sound_->Stop();
    PlayUnlessPlaying(stop_sound_);
    StopEngineSounds();
}

void Vehicle::Pause() {
    if (finished_) return;
    // Saved before Stop sets the speed to 0; Resume takes it back from here.
    saved_speed_ = speed_;
    running_ = false;
    Stop();
}

void Vehicle::Resume() {
    if (finished_) return;
    running_ = true;
    // Written without the setter, so the copy does not hear of it here; it gets the speed at its
    // car's next move.
    speed_ = saved_speed_;
    // Under a spin or a jump the wheels wait for that view's end, which
    // starts them again.
    for (Vehicle* car : {this, copy_.get()}) {
        if (car != nullptr && !car->crash_.InProgress() && !car->tilt_.IsRunning()) car->steering_.Start();
    }
}

void Vehicle::SaveSnapshot(RaceSnapshot& snapshot) {
    RacerSnapshot& block = snapshot.racers[SnapshotBlock(player_)];
    block.x = CentreX();
    block.y = CentreY();
    block.speed = static_cast<int16_t>(speed_);
    // Unsigned counters are stored as signed 16-bit words and cast back by RestoreSnapshot, so
    // even a damage above 32767 returns unchanged.
    block.damage = static_cast<int16_t>(damage_);
    block.heading = static_cast<int16_t>(heading_);
    block.lap = lap_;
    block.acceleration_timer = static_cast<int16_t>(acceleration_timer_);
    block.steering_timer = static_cast<int16_t>(steering_timer_);
    block.acceleration_interval = static_cast<int16_t>(acceleration_interval_);
    block.steering_interval = static_cast<int16_t>(steering_interval_);
    block.running = running_;
    block.busy = busy_;
    block.turning = turning_;
    block.crash_pending = crash_pending_;
    block.bounce_pending = bounce_pending_;
    block.pushed_back = pushed_back_;
    block.pushed_forward = pushed_forward_;
    block.jump_pending = jump_pending_;
    block.crashed = crashed_;
    block.vehicle_contact = vehicle_contact_;
    block.bounced = bounced_;
    block.bounce_right = bounce_right_;
    block.bounce_left = bounce_left_;
    block.raised = raised_;
    block.ramp_step = ramp_step_;
    block.shadow_shown = shadow_shown_;
    block.lap_wrap = lap_wrap_;
    block.saved_speed = static_cast<int16_t>(saved_speed_);
    block.first_update = first_update_;
}

void Vehicle::RestoreSnapshot(const RaceSnapshot& snapshot) {
    // The stored x and y are not used here: the car's state comes back, but its place is left as
    // it is.
    const RacerSnapshot& block = snapshot.racers[SnapshotBlock(player_)];
    // Raised first: the speed's setter leaves a raised car's wheels still.
    raised_ = block.raised;
    SetHeading(block.heading);
    SetSpeed(block.speed);
    damage_ = static_cast<uint16_t>(block.damage);
    lap_ = block.lap;
    steering_timer_ = static_cast<uint16_t>(block.steering_timer);
    acceleration_timer_ = static_cast<uint16_t>(block.acceleration_timer);
    steering_interval_ = static_cast<uint16_t>(block.steering_interval);
    acceleration_interval_ = static_cast<uint16_t>(block.acceleration_interval);
    running_ = block.running;
    // Whatever kept it busy (a spin, a jump, a movie) is not resumed.
    busy_ = false;
    turning_ = block.turning;
    crash_pending_ = block.crash_pending;
    bounce_pending_ = block.bounce_pending;
    pushed_back_ = block.pushed_back;
    pushed_forward_ = block.pushed_forward;
    jump_pending_ = block.jump_pending;
    crashed_ = block.crashed;
    vehicle_contact_ = block.vehicle_contact;
    bounced_ = block.bounced;
    bounce_right_ = block.bounce_right;
    bounce_left_ = block.bounce_left;
    ramp_step_ = block.ramp_step;
    shadow_shown_ = block.shadow_shown;
    lap_wrap_ = block.lap_wrap;
    saved_speed_ = static_cast<uint16_t>(block.saved_speed);
    first_update_ = block.first_update;
}

void Vehicle::Start() {
    finished_ = false;
    running_ = true;
}

// Fields are set directly and not through SetSpeed or SetHeading, so no stop sound plays and no
// picture is redrawn midway. The statistics stay as they are, tyre changes included.
void Vehicle::Reset() {
    speed_ = 0;
    heading_ = kStraightUp;
    lap_ = 1;
    running_ = false;
    steering_timer_ = 0;
    acceleration_timer_ = 0;
    finished_ = busy_ = turning_ = crash_pending_ = bounce_pending_ = false;
    pushed_back_ = pushed_forward_ = jump_pending_ = crashed_ = vehicle_contact_ = false;
    bounced_ = bounce_right_ = bounce_left_ = raised_ = lap_wrap_ = movie_missing_ = false;
    damage_ = 0;
    shadow_shown_ = true;
    first_update_ = true;
    // With no movie awaited, a late end of one from the race before is not taken by OnMovieEnded.
    waiting_movie_ = nullptr;
    // A spin or a jump of the race before ends here, for the car and its
    // copy, so that its end never reaches this race.
    crash_.Cancel();
    tilt_.Cancel();
    if (copy_ != nullptr) {
        copy_->crash_.Cancel();
        copy_->tilt_.Cancel();
        copy_->busy_ = false;
    }
    steering_.Stop();
    steering_.Hide();
    steering_.Reset();
    RefreshHud();
    RefreshMinimap();
}

Racer::CourseSpot Vehicle::GetCourseSpot() {
    CourseSpot spot;
    if (course_ == nullptr) return spot;
    const RaceCourse::Position position = course_->GetPosition();
    spot.tile = position.index;
    spot.kind = position.kind;
    spot.variant = position.step;
    spot.centre_x = position.centre_x;
    spot.centre_y = position.centre_y;
    return spot;
}

// The car and its copy go up and down together. While raised_ is set Update does not steer, the
// mask is the straight-up one, and the picture follows the ramp step instead of the heading.
void Vehicle::SetRamp(bool raised, int16_t step) {
    for (Vehicle* car : {this, copy_.get()}) {
        if (car == nullptr) continue;
        car->raised_ = raised;
        car->ramp_step_ = step;
        if (step == kLastRamp) car->steering_.Start();
    }
}

void Vehicle::ShowRampFrame() {
    steering_.Stop();
    // Steps 0 to 2 have a borrowed ramp picture each; from step 3 on, or for a negative step, the
    // car is shown straight up.
    if (ramp_step_ >= kLastRamp || ramp_step_ < 0) {
        steering_.SetFrame(kStraightUp);
        return;
    }
    // The borrowed pictures exist without turning wheels, so the sub-frame goes back to 0 before
    // the frame is changed.
    steering_.SetSub(0);
    steering_.SetFrame(ramp_step_);
}

void Vehicle::StartJump() {
    // The copy climbs, and spins out below, at its car's speed.
    PassSpeedToCopy();
    for (Vehicle* car : {this, copy_.get()}) {
        // A jump already under way is left to run, so a second request does not begin it again.
        if (car == nullptr || car->tilt_.IsRunning()) continue;
        car->steering_.Stop();
        car->busy_ = true;
        car->tilt_.Start();
    }
}

// Called by the tilt view once it has landed. Both flags must go: busy_ would hold the car still,
// and jump_pending_ would start the same jump again on the next tick.
void Vehicle::EndJump() {
    busy_ = false;
    jump_pending_ = false;
}

void Vehicle::StartCrash() {
    PassSpeedToCopy();
    for (Vehicle* car : {this, copy_.get()}) {
        if (car == nullptr) continue;
        // Counted once a crash: the copy only shows its primary's.
        if (car->primary_ == nullptr) {
            if (RootDocument* document = RaceDocument()) ++document->crash_count;
        }
        car->steering_.Stop();
        // Set before the spin starts, so the car is held for as long as the spin has it; EndCrash
        // lets it go.
        car->busy_ = true;
        car->crash_.Start();
    }
}

void Vehicle::EndCrash() {
    // The heading comes first, because the MoveBy below passes it on to the copy through SyncCopy.
    heading_ = kStraightUp;
    if (player_ == kFirstPlayer || player_ == kSecondPlayer) {
        // The player's car is put back in the middle of the road and pays a fifth of its
        // durability, 40 of 200. A copy skips this, or the shared damage would be charged twice.
        MoveBy(kRoadCentreX - CentreX(), 0);
        AddDamage(WholePart(stats_.durability * 0.2));
    }
    steering_.SetFrame(kStraightUp);
    steering_.Start();
    RefreshShadow();
    busy_ = false;
    // Standing, on a resume too when the crash ended in a pause.
    saved_speed_ = 0;
    SetSpeed(0);
}

// Hits still waiting are dropped, so none of them strikes after the stop. lap_wrap_ ends the move
// under way and later tells EndMovie to repair the car completely.
void Vehicle::StartLapWrap() {
    lap_wrap_ = true;
    crash_pending_ = bounce_pending_ = pushed_back_ = pushed_forward_ = false;
    crashed_ = vehicle_contact_ = bounced_ = false;
    PlayMovie(wrap_movie_.get());
}

std::unique_ptr<MovieProxy> Vehicle::MakeMovie(std::string_view name) {
    auto movie = std::make_unique<MovieProxy>(name, &media_events_, nullptr);
    movie->SetLayer(kMovieLayer);
    if (course_ != nullptr) course_->Stage().AdoptActor(movie.get());
    return movie;
}

void Vehicle::SetCrashMovie(std::string_view name) {
    // A car waiting for the movie replaced waits no more.
    if (crash_movie_ != nullptr && waiting_movie_ == crash_movie_.get()) EndMovie();
    // The assignment destroys the old movie, so waiting_movie_ must no longer point at it by now.
    crash_movie_ = MakeMovie(name);
}

void Vehicle::SetWrapMovie(std::string_view name) {
    // As with the crash movie, the wait has to end before the old movie is destroyed below.
    if (wrap_movie_ != nullptr && waiting_movie_ == wrap_movie_.get()) EndMovie();
    wrap_movie_ = MakeMovie(name);
}

// The wreck's repair and the lap wrap both come through here. busy_ is set before the movie is
// looked at, so the car is held even if there is nothing to show.
void Vehicle::PlayMovie(MovieProxy* movie) {
    busy_ = true;
    waiting_movie_ = movie;
    // A movie the title lacks would never end: the car waits one tick, so
    // a pit stop still holds the car for the rest of its step.
    if (movie == nullptr || movie->BoundActor() == nullptr) {
        movie_missing_ = true;
        return;
    }
    movie->MoveTo(CentreX() + kMovieFromCentre, CentreY() + kMovieFromCentre);
    movie->Show();
    movie->Play();
}

// Takes only the end of the movie being waited for; for any other source it returns false, and the
// event goes on to the next handler.
bool Vehicle::OnMovieEnded(const NameRecord* source) {
    if (waiting_movie_ == nullptr || !waiting_movie_->IsSource(source)) return false;
    waiting_movie_->Hide();
    EndMovie();
    return true;
}

// After a lap wrap the damage is 0 and smoke and fire stop. After a wreck it is set to 40 per cent
// of the durability: with 200 that is 80, above the smoke's limit of 66 but below the fire's 132,
// so the car drives on smoking.
void Vehicle::EndMovie() {
    waiting_movie_ = nullptr;
    movie_missing_ = false;
    busy_ = false;
    crashed_ = false;
    if (lap_wrap_) {
        lap_wrap_ = false;
        damage_ = 0;
        if (HasEffects()) {
            smoke_->Stop();
            fire_->Stop();
        }
    } else {
        damage_ = WholePart<uint16_t>(stats_.durability * 0.4);
    }
}

// A finished picture is hidden and rewound, ready for its next start. Among the bump flashes only
// the one last shown is compared.
bool Vehicle::OnSpriteEnded(const NameRecord* source) {
    SpriteProxy* ended = nullptr;
    for (SpriteProxy* sprite : {rub_.get(), peel_out_.get(), Bump(current_bump_)}) {
        if (sprite != nullptr && sprite->IsSource(source)) ended = sprite;
    }
    if (ended == nullptr) return false;
    ended->Hide();
    ended->Rewind();
    return true;
}

// ---- Its effects and engine sounds ----

void Vehicle::UpdateDamageEffects() {
    // Smoke begins above 33 per cent of the durability and fire above 66, and past the second
    // limit both are shown. The damage and durability are read from the primary, where hits are
    // counted.
    if (!HasEffects()) return;
    const Vehicle& primary = primary_ != nullptr ? *primary_ : *this;
    const double durability = primary.stats_.durability;
    for (const auto& [effect, share] : {std::pair{smoke_.get(), 0.33}, std::pair{fire_.get(), 0.66}}) {
        if (primary.damage_ > durability * share) {
            effect->Place();
            effect->ShowAt(heading_);
        } else {
            effect->Stop();
        }
    }
}

// The sound belongs to pulling away from a standstill; a skid in a turn is shown without it.
void Vehicle::ShowSkid(bool with_sound) {
    if (!HasEffects()) return;
    skid_->Place();
    skid_->ShowAt(heading_);
    if (with_sound) PlayUnlessPlaying(start_sound_);
}

void Vehicle::ShowRub() {
    // A rub already playing is not restarted, since MoveBy carries it along with the car.
    if (rub_ == nullptr || rub_->IsPlaying()) return;
    RestartSprite(*rub_, CentreX(), CentreY() + kRubBelow);
}

// One flash at a time: while one plays, further bumps add none. The choice is random, or the first
// when there is no document, and it is noted in current_bump_ so that OnSpriteEnded can recognise
// its end.
void Vehicle::ShowBump() {
    for (const std::unique_ptr<SpriteProxy>& bump : bumps_) {
        if (bump->IsPlaying()) return;
    }
    RootDocument* document = RaceDocument();
    const int32_t k = std::clamp(document != nullptr ? document->RandomInt(0, kBumps - 1) : 0, 0, kBumps - 1);
    for (const std::unique_ptr<SpriteProxy>& bump : bumps_) bump->Hide();
    current_bump_ = static_cast<int16_t>(k);
    RestartSprite(*bumps_[k], CentreX() - kBumpLeft, CentreY());
}

void Vehicle::HideOwnShadowsAndEffects() {
    // Without this the next frame refresh would bring the shadow back.
    shadow_shown_ = false;
    for (const std::unique_ptr<ImageProxy>& shadow : shadows_) shadow->Hide();
    if (HasEffects()) {
        smoke_->Stop();
        fire_->Stop();
    }
}

void Vehicle::HideShadowsAndEffects() {
    HideOwnShadowsAndEffects();
    if (copy_ != nullptr) copy_->HideOwnShadowsAndEffects();
}

void Vehicle::StopEngineSounds() {
    // Forgotten too, so that the next tick's sound starts again (after a
    // pause, at the same level).
    current_engine_ = partner_engine_ = kNoEngineSound;
    if (!HasEffects()) return;
    for (const std::unique_ptr<SoundProxy>& sound : engine_sounds_) sound->Stop();
}

// Stops what was playing and makes the pair at this position the current one, without starting it.
// The caller plays the first take.
void Vehicle::SwitchEngineSound(int16_t position, bool stop_all) {
    if (stop_all) {
        StopEngineSounds();
    } else {
        for (const int16_t old : {current_engine_, partner_engine_}) {
            if (SoundProxy* sound = EngineSoundAt(old)) sound->Stop();
        }
    }
    // Set after the stopping, because StopEngineSounds forgets both positions.
    current_engine_ = position;
    partner_engine_ = static_cast<int16_t>(position + 1);
}

// Runs on every driving tick, so a sound is started only when the level changes or its pair has
// fallen silent. Computer cars and cars without effects make no engine sound.
void Vehicle::EngineSound(bool accelerate, bool brake) {
    if (Kind() == race_kinds::kComputerVehicle || !HasEffects()) return;
    if (speed_ == 0) {
        StopEngineSounds();
        return;
    }
    if ((accelerate && speed_ < stats_.top_speed) || brake) {
        // Accelerating wins when both keys are held below the top speed. At the top speed
        // accelerate alone counts as steady driving and uses the levels below.
        const int16_t position = accelerate && speed_ < stats_.top_speed ? kAccelerating : kBraking;
        if (current_engine_ != position) SwitchEngineSound(position, true);
        SoundProxy* current = EngineSoundAt(current_engine_);
        SoundProxy* partner = EngineSoundAt(partner_engine_);
        if (!current->IsPlaying() && !partner->IsPlaying()) current->Play();
        return;
    }
    int16_t position = 0;
    // With a top speed of 200, speed 120 is not above 170 or 140 but is above 100, the third
    // share, which gives position 4, level 3. A speed of 70 or less keeps position 0.
    for (size_t level = 0; level < std::size(kEngineShares); ++level) {
        // A top speed of 0 counts as the highest share.
        if (stats_.top_speed == 0 || speed_ > stats_.top_speed * kEngineShares[level]) {
            position = static_cast<int16_t>(2 * (std::size(kEngineShares) - level));
            break;
        }
    }
    if (position == current_engine_) return;
    SwitchEngineSound(position, false);
    EngineSoundAt(current_engine_)->Play();
}

// The two takes hand over to each other: a cue from the one playing starts its partner, so the
// engine runs on without a break. At speed 0 the cue is still taken but starts nothing, and the
// chain ends.
bool Vehicle::OnEngineCue(const NameRecord* source) {
    SoundProxy* current = EngineSoundAt(current_engine_);
    SoundProxy* partner = EngineSoundAt(partner_engine_);
    if (current == nullptr || partner == nullptr) return false;
    if (current->IsSource(source)) {
        if (speed_ != 0) partner->Play();
        return true;
    }
    if (partner->IsSource(source)) {
        if (speed_ != 0) current->Play();
        return true;
    }
    return false;
}

// The first handler that recognises the source takes the event, and what none of them claims goes
// on to EventTarget.
bool Vehicle::MediaEvents::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    // A movie that fails to start or is cut short ends the wait too.
    if (IsMediaEnd(event) && car_.OnMovieEnded(source)) return true;
    if (event == TitleEvent::kMediaEnded && car_.OnSpriteEnded(source)) return true;
    if (event == TitleEvent::kTimerTick && car_.OnEngineCue(source)) return true;
    return EventTarget::HandleEvent(event, source, argument);
}

}  // namespace vardo
