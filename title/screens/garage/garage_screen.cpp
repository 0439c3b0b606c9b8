/*
 * Runs the garage: the player's car turning in a 3D view, the monitor that pages through the
 * catalogue, and the saving and importing of cars. The constructor builds the proxies before
 * OnEnter uses them, and OnDisplayed sets things moving. Upgrade and monitor clicks start a sound,
 * and OnClipEnded opens the panel or the monitor once it is over. return_mode_ records what is
 * open for the return and help buttons. The current car lives in the root document, and
 * LoadCarIntoView puts it on view from its file.
 */
#include "title/screens/garage/garage_screen.h"

#include <numbers>
#include <optional>
#include <string_view>

#include "easel/drawing_canvas/drawing_canvas_proxy.h"
#include "title/framework/proxies/cycle_timer.h"
#include "title/framework/proxies/media_proxies.h"
#include "title/framework/proxies/text_proxy.h"
#include "title/framework/proxies/viewer_proxy.h"
#include "title/framework/proxies/visual_proxies.h"
#include "title/framework/scene/button.h"
#include "title/framework/scene/button_group.h"
#include "title/framework/scene/recurrent_scheduler.h"
#include "title/framework/screens/root_document.h"

namespace vardo {
namespace {

constexpr int16_t kSoundKind = static_cast<int16_t>(ProxyKind::kSound);
constexpr int16_t kMovieKind = static_cast<int16_t>(ProxyKind::kStreamMovie);
constexpr int32_t kSelectionTool = 14;
constexpr int16_t kSwitchMode = 1801;

constexpr double kAnswerBlinkMoments[] = {0.3, 0.6, 0.9, 1.2, 1.5};
constexpr double kLoadErrorMoments[] = {2.0};
constexpr double kPointsBlinkMoments[] = {0.3};
constexpr double kTurntableMoments[] = {0.2, 0.4, 0.6, 0.8};
// The turn per tick, 2 pi / 150 or 2.4 degrees, so 150 ticks make a whole turn.
constexpr float kTurntableStep = static_cast<float>(2.0 * std::numbers::pi / 150.0);

struct Vector {
    float x, y, z;
};
struct Orientation {
    Vector direction;
    Vector up;
};
struct Light {
    int32_t kind;
    Vector colour;
    bool placed;
    Vector position;
    Orientation orientation;
};
constexpr Light kLights[] = {
    {0, {0.570588f, 0.570588f, 0.570588f}, false, {}, {}},
    {1, {0.7f, 0.484314f, 0.288235f}, true, {-21.725f, 13.3f, -29.325f},
     {{0.559017f, -0.309017f, 0.769421f}, {0.181636f, 0.951057f, 0.25f}}},
    {1, {0.288235f, 0.288235f, 0.7f}, true, {0.15f, -7.1f, 32.9f},
     {{0.0f, 0.207912f, -0.978148f}, {0.0f, 0.978148f, 0.207911f}}},
    {1, {0.288235f, 0.288235f, 0.7f}, true, {26.1f, -30.125f, 40.225f},
     {{-0.464085f, 0.543893f, -0.699146f}, {0.272319f, 0.838671f, 0.471671f}}},
    {1, {0.7f, 0.288235f, 0.288235f}, true, {-21.725f, 13.3f, -29.325f},
     {{0.557026f, -0.308594f, 0.771033f}, {0.194471f, 0.951057f, 0.240151f}}},
};

// A pose: the car's orientation, then the camera's orientation and place.
struct CameraPose {
    Orientation car;
    Orientation camera;
    Vector camera_position;
    int32_t last_entry;
};
constexpr Orientation kLiftCar = {{-0.998255f, -0.013893f, 0.057401f}, {-0.027321f, 0.970321f, -0.240273f}};
constexpr Orientation kStraight = {{0, 0, 1}, {0, 1, 0}};
// Indexed by pose number in SetCameraPose, so the rows must stay in the order of the pose
// constants, from kPicturePose up to kNormalPose. The two kLiftCar rows differ only in the
// camera's place.
constexpr CameraPose kPoses[] = {
    {kStraight, {{-0.684508f, -0.405336f, 0.605931f}, {-0.283758f, 0.913767f, 0.290707f}}, {30, 18, -29},
     GarageScreen::kTurntableRangeLast},
    {kLiftCar, kStraight, {-3.5f, -2, -48}, GarageScreen::kFullRangeLast},
    {kLiftCar, kStraight, {-3, 5, -48}, GarageScreen::kFullRangeLast},
};

// Building a string_view from a null pointer is undefined, so a missing name is turned into
// nullopt first.
Button::Name NameOrNone(const char* name) {
    return name != nullptr ? Button::Name(std::string_view(name)) : std::nullopt;
}

void Orient(ViewerProxy& viewer, const Orientation& o, const ViewerFrame* frame) {
    viewer.SetOrientation(o.direction.x, o.direction.y, o.direction.z, o.up.x, o.up.y, o.up.z, frame);
}

// The path of the car file with another extension.
std::string SiblingPath(const std::string& car_path, std::string_view extension) {
    // Everything from the last dot on is replaced: "12.car" with ".msp" gives "12.msp". The search
    // covers the folders too, so a path with a dotted folder needs an extension of its own.
    const size_t dot = car_path.rfind('.');
    return (dot == std::string::npos ? car_path : car_path.substr(0, dot)) + std::string(extension);
}

}  // namespace

GarageScreen::GarageScreen(RootDocument& document, ChanceGenerator& chance)
    : GarageScreen(document, chance, Tools{}) {}

// The proxies must exist before OnEnter shows them, and the scene is built before the fade in
// begins.
GarageScreen::GarageScreen(RootDocument& document, ChanceGenerator& chance, Tools tools)
    : ScreenBase(document, kScreenName, kBackgroundName), tools_(std::move(tools)) {
    BuildProxies(chance);
    OnEnter();
    FadeIn(kFadeMilliseconds, kFirstTitleEntry, kTitleEntryCount, 1);
}

// The proxies are made under the screen's holder; the screen keeps plain pointers, which its
// destructor does not delete. The group comes before the buttons because the spec they are given
// points to it.
void GarageScreen::BuildProxies(ChanceGenerator& chance) {
    ContextHolder* holder = &ScreenHolder();
    credits_ = new TextProxy(kCreditsTextName, this, holder);
    for (size_t slot = 0; slot < stat_texts_.size(); ++slot) {
        for (size_t stat = 0; stat < kStatFormats.size(); ++stat) {
            stat_texts_[slot][stat] =
                new TextProxy(std::string(kStatFormats[stat]) + std::to_string(slot), this, holder);
        }
    }
    for (size_t stat = 0; stat < kPreviewTextNames.size(); ++stat) {
        preview_texts_[stat] = new TextProxy(kPreviewTextNames[stat], this, holder);
    }
    clip_board_back_ = new ImageProxy(kClipBoardBackName, this, holder);
    lift_ = new ImageProxy(kLiftName, this, holder);
    for (size_t circle = 0; circle < yellow_circles_.size(); ++circle) {
        yellow_circles_[circle] = new ImageProxy(kYellowCircleNames[circle], this, holder);
    }
    lug_standing_image_ = new ImageProxy(kLugStandingImageName, this, holder);
    for (size_t picture = 0; picture < panel_pictures_.size(); ++picture) {
        panel_pictures_[picture] = new ImageProxy(kPanelPictureNames[picture], this, holder);
    }
    monitor_frame_ = new ImageProxy(kMonitorFrameName, this, holder);
    highlight_ = new ImageProxy(kHighlightName, this, holder);
    load_error_ = new ImageProxy(kLoadErrorName, this, holder);
    load_depressed_ = new ImageProxy(kLoadDepressedName, this, holder);
    left_depressed_ = new ImageProxy(kLeftDepressedName, this, holder);
    right_depressed_ = new ImageProxy(kRightDepressedName, this, holder);
    for (size_t slot = 0; slot < no_car_.size(); ++slot) {
        no_car_[slot] = new ImageProxy(std::string(kNoCarFormat) + std::to_string(slot), this, holder);
    }

    for (size_t movie = 0; movie < workshop_movies_.size(); ++movie) {
        workshop_movies_[movie] = new MovieProxy(kWorkshopMovieNames[movie], this, holder);
    }
    lug_standing_movie_ = new MovieProxy(kLugStandingMovieName, this, holder);
    opening_ = new MovieProxy(kOpeningName, this, holder);
    tweed_ = new MovieProxy(kTweedName, this, holder);
    lug_spinning_ = new MovieProxy(kLugSpinningName, this, holder);
    left_pulse_ = new SpriteProxy(kLeftPulseName, this, holder);
    right_pulse_ = new SpriteProxy(kRightPulseName, this, holder);
    spinning_disk_ = new SpriteProxy(kSpinningDiskName, this, holder);
    monitor_start_ = new SpriteProxy(kMonitorStartName, this, holder);
    monitor_loop_ = new SpriteProxy(kMonitorLoopName, this, holder);
    scheduler_ = new RecurrentScheduler(kRecurrentTimerName, this, holder, chance);
    scheduler_->SetLevel(kIdleLevel);
    for (const char* name : kIdleMovieNames) scheduler_->AddItem(kMovieKind, name, true, nullptr, false, false);

    ambient_ = new SoundPair(kAmbientFirstName, kAmbientSecondName, this, holder);
    monitor_sound_ = new SoundProxy(kMonitorSoundName, this, holder);
    monitor_intro_ = new SoundProxy(kMonitorIntroName, this, holder);
    no_floppy_ = new SoundProxy(kNoFloppyName, this, holder);
    monitor_help_ = new SoundProxy(kMonitorHelpName, this, holder);
    car_click_ = new SoundProxy(kCarClickName, this, holder);
    arrow_sound_ = new SoundProxy(kArrowSoundName, this, holder);
    monitor_click_ = new SoundProxy(kMonitorClickName, this, holder);
    for (int16_t panel = kFuelPanel; panel <= kTiresPanel; ++panel) {
        upgrade_clicks_[static_cast<size_t>(panel)] =
            new SoundProxy(kMembers[static_cast<size_t>(kFuelMember + panel)].click_sound, this, holder);
    }

    group_ = new ButtonGroup(kGroupNarrationName, kSoundKind, Root().InterruptCover(), this, holder);
    const ButtonSpec spec{group_, holder, kSoundKind, kMovieKind};
    const auto action = [this](void (GarageScreen::*member)()) {
        return std::make_unique<GarageCallback>(this, member);
    };
    // Return and help already exist in the screen base, so they are handed to the group with new
    // click media and callbacks, and the destructor hands them back. The others are created here.
    // members_ ends up indexed by member number.
    for (int16_t index = 0; index < kMemberCount; ++index) {
        const MemberNames& names = kMembers[static_cast<size_t>(index)];
        Button* button = nullptr;
        if (index == kReturnMember || index == kHelpMember) {
            button = index == kReturnMember ? &ReturnButton() : &HelpButton();
            button->SetOwner(group_);
            button->SetClickMedia(names.speech, kSoundKind);
            button->SetClickCallback(
                action(index == kReturnMember ? &GarageScreen::OnReturnClicked : &GarageScreen::OnHelpClicked));
        } else if (index == kMonitorMember) {
            button = new Button(names.hotspot, NameOrNone(names.rollover), names.speech, spec,
                                action(&GarageScreen::OnMonitorClicked), nullptr, std::nullopt);
            // Its hover also starts the monitor's sprites.
            button->SetForwardEnter(true);
            button->SetForwardLeave(true);
            button->SetActOnPress(true);
        } else {
            auto callback = std::make_unique<GarageCallback>(this);
            // The button carries its panel number: member kFuelMember sends 0, the next one 1. The
            // upgrade members must therefore stay in the order of the panels.
            callback->SetWithValue(&GarageScreen::OnUpgradeClicked, static_cast<int16_t>(index - kFuelMember));
            button = new Button(names.hotspot, NameOrNone(names.rollover), names.speech, spec, std::move(callback),
                                nullptr, std::nullopt);
            button->SetAnimateOnEnter(true);
            button->SetActOnPress(true);
        }
        group_->AddMember(button);
        members_[static_cast<size_t>(index)] = button;
    }

    cover_ = new HotspotProxy(kCoverName, this, holder);
    clipboard_cover_ = new HotspotProxy(kClipboardCoverName, this, holder);
    left_ = new HotspotProxy(kLeftName, this, holder);
    right_ = new HotspotProxy(kRightName, this, holder);
    load_ = new HotspotProxy(kLoadName, this, holder);
    for (size_t slot = 0; slot < slots_.size(); ++slot) {
        slots_[slot] = new HotspotProxy(std::string(kSlotFormat) + std::to_string(slot), this, holder);
    }
    temp_canvas_ = new CanvasProxy(kTempCanvasName, this, holder);
    // The monitor's pictures resize the canvas as they load; a car's own
    // picture keeps the size the title gave it.
    car_picture_width_ = temp_canvas_->GetWidth();
    car_picture_height_ = temp_canvas_->GetHeight();
    for (size_t slot = 0; slot < monitor_canvases_.size(); ++slot) {
        monitor_canvases_[slot] = new DrawingCanvasProxy(std::string(kMonitorCanvasFormat) + std::to_string(slot),
                                                         this, holder, tools_.easel);
    }

    answer_blink_timer_ = new CycleTimer(kAnswerBlinkMoments, this, holder, [this] { OnAnswerBlink(); });
    load_error_timer_ = new CycleTimer(kLoadErrorMoments, this, holder, [this] { load_error_->Hide(); });
    points_blink_timer_ = new CycleTimer(kPointsBlinkMoments, this, holder);
    points_blink_timer_->SetRepeatMode(CycleTimer::kRepeatForEver);
    turntable_ = new CycleTimer(kTurntableMoments, this, holder, [this] { OnTurntableTick(); });
    turntable_->SetRepeatMode(CycleTimer::kRepeatForEver);
    BuildPanels();
}

// The meshes go before the viewer because ReleaseMesh gives them back through viewer_. The fade
// out runs first, while the scene still stands.
GarageScreen::~GarageScreen() {
    FadeOut(kFadeMilliseconds, kFirstTitleEntry, kTitleEntryCount, 1);
    ReleaseCarMeshes();
    viewer_.reset();
    // The screen base's buttons outlive the group in the holder.
    ReturnButton().SetOwner(this);
    HelpButton().SetOwner(this);
}

// The catalogue must be scanned before BuildScene, which picks the car by index and count, and the
// viewer must exist too, since without one nothing is loaded or lit. The opening is only shown
// here; OnDisplayed plays it.
bool GarageScreen::OnEnter() {
    for (MovieProxy* movie : workshop_movies_) movie->Show();
    clip_board_back_->Show();
    if (Root().garage_intro_played) {
        lug_standing_image_->Show();
    } else {
        opening_->Show();
    }
    group_->EnableAll();
    viewer_ = tools_.make_viewer ? tools_.make_viewer(*this)
                                 : std::make_unique<ViewerProxy>(kViewerName, this, *this, nullptr, 0, 0, 640, 480,
                                                                 kViewerLayer, 0.0, 0.0);
    Root().player_files.ScanCars();
    BuildScene();
    ScreenBase::OnEnter();
    return true;
}

// LoadCarIntoView comes first because it fetches root_frame_, which SetCameraPose needs for the
// camera. The pose then renders the scene with the lights already in.
void GarageScreen::BuildScene() {
    LoadCarIntoView();
    AddLights();
    SetCameraPose(kNormalPose);
}

// lights_made_ keeps a second call from adding the lights again. It is set only once there is a
// viewer, so a call without one can be repeated later.
void GarageScreen::AddLights() {
    if (lights_made_ || viewer_ == nullptr) return;
    lights_made_ = true;
    for (const Light& light : kLights) {
        std::unique_ptr<ViewerLight> handle = viewer_->CreateLight(light.kind, light.colour.x, light.colour.y,
                                                                   light.colour.z, 0, 1, 0, 0, 0, 0, 0);
        if (handle == nullptr || !light.placed) continue;
        viewer_->SetPosition(light.position.x, light.position.y, light.position.z, handle.get());
        Orient(*viewer_, light.orientation, handle.get());
    }
}

// root_frame_ goes too. Until LoadCarIntoView fetches it again, a pose would reach the viewer with
// a null frame, which stands for the car and not the camera.
void GarageScreen::ReleaseCarMeshes() {
    for (std::unique_ptr<CarViewer::Model>& model : meshes_) ReleaseMesh(model);
    root_frame_.reset();
}

// DeleteHandle takes a unique_ptr of the derived type, so ownership moves from model to owned;
// without the release() both would free the same object. A model of another type, or one left with
// no viewer, is freed by the reset(), which does nothing once model is empty.
void GarageScreen::ReleaseMesh(std::unique_ptr<CarViewer::Model>& model) {
    if (auto* handle = dynamic_cast<ViewerModel*>(model.get()); handle != nullptr && viewer_ != nullptr) {
        std::unique_ptr<ViewerModel> owned(handle);
        model.release();
        viewer_->DeleteHandle(owned);
    }
    model.reset();
}

// An index of -1, or one past the end, falls back to car 0. An empty catalogue gives 0 as well, so
// callers must check CarCount first, as LoadCarIntoView does.
int GarageScreen::CurrentCarIndex() const {
    const int index = Root().player_car.catalogue_index;
    return index >= 0 && index < Root().player_files.CarCount() ? index : 0;
}

// The catalogue index decides what is shown: the car's file is read again into player_car, so
// changes not yet saved are lost. The index is corrected only after a good read. Old meshes are
// released even when there is no viewer.
void GarageScreen::LoadCarIntoView() {
    ReleaseCarMeshes();
    if (viewer_ == nullptr) return;
    RootDocument& root = Root();
    const PlayerFiles& files = root.player_files;
    if (files.CarCount() > 0) {
        const int index = CurrentCarIndex();
        Car& car = root.player_car;
        if (car.ReadFile(files.CarFilePath(index, ".car"))) car.catalogue_index = static_cast<int16_t>(index);
        upgrades_ = files.ReadUpgradeFile(car);
        ViewerCarView own_meshes(*viewer_);
        car.body.LoadMeshes(tools_.meshes != nullptr ? tools_.meshes : &own_meshes, &meshes_);
    }
    viewer_->SetBackgroundColour(kBackground[0], kBackground[1], kBackground[2]);
    root_frame_ = viewer_->GetCameraFrame();
}

// An unknown pose, or no viewer, changes nothing. The car is oriented as well as the camera, so
// the turns added by the turntable do not carry into the pose. The render at the end draws the
// pose at once, so callers need none of their own.
void GarageScreen::SetCameraPose(int32_t pose) {
    if (viewer_ == nullptr || pose < kPicturePose || pose > kNormalPose) return;
    const CameraPose& p = kPoses[pose];
    Orient(*viewer_, p.car, nullptr);
    Orient(*viewer_, p.camera, root_frame_.get());
    viewer_->SetPosition(p.camera_position.x, p.camera_position.y, p.camera_position.z, root_frame_.get());
    viewer_->RenderToBitmap(kFirstTitleEntry, p.last_entry);
}

void GarageScreen::StartTurntable() {
    // It starts again from the first step: a circle left lit where it was
    // stopped goes out first.
    for (ImageProxy* circle : yellow_circles_) circle->Hide();
    turntable_->Play();
}

void GarageScreen::StopTurntable() { turntable_->Stop(); }

// FireCount is 1 at the first tick, so ticks 1, 2 and 3 light circles 0, 1 and 2, tick 4 leaves
// them dark, and tick 5, with (5 - 1) % 4 = 0, starts over. Each step puts out only the circle
// before it, so the steps must come in order.
void GarageScreen::OnTurntableTick() {
    if (viewer_ != nullptr) {
        viewer_->AddRotation(0, 1, 0, kTurntableStep);
        viewer_->RenderToBitmap(kFirstTitleEntry, kTurntableRangeLast);
    }
    // The circles light in turn over the four steps.
    switch ((turntable_->FireCount() - 1) % 4) {
        case 0: yellow_circles_[0]->Show(); break;
        case 1:
            yellow_circles_[0]->Hide();
            yellow_circles_[1]->Show();
            break;
        case 2:
            yellow_circles_[1]->Hide();
            yellow_circles_[2]->Show();
            break;
        default: yellow_circles_[2]->Hide(); break;
    }
}

void GarageScreen::OnDisplayed() {
    DisableKeyboardCover();
    // The view was rendered before the fade in, against the palette faded
    // out: its colours are matched again now the garage's palette shows.
    if (viewer_ != nullptr) viewer_->RenderToBitmap(kFirstTitleEntry, kFullRangeLast);
    RootDocument& root = Root();
    // On the first visit the turntable and the idle movies wait for OpeningOver. The flag is set
    // as the opening starts, so one that is cut short does not play again on the next visit.
    if (root.garage_intro_played) {
        StartTurntable();
        scheduler_->Restart();
    } else {
        EnableInterruptCover();
        opening_->Play();
        root.garage_intro_played = true;
    }
    ambient_->Play();
}

// Starts what OnDisplayed held back for the opening. The standing movie goes up before the opening
// is hidden, so there is no moment with neither on show.
void GarageScreen::OpeningOver() {
    lug_standing_movie_->Show();
    lug_standing_movie_->Play();
    StartTurntable();
    opening_->Hide();
    DisableInterruptCover();
    scheduler_->Restart();
}

// A press anywhere cuts short what is playing. The movies are only stopped here; hiding them and
// going on is left to OnClipEnded, which accepts a stop as their end. The press then goes on to
// the screen base.
bool GarageScreen::FilterInput(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    if (event == TitleEvent::kMouseDown) {
        if (opening_->IsPlaying()) opening_->Stop();
        if (tweed_->IsPlaying()) tweed_->Stop();
        if (SoundClip() != nullptr && SoundClip()->IsPlaying()) {
            DisableInterruptCover();
            StopClip();
        }
    }
    return ScreenBase::FilterInput(event, source, argument);
}

// Undoes what return_mode_ says is open. Closing a panel has to put the lift away, set the normal
// pose and restart the turntable here, while CloseMonitor does that itself and also lowers the two
// covers raised for it.
void GarageScreen::GoBack() {
    switch (return_mode_) {
        case kLeave: SwitchScreen(kHubScreenName, kSwitchMode); break;
        case kClosePanel:
            if (choice_.choosing) CancelPreview();
            EndChoice();
            ClosePanel();
            pending_panel_ = kNoPanel;
            lift_->Hide();
            SetCameraPose(kNormalPose);
            StartTurntable();
            DisableScreenCover();
            break;
        case kCloseMonitor:
            EnableScreenCover();
            load_error_->Hide();
            EnableInterruptCover();
            CloseMonitor();
            break;
        default: break;
    }
}

void GarageScreen::ShowHoverSprite(SpriteProxy* sprite) {
    HideHoverSprite();
    hover_sprite_ = sprite;
    if (hover_sprite_ != nullptr) hover_sprite_->Show();
}

void GarageScreen::HideHoverSprite() {
    if (hover_sprite_ != nullptr) hover_sprite_->Hide();
    hover_sprite_ = nullptr;
}

// ---- The main buttons ----

void GarageScreen::OnReturnClicked() {
    if (return_mode_ == kLeave) EnableScreenCover();
    ReturnSprite().Play();
}

void GarageScreen::OnHelpClicked() {
    HelpSprite().Play();
    if (return_mode_ == kCloseMonitor || return_mode_ == kClosePanel) {
        EnableInterruptCover();
        SetSoundClip(return_mode_ == kCloseMonitor ? monitor_help_ : panel_help_);
        return;
    }
    group_->Start();
}

// The panel opens when its click sound is over: OnClipEnded reads pending_panel_, opens that panel
// and lowers the screen cover raised here. The number also indexes upgrade_clicks_ unchecked, so
// it must be in range.
void GarageScreen::OnUpgradeClicked(int16_t panel) {
    EnableScreenCover();
    pending_panel_ = panel;
    SetSoundClip(upgrade_clicks_[static_cast<size_t>(panel)]);
}

void GarageScreen::OnMonitorClicked() { SetSoundClip(monitor_click_); }

// The first time, the tweed_ movie plays and its end opens the monitor. monitor_intro_played must
// stay false here, because OpenMonitor tests it to play the intro sound and then sets it.
void GarageScreen::OnMonitorClickEnded() {
    if (Root().monitor_intro_played) {
        OpenMonitor();
        return;
    }
    scheduler_->Stop();
    ambient_->Stop();
    EnableInterruptCover();
    tweed_->Show();
    tweed_->Play();
}

void GarageScreen::BackToTurntable() {
    lift_->Hide();
    SetCameraPose(kNormalPose);
    StartTurntable();
}

// ---- Events ----

bool GarageScreen::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    using enum TitleEvent;
    if (IsMediaEnd(event) && OnClipEnded(event, source)) return true;
    switch (event) {
        case kMouseDown:
            if (const int slot = SlotOf(source); slot >= 0) {
                PickMonitorCar(slot);
                return true;
            }
            if (left_->IsSource(source) || right_->IsSource(source)) {
                PageMonitor(source);
                return true;
            }
            // The load button acts on release. The press raises the screen cover, and
            // ImportFromFloppy lowers it on each way out.
            if (load_->IsSource(source)) {
                load_depressed_->Show();
                load_error_->Hide();
                EnableScreenCover();
                return true;
            }
            if (cover_->IsSource(source) || clipboard_cover_->IsSource(source)) return true;
            break;
        case kMouseUp:
            // The arrow pictures are up at rest: OpenMonitor shows them, a hover or a page turn
            // hides them, and a release or leaving the arrow shows them again.
            if (left_->IsSource(source)) {
                left_depressed_->Show();
                return true;
            }
            if (right_->IsSource(source)) {
                right_depressed_->Show();
                return true;
            }
            if (load_->IsSource(source)) {
                load_depressed_->Hide();
                ImportFromFloppy();
                return true;
            }
            break;
        case kMouseEnter:
            if (OnPointerEnter(source)) return true;
            break;
        case kMouseLeave:
            if (OnPointerLeave(source)) return true;
            break;
        case kKeyDown:
        case kKeyRepeat:
        case kKeyUp: return true;
        default: break;
    }
    return ScreenBase::HandleEvent(event, source, argument);
}

// The order of the tests matters. The current sound clip comes first and is claimed whatever it
// was; then come the movies, which move on after any kind of end. Loops and hover sprites stand
// last, behind the test for a true end.
bool GarageScreen::OnClipEnded(TitleEvent event, const NameRecord* source) {
    const bool ended = event == TitleEvent::kMediaEnded;
    if (SoundClip() != nullptr && SoundClip()->IsSource(source)) {
        DisableInterruptCover();
        if (car_click_->IsSource(source)) {
            EnableScreenCover();
            LoadCarIntoView();
            viewer_->RenderToBitmap(kFirstTitleEntry, kTurntableRangeLast);
            CloseMonitor();
        } else if (monitor_click_->IsSource(source)) {
            OnMonitorClickEnded();
        } else if (pending_panel_ != kNoPanel) {
            for (SoundProxy* click : upgrade_clicks_) {
                if (!click->IsSource(source)) continue;
                // pending_panel_ is cleared before OpenPanel runs, hence the local copy. A clip
                // that is not an upgrade click leaves it as it is.
                const int32_t panel = pending_panel_;
                pending_panel_ = kNoPanel;
                OpenPanel(panel);
                DisableScreenCover();
                break;
            }
        }
        return true;
    }
    if (opening_->IsSource(source)) {
        OpeningOver();
        return true;
    }
    if (tweed_->IsSource(source)) {
        tweed_->Hide();
        DisableInterruptCover();
        OpenMonitor();
        return true;
    }
    // The workshop's movies hold the screen until they are over, and the
    // garage never stops them: whichever way one stops (a start that
    // failed, a stop, another movie taking its place) is its end.
    for (MovieProxy* movie : workshop_movies_) {
        if (movie->IsSource(source)) {
            BackToTurntable();
            DisableScreenCover();
            return true;
        }
    }
    if (lug_standing_movie_->IsSource(source)) {
        lug_standing_movie_->Hide();
        lug_standing_image_->Show();
        DisableScreenCover();
        return true;
    }
    // The spin leads into the standing movie, whose own end, tested just above, puts up the still
    // image and lowers the screen cover. The cover is therefore left alone here.
    if (lug_spinning_->IsSource(source)) {
        lug_spinning_->Hide();
        BackToTurntable();
        lug_standing_movie_->Show();
        lug_standing_movie_->Play();
        return true;
    }
    // The rest are loops and hover sprites the garage stops itself: only a
    // true end moves them on.
    if (!ended) return false;
    if (OnPanelClipEnded(source)) return true;
    for (SpriteProxy* loop : {spinning_disk_, monitor_loop_}) {
        if (loop->IsSource(source)) {
            loop->Rewind();
            loop->Play();
            return true;
        }
    }
    if (monitor_sound_->IsSource(source)) {
        monitor_sound_->Play();
        return true;
    }
    if (monitor_start_->IsSource(source)) {
        monitor_start_->Hide();
        monitor_loop_->Show();
        monitor_loop_->Play();
        return true;
    }
    if (left_pulse_->IsSource(source)) return OnArrowPulseEnded(left_pulse_, pulse_counts_[0]);
    if (right_pulse_->IsSource(source)) return OnArrowPulseEnded(right_pulse_, pulse_counts_[1]);
    return false;
}

// The counter holds the repeats still to come, not the play just over: a count of 2 gives three
// plays in all. At 0 the sprite is hidden and left rewound for the next opening of the monitor.
bool GarageScreen::OnArrowPulseEnded(SpriteProxy* pulse, int16_t& counter) {
    if (counter > 0) {
        --counter;
        pulse->Rewind();
        pulse->Play();
    } else {
        pulse->Hide();
        pulse->Rewind();
    }
    return true;
}

bool GarageScreen::OnPointerEnter(const NameRecord* source) {
    if (OnChoicePointer(true, source)) return true;
    // Entering an empty slot puts the highlight out. Leaving a slot has no case in OnPointerLeave,
    // so the highlight stays on a car until another slot is entered.
    if (const int slot = SlotOf(source); slot >= 0) {
        if (slot_holds_car_[static_cast<size_t>(slot)]) {
            ShowHighlightAt(slot);
        } else {
            highlight_->Hide();
        }
        return true;
    }
    if (left_->IsSource(source)) {
        left_depressed_->Hide();
        return true;
    }
    if (right_->IsSource(source)) {
        right_depressed_->Hide();
        return true;
    }
    if (load_->IsSource(source)) {
        spinning_disk_->Play();
        return true;
    }
    if (members_[kMonitorMember]->IsSource(source)) {
        monitor_start_->Show();
        monitor_start_->Play();
        return true;
    }
    return false;
}

bool GarageScreen::OnPointerLeave(const NameRecord* source) {
    if (OnChoicePointer(false, source)) return true;
    if (left_->IsSource(source)) {
        left_depressed_->Show();
        return true;
    }
    if (right_->IsSource(source)) {
        right_depressed_->Show();
        return true;
    }
    if (load_->IsSource(source)) {
        spinning_disk_->Rewind();
        spinning_disk_->Stop();
        return true;
    }
    if (members_[kMonitorMember]->IsSource(source)) {
        // Either sprite may be running when the pointer leaves. Stopping the start sprite does not
        // set off the loop, since OnClipEnded hands over only on a true end.
        for (SpriteProxy* sprite : {monitor_start_, monitor_loop_}) {
            sprite->Stop();
            sprite->Hide();
        }
        return true;
    }
    return false;
}

int GarageScreen::SlotOf(const NameRecord* source) const {
    for (size_t slot = 0; slot < slots_.size(); ++slot) {
        if (slots_[slot]->IsSource(source)) return static_cast<int>(slot);
    }
    return -1;
}

// ---- The monitor ----

void GarageScreen::SetMonitorHotspots(bool on) {
    for (HotspotProxy* hotspot : {cover_, left_, right_, load_}) {
        if (on) {
            hotspot->EnableMouse();
        } else {
            hotspot->DisableMouse();
        }
    }
    for (HotspotProxy* slot : slots_) {
        if (on) {
            slot->EnableMouse();
        } else {
            slot->DisableMouse();
        }
    }
}

// The slot is used as an index unchecked, so it must lie from 0 to 9. The highlight takes the
// hotspot's y, and its x less kHighlightOffset.
void GarageScreen::ShowHighlightAt(int slot) {
    HotspotProxy* hotspot = slots_[static_cast<size_t>(slot)];
    highlight_->MoveTo(hotspot->GetX() - kHighlightOffset, hotspot->GetY());
    highlight_->Show();
}

// The idle movies, ambient sound and turntable stopped here are started again by CloseMonitor, so
// the two must be changed together. The pages open at the player's car, which puts it in slot 0,
// where the highlight goes.
void GarageScreen::OpenMonitor() {
    scheduler_->Stop();
    ambient_->Stop();
    monitor_sound_->Play();
    RootDocument& root = Root();
    if (!root.monitor_intro_played) {
        EnableInterruptCover();
        SetSoundClip(monitor_intro_);
        root.monitor_intro_played = true;
    }
    StopTurntable();
    pages_.Open(root.player_car.catalogue_index, root.player_files.CarCount());
    for (DrawingCanvasProxy* canvas : monitor_canvases_) canvas->Show();
    for (size_t slot = 0; slot < MonitorPages::kSlots; ++slot) {
        for (TextProxy* text : stat_texts_[slot]) text->Show();
    }
    FillMonitor();
    // FillMonitor must run before the slots take the mouse: it sets slot_holds_car_, which decides
    // whether a slot can be highlighted or picked.
    SetMonitorHotspots(true);
    return_mode_ = kCloseMonitor;
    monitor_frame_->Show();
    pulse_counts_ = {kArrowPulses, kArrowPulses};
    for (SpriteProxy* pulse : {left_pulse_, right_pulse_}) {
        pulse->Show();
        pulse->Rewind();
        pulse->Play();
    }
    ShowHighlightAt(0);
    right_depressed_->Show();
    left_depressed_->Show();
    spinning_disk_->Show();
}

void GarageScreen::PageMonitor(const NameRecord* sender) {
    EnableScreenCover();
    const bool right = right_->IsSource(sender);
    const bool left = left_->IsSource(sender);
    // Right() and Left() move the page themselves and return false at the ends, where nothing is
    // redrawn. A sender that is neither arrow has the present page filled again.
    if ((right && pages_.Right()) || (left && pages_.Left())) {
        (right ? right_depressed_ : left_depressed_)->Hide();
        RedrawAll();
        arrow_sound_->Play();
        // Put out before the refill, which brings it back only for the base car, that is in slot 0
        // of the first page.
        highlight_->Hide();
        FillMonitor();
    } else if (!right && !left) {
        FillMonitor();
    }
    DisableScreenCover();
}

// temp_canvas_ is the scratch picture for all ten slots, so what it held before is lost. The
// screen cover is lowered at the end, even for a caller that did not raise it.
void GarageScreen::FillMonitor() {
    const PlayerFiles& files = Root().player_files;
    for (int slot = 0; slot < MonitorPages::kSlots; ++slot) {
        const size_t at = static_cast<size_t>(slot);
        DrawingCanvasProxy& canvas = *monitor_canvases_[at];
        const std::optional<int> car = pages_.CarAt(slot);
        bool shown = false;
        if (car.has_value()) {
            temp_canvas_->Fill(kPictureBackground);
            // A car shows only when both its picture and its file read.
            shown = temp_canvas_->LoadPicture(files.CarFilePath(*car, ".msp")) && FillMonitorSlotStats(slot, *car);
        }
        canvas.EaselInit(kPictureBackground, kPictureBackground);
        if (shown) {
            if (*car == pages_.Base()) ShowHighlightAt(slot);
            canvas.SetTool(kSelectionTool);
            canvas.DrawCanvasAt(0, 0, temp_canvas_);
            canvas.SweepWholeCanvas();
            canvas.Scale(kThumbnailScale);
            no_car_[at]->Hide();
        } else {
            for (TextProxy* text : stat_texts_[at]) text->SetText("");
            no_car_[at]->Show();
        }
        canvas.EaselTerminate();
        // Hovering and picking go by this flag, so a car whose picture or file did not read can be
        // neither highlighted nor chosen.
        slot_holds_car_[at] = shown;
    }
    DisableScreenCover();
}

// Reads into monitor_car_, a scratch car, so that browsing leaves player_car alone. The figures
// are taken after RefreshCarParts, so they show what it changed.
bool GarageScreen::FillMonitorSlotStats(int slot, int car) {
    PlayerFiles& files = Root().player_files;
    if (!monitor_car_.ReadFile(files.CarFilePath(car, ".car"))) return false;
    // Written back only when it is the player's own (PlayerFiles' rule);
    // shown only otherwise.
    files.RefreshCarParts(monitor_car_, car, false);
    const CarStats& stats = monitor_car_.body.stats;
    // The order must match kStatFormats, whose texts sit at the same index.
    const int16_t values[] = {stats[kDurability], stats[kAcceleration], stats[kTopSpeed], stats[kHandling]};
    auto& texts = stat_texts_[static_cast<size_t>(slot)];
    for (size_t stat = 0; stat < texts.size(); ++stat) texts[stat]->SetText(std::to_string(values[stat]));
    return true;
}

// Slot kCurrentCarTexts itself is let through, so stat_texts_ needs one row more than that number.
// The figures come from player_car in memory, so unsaved changes show.
void GarageScreen::ShowCurrentCarStats(int slot) {
    if (slot < 0 || slot > kCurrentCarTexts) return;
    const CarStats& stats = Root().player_car.body.stats;
    const int16_t values[] = {stats[kDurability], stats[kAcceleration], stats[kTopSpeed], stats[kHandling]};
    auto& texts = stat_texts_[static_cast<size_t>(slot)];
    for (size_t stat = 0; stat < texts.size(); ++stat) texts[stat]->SetText(std::to_string(values[stat]));
}

// The car becomes the player's here, but the view changes only when the click sound ends, in
// OnClipEnded; the interrupt cover spans the gap. If the file does not read, catalogue_index keeps
// its old value, and it is that car which is loaded again.
void GarageScreen::PickMonitorCar(int slot) {
    const std::optional<int> car = pages_.CarAt(slot);
    if (!car.has_value() || !slot_holds_car_[static_cast<size_t>(slot)]) return;
    EnableInterruptCover();
    ShowHighlightAt(slot);
    pages_.Open(*car, pages_.Count());
    RootDocument& root = Root();
    if (root.player_car.ReadFile(root.player_files.CarFilePath(*car, ".car"))) {
        root.player_car.catalogue_index = static_cast<int16_t>(*car);
    }
    SetSoundClip(car_click_);
    for (SpriteProxy* pulse : {left_pulse_, right_pulse_}) {
        pulse->Stop();
        pulse->Hide();
    }
}

// Puts back what OpenMonitor stopped, and returns return_mode_ to kLeave so that the return button
// leaves the garage again. Both covers are lowered, whoever raised them. Stopping the arrow pulses
// does not replay them, as they repeat only after a true end.
void GarageScreen::CloseMonitor() {
    for (DrawingCanvasProxy* canvas : monitor_canvases_) canvas->Hide();
    for (size_t slot = 0; slot < MonitorPages::kSlots; ++slot) {
        for (TextProxy* text : stat_texts_[slot]) text->Hide();
        no_car_[slot]->Hide();
    }
    SetCameraPose(kNormalPose);
    StartTurntable();
    lift_->Hide();
    ambient_->Play();
    monitor_sound_->Stop();
    SetMonitorHotspots(false);
    return_mode_ = kLeave;
    monitor_frame_->Hide();
    highlight_->Hide();
    left_depressed_->Hide();
    right_depressed_->Hide();
    DisableInterruptCover();
    spinning_disk_->Hide();
    scheduler_->Restart();
    for (SpriteProxy* pulse : {left_pulse_, right_pulse_}) {
        pulse->Stop();
        pulse->Hide();
    }
    DisableScreenCover();
}

// ---- Saving and importing ----

bool GarageScreen::SaveCar(bool overwrite) {
    // The result tells whether the picture was saved, so false can also come back after the car
    // file was written, for instance when there is no viewer.
    RootDocument& root = Root();
    PlayerFiles& files = root.player_files;
    Car& car = root.player_car;
    const int16_t previous = car.catalogue_index;
    std::string car_path;
    if (overwrite) {
        car_path = files.CarFilePath(previous, ".car");
        // Only the player's own files are written over.
        if (car_path.empty() || !files.IsOwnCarFile(car_path)) return false;
    } else {
        const std::string base = NewCarSetBase(files);
        if (base.empty()) return false;
        car_path = base + ".car";
    }
    if (!car.WriteFile(car_path)) return false;
    if (!overwrite) {
        files.ScanCars();
        car.FindCatalogueIndex(files);
        // A stock car's index stays where it is as players add cars.
        if (previous >= 0 && previous < files.StockCarCount()) upgrades_.catalogue_index = previous;
    }
    bool picture = false;
    if (viewer_ != nullptr) {
        // The picture pose must be rendered before DrawActor copies the viewer. The canvas gets
        // back the size noted in BuildProxies; if no new picture can be made, the present one is
        // cleared and used. The car then returns to the lift pose, not the normal one.
        SetCameraPose(kPicturePose);
        if (!temp_canvas_->NewPicture(car_picture_width_, car_picture_height_, kPictureBackground)) {
            temp_canvas_->Fill(kPictureBackground);
        }
        temp_canvas_->DrawActor(kPictureX, kPictureY, viewer_.get());
        picture = temp_canvas_->SavePicture(SiblingPath(car_path, ".msp"));
        SetCameraPose(kLiftPose);
    }
    return picture;
}

// Runs with the screen cover up from the press of the load button, so each way out must lower it.
// When a file did not open, the no_floppy_ sound plays as well, and OnClipEnded lowers the
// interrupt cover after it.
void GarageScreen::ImportFromFloppy() {
    RootDocument& root = Root();
    PlayerFiles& files = root.player_files;
    const CarImport import = ImportCarFromFloppy(files);
    if (import.outcome == CarImportOutcome::kNotOpened) {
        EnableInterruptCover();
        SetSoundClip(no_floppy_);
        load_error_->Show();
        load_error_timer_->Play();
        DisableScreenCover();
        return;
    }
    if (import.outcome != CarImportOutcome::kDone) {
        load_error_->Show();
        load_error_timer_->Play();
        DisableScreenCover();
        return;
    }
    files.ScanCars();
    // A bare car with just its path set is enough to look up the index in the fresh scan. Storing
    // that index in player_car makes LoadCarIntoView read the imported file, and opening the pages
    // there puts the car in slot 0.
    Car found;
    found.body.path = import.car_path;
    found.FindCatalogueIndex(files);
    root.player_car.catalogue_index = found.catalogue_index;
    pages_.Open(found.catalogue_index, files.CarCount());
    LoadCarIntoView();
    if (viewer_ != nullptr) viewer_->RenderToBitmap(kFirstTitleEntry, kTurntableRangeLast);
    FillMonitor();
    DisableScreenCover();
}

}  // namespace vardo
