/*
 * Builds a race in code over a running title and drives it tick by tick. The jungle's context is
 * asked for first, and its arrival, caught among the screen's events, sets the flag a caller waits
 * for before Build. Build then goes from the timer and sound bank to the controller, courses,
 * copies, tiles, obstacles and cars, since the later ones are handed pointers to the earlier. From
 * then on the timer's events reach the controller through Tick, between the two hooks, and
 * TearDown takes everything apart from the controller outwards.
 */
#include "tests/support/race_rig.h"

#include "tests/support/race_builder.h"
#include "title/framework/proxies/media_proxies.h"
#include "title/framework/proxies/stage_proxy.h"
#include "title/framework/proxies/visual_proxies.h"
#include "title/framework/screens/root_document.h"
#include "title/framework/screens/screen_base.h"
#include "title/race/base/race_document.h"
#include "title/race/course/course_assembly.h"
#include "title/race/course/race_course.h"
#include "title/race/display/race_hud.h"
#include "title/race/display/race_minimap.h"
#include "title/race/screen/car_frames.h"
#include "title/race/sounds/race_sound_bank.h"
#include "title/race/vehicles/computer_driver.h"

namespace vardo::test_support {

RaceRig::RaceRig(RootDocument& document)
    : EventTarget(&document), document_(document), terrain_holder_(kJungleContextName) {}

// An earlier explicit TearDown does no harm: it leaves the pointers null, so the second pass finds
// nothing to stop or free.
RaceRig::~RaceRig() { TearDown(); }

void RaceRig::LoadTerrain(ScreenBase& screen) {
    // The rig becomes the screen's owner before the request, so the context's event has its way to
    // HandleEvent by the time it comes.
    screen.SetOwner(this);
    document_.RequestContext(kJungleContextName, TitleDocument::kFreezeRedraw);
}

bool RaceRig::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    // The holder is compared by address, so a context that arrived for some other holder does not
    // count and goes on to the base class.
    if (event == TitleEvent::kContextReady && argument.Context() != nullptr &&
        argument.Context()->holder == &terrain_holder_) {
        terrain_ready_ = true;
        return true;
    }
    // timer_ is null before Build and after TearDown; a tick arriving then falls through to the
    // base class.
    if (event == TitleEvent::kTimerTick && timer_ != nullptr && timer_->IsSource(source)) {
        Tick();
        return true;
    }
    return EventTarget::HandleEvent(event, source, argument);
}

void RaceRig::Build(const Options& options) {
    SetRaceDocument(&document_, &document_.player_files);
    document_.terrain = static_cast<int32_t>(Terrain::kJungle);
    // As the race screen starts a race: no hit counted, no crash.
    document_.player_files.ResetRotation();
    document_.crash_count = 0;
    // All the lists are emptied, also those not refilled, so no word of an earlier race comes
    // before the new ones. The lists take pointers, hence a new int for each word.
    for (ShortPtrList<int32_t>& list : document_.input_lists) list.ClearOwned();
    for (const int32_t word : options.recorded) document_.input_lists[0].Append(new int32_t(word));
    for (const int32_t word : options.second_recorded) document_.input_lists[1].Append(new int32_t(word));
    // The same seed gives the same run of chances, and it is set before the sound bank receives
    // the generator.
    chance_.Seed(options.chance_seed);

    timer_ = std::make_unique<TimerProxy>(kRaceTimerName, this, nullptr);
    timer_->SetRepeatCount(TimerProxy::kRepeatForEver);
    bank_ = std::make_unique<RaceSoundBank>(this, &terrain_holder_, chance_);
    RaceSoundBank::SetCurrent(bank_.get());
    laps_ = options.laps;
    controller_ = std::make_unique<RaceController>(options.mode, this);
    controller_->SetInputMode(options.input);
    const bool two = options.mode != kTimeTrial;
    // The view proxy lasts just long enough to set the rectangle; a view without a window in the
    // options is left where it is.
    for (const auto& [name, window] : {std::pair{kViewStage1, options.first_window},
                                       std::pair{kViewStage2, options.second_window}}) {
        if (!window) continue;
        StageProxy view(name, nullptr, nullptr);
        view.SetRect(window->x, window->y, window->width, window->height);
    }

    const auto pieces = static_cast<int32_t>(options.pieces.size());
    const auto make_course = [&](const char* stage) {
        auto* course = new RaceCourse(controller_.get(), stage);
        course->SetStageArea(0, 0, kCourseStageWidth, CourseStageHeight(pieces));
        controller_->AddCourse(course);
        return course;
    };
    course_ = make_course(kCourseStage1);
    // In a time trial second_course_ stays null, and the obstacle field below is passed that null.
    if (two) second_course_ = make_course(kCourseStage2);
    // The copies first: each is the other course's other car.
    std::unique_ptr<Vehicle> first_copy;
    std::unique_ptr<Vehicle> second_copy;
    // A copy's number is its player's plus 2: player 1's copy is 3 and lies on course 2, player
    // 2's is 4 and lies on course 1. They must exist before the tiles are laid, because LayCourse
    // takes them as plain pointers; moving the unique_ptr into its car later leaves that address
    // valid.
    if (two) {
        first_copy = std::make_unique<Vehicle>(kFirstPlayer + 2, controller_.get(), second_course_, nullptr, nullptr,
                                               nullptr, nullptr, options.stats, DrivingKeys{});
        second_copy = std::make_unique<Vehicle>(kSecondPlayer + 2, controller_.get(), course_, nullptr, nullptr,
                                                nullptr, nullptr, options.second_stats, DrivingKeys{});
    }
    // Each course takes two neighbouring image sets: first_set 1 gives sets 1 and 2, first_set 3
    // gives 3 and 4. In a time trial `other` is null.
    const auto lay = [&](RaceCourse& course, int first_set, Racer* other) {
        const TileImageSet first = MakeTileImageSet("jungle", first_set, this, &terrain_holder_, course.Stage());
        const TileImageSet second = MakeTileImageSet("jungle", first_set + 1, this, &terrain_holder_, course.Stage());
        LayCourse(course, options.pieces, first, second, other);
    };
    lay(*course_, 1, second_copy.get());
    if (two) lay(*second_course_, 3, first_copy.get());
    // The field works on the rig's own copy, since the caller's options may be gone while the race
    // still runs.
    obstacles_ = options.obstacles;
    field_ = std::make_unique<ObstacleField>(options.pieces, obstacles_, options.mode);
    field_->PlaceObstacles(*course_, second_course_);
    if (options.pickups) field_->PlacePickups(options.pieces, *course_, second_course_);

    auto* starting = new SoundProxy("snd_starting", this, &terrain_holder_);
    auto* stopping = new SoundProxy("snd_stopping", this, &terrain_holder_);
    // The character codes of A, D, W and S, in that order. They apply with two players; otherwise
    // player 1 gets the default keys.
    const DrivingKeys letters{65, 68, 87, 83};
    car_ = new Vehicle(kFirstPlayer, controller_.get(), course_, std::move(first_copy), starting, nullptr, stopping,
                       options.stats, options.mode == kTwoPlayers ? letters : DrivingKeys{});
    if (options.mode == kTwoPlayers) {
        // Both players' cars share the same starting and stopping sounds, whereas the computer's
        // car below gets none.
        second_car_ = new Vehicle(kSecondPlayer, controller_.get(), second_course_, std::move(second_copy), starting,
                                  nullptr, stopping, options.second_stats, DrivingKeys{});
    } else if (options.mode == kVersus) {
        second_car_ = new ComputerDriver(kSecondPlayer, controller_.get(), second_course_, std::move(second_copy),
                                         nullptr, nullptr, nullptr, options.second_stats, DrivingKeys{},
                                         options.driver);
    }
    course_->SetDrivingVehicle(car_);
    controller_->AddRacer(car_);
    car_->SetWrapMovie(kPitStopMovie);
    car_->SetCrashMovie(kRepairMovie);
    if (second_car_ != nullptr) {
        second_course_->SetDrivingVehicle(second_car_);
        controller_->AddRacer(second_car_);
        second_car_->SetWrapMovie(kSecondPitStopMovie);
        second_car_->SetCrashMovie(kSecondRepairMovie);
        // Opponents are linked here because both cars must exist first.
        car_->SetOpponent(second_car_);
        second_car_->SetOpponent(car_);
    }
    // Every car's views from the frame set of the sample's stock car 0, in
    // the title's folder.
    PlayerFiles& files = document_.player_files;
    files.ScanCars();
    const auto paths = [&files](std::string_view suffix) { return files.RaceCarPicturePath(0, suffix); };
    // Entries may be null, as second_car_ is in a time trial, and are skipped. A test's own frames
    // replace those of player 1's car alone; its copy on course 2 still gets the stock set.
    for (Vehicle* car : {car_, car_->Copy(), second_car_, second_car_ != nullptr ? second_car_->Copy() : nullptr}) {
        if (car == nullptr) continue;
        if (car == car_ && options.first_car_frames) {
            options.first_car_frames(*car);
        } else {
            LoadCarFrameSet(paths, {car});
        }
    }
    if (options.displays) {
        hud_ = new RaceHud(kHudPrefix);
        controller_->AddHud(hud_);
        car_->SetHud(hud_);
        // The rig owns the minimap and lends the controller a plain pointer, so it has to outlive
        // the controller.
        minimap_ = std::make_unique<RaceMinimap>(options.pieces, controller_.get());
        controller_->SetMinimap(minimap_.get());
    }
    // As the race screen readies its race: the tiles and the car reset, the
    // car at its start line, then all shown.
    controller_->Reset();
    controller_->PrepareAll();
    // As the race screen ends its build: the whole stage redrawn at once.
    document_.StepTransition();
}

void RaceRig::Start() {
    if (controller_ != nullptr) controller_->Start();
}

void RaceRig::Tick() {
    if (controller_ == nullptr) return;
    // Counted before the hooks, so both see the same number, starting at 1. The before hook must
    // not tear the rig down, as controller_ is used straight after it without another check.
    ++ticks_;
    if (before_) before_(ticks_);
    controller_->Tick();
    if (after_) after_(ticks_);
}

void RaceRig::PlayRaceTimer() {
    if (timer_ != nullptr) timer_->Play();
}

void RaceRig::StopRaceTimer() {
    if (timer_ != nullptr) timer_->Stop();
}

void RaceRig::PlayFlagWaver(int16_t course) {
    ++flag_waves_;
    // Course 2, for example, gives "spr_8x10_2flagDweeble". The proxy is kept in flag_wavers_ so
    // that it outlives this call.
    auto sprite = std::make_unique<SpriteProxy>("spr_8x10_" + std::to_string(course) + "flagDweeble", this, nullptr);
    sprite->Show();
    sprite->Play();
    flag_wavers_.push_back(std::move(sprite));
}

void RaceRig::ShowWinnerPicture(std::string_view name) {
    // Stored as a string of its own, because the view's characters may not last beyond the call.
    winner_pictures_.emplace_back(name);
    auto picture = std::make_unique<ImageProxy>(name, this, nullptr);
    picture->Show();
    winner_images_.push_back(std::move(picture));
}

void RaceRig::TearDown() {
    // The timer stops first but is freed near the end, so a call to StopRaceTimer while the
    // controller goes still finds it.
    if (timer_ != nullptr) timer_->Stop();
    controller_.reset();
    hud_ = nullptr;
    minimap_.reset();
    flag_wavers_.clear();
    winner_images_.clear();
    field_.reset();
    // These objects were made with new and handed to the controller, so the rig just forgets its
    // pointers and deletes nothing.
    course_ = nullptr;
    car_ = nullptr;
    second_course_ = nullptr;
    second_car_ = nullptr;
    bank_.reset();
    timer_.reset();
    // Cleared only while it is still this rig's document, so one set since by someone else stays.
    if (RaceDocument() == &document_) SetRaceDocument(nullptr, nullptr);
}

}  // namespace vardo::test_support
