#include "tests/support/race_rig.h"

#include "tests/support/race_builder.h"
#include "title/framework/proxies/media_proxies.h"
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

namespace vardo::test_support {

RaceRig::RaceRig(RootDocument& document)
    : EventTarget(&document), document_(document), terrain_holder_(kJungleContextName) {}

RaceRig::~RaceRig() { TearDown(); }

void RaceRig::LoadTerrain(ScreenBase& screen) {
    screen.SetOwner(this);
    document_.RequestContext(kJungleContextName, TitleDocument::kFreezeRedraw);
}

bool RaceRig::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    if (event == TitleEvent::kContextReady && argument.Context() != nullptr &&
        argument.Context()->holder == &terrain_holder_) {
        terrain_ready_ = true;
        return true;
    }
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
    for (ShortPtrList<int32_t>& list : document_.input_lists) list.ClearOwned();
    for (const int32_t word : options.recorded) document_.input_lists[0].Append(new int32_t(word));
    chance_.Seed(options.chance_seed);

    timer_ = std::make_unique<TimerProxy>(kRaceTimerName, this, nullptr);
    timer_->SetRepeatCount(TimerProxy::kRepeatForEver);
    bank_ = std::make_unique<RaceSoundBank>(this, &terrain_holder_, chance_);
    RaceSoundBank::SetCurrent(bank_.get());
    laps_ = options.laps;
    controller_ = std::make_unique<RaceController>(kTimeTrial, this);
    controller_->SetInputMode(options.input);

    course_ = new RaceCourse(controller_.get(), kCourseStage1);
    const auto pieces = static_cast<int32_t>(options.pieces.size());
    course_->SetStageArea(0, 0, kCourseStageWidth, CourseStageHeight(pieces));
    controller_->AddCourse(course_);
    const TileImageSet first = MakeTileImageSet("jungle", 1, this, &terrain_holder_, course_->Stage());
    const TileImageSet second = MakeTileImageSet("jungle", 2, this, &terrain_holder_, course_->Stage());
    LayCourse(*course_, options.pieces, first, second, nullptr);
    obstacles_ = options.obstacles;
    field_ = std::make_unique<ObstacleField>(options.pieces, obstacles_, kTimeTrial);
    field_->PlaceObstacles(*course_, nullptr);
    if (options.pickups) field_->PlacePickups(options.pieces, *course_, nullptr);

    auto* starting = new SoundProxy("snd_starting", this, &terrain_holder_);
    auto* stopping = new SoundProxy("snd_stopping", this, &terrain_holder_);
    car_ = new Vehicle(kFirstPlayer, controller_.get(), course_, nullptr, starting, nullptr, stopping, options.stats,
                       DrivingKeys{});
    course_->SetDrivingVehicle(car_);
    controller_->AddRacer(car_);
    // Stock car 0's frame set, from the title's folder.
    PlayerFiles& files = document_.player_files;
    files.ScanCars();
    LoadCarFrameSet([&files](std::string_view suffix) { return files.RaceCarPicturePath(0, suffix); }, {car_});
    car_->SetWrapMovie(kPitStopMovie);
    car_->SetCrashMovie(kRepairMovie);
    if (options.displays) {
        hud_ = new RaceHud(kHudPrefix);
        controller_->AddHud(hud_);
        car_->SetHud(hud_);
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
    auto sprite = std::make_unique<SpriteProxy>("spr_8x10_" + std::to_string(course) + "flagDweeble", this, nullptr);
    sprite->Show();
    sprite->Play();
    flag_wavers_.push_back(std::move(sprite));
}

void RaceRig::ShowWinnerPicture(std::string_view name) {
    winner_pictures_.emplace_back(name);
    auto picture = std::make_unique<ImageProxy>(name, this, nullptr);
    picture->Show();
    winner_images_.push_back(std::move(picture));
}

void RaceRig::TearDown() {
    if (timer_ != nullptr) timer_->Stop();
    controller_.reset();
    hud_ = nullptr;
    minimap_.reset();
    flag_wavers_.clear();
    winner_images_.clear();
    field_.reset();
    course_ = nullptr;
    car_ = nullptr;
    bank_.reset();
    timer_.reset();
    if (RaceDocument() == &document_) SetRaceDocument(nullptr, nullptr);
}

}  // namespace vardo::test_support
