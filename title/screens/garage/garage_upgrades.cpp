// The garage's upgrade panels: choosing, previewing, buying and saving.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/core/error_reporter.h"
#include "engine/runtime/core/string_resources.h"
#include "engine/runtime/io/binary_file.h"
#include "engine/runtime/io/file_system.h"
#include "platform/message_boxes.h"
#include "title/framework/proxies/cycle_timer.h"
#include "title/framework/proxies/media_proxies.h"
#include "title/framework/proxies/text_proxy.h"
#include "title/framework/proxies/viewer_proxy.h"
#include "title/framework/proxies/visual_proxies.h"
#include "title/framework/scene/button.h"
#include "title/framework/scene/button_group.h"
#include "title/framework/scene/recurrent_scheduler.h"
#include "title/framework/screens/root_document.h"
#include "title/screens/garage/garage_screen.h"

namespace vardo {
namespace {

constexpr int16_t kSoundKind = static_cast<int16_t>(ProxyKind::kSound);
constexpr int16_t kImageKind = static_cast<int16_t>(ProxyKind::kImage);
constexpr int32_t kTiresPanelId = GarageScreen::kTiresPanel;

// A choice button's callback value: the code and the level in one.
constexpr int16_t PackChoice(int16_t code, int16_t level) { return static_cast<int16_t>(code * 8 + level); }

// The panel pictures by panel id: fuel injector, chassis, shields and tires
// lie at 3, 2, 1 and 0 of the garage's list.
constexpr size_t BackgroundIndex(int32_t panel) { return static_cast<size_t>(GarageScreen::kTiresPanel - panel); }
// These two pictures are shared by all four panels: OpenPanel shows them beside the panel's own
// background, which lies at 0 to 3.
constexpr size_t kStarburstIndex = 4;
constexpr size_t kCreditsPictureIndex = 5;

// The pointer leads into the record passed in, so writing through it changes that record. Null
// means the code has no level, and the callers then treat it as a tire set.
int16_t* LevelOf(CarUpgradeRecord& record, int16_t code) {
    switch (code) {
        case kFuelInjectorCode: return &record.injector_level;
        case kChassisCode: return &record.chassis_level;
        case kShieldsCode: return &record.shields_level;
        default: return nullptr;
    }
}

// Null means the record keeps no ownership flag for this tire. Such a tire gets no owned mark in
// OpenPanel, and ApplyUpgrade charges the full cost for it.
uint8_t* OwnedTire(CarUpgradeRecord& record, int32_t code) {
    switch (code) {
        case 41: return &record.holds_41;
        case 42: return &record.holds_42;
        case 43: return &record.holds_43;
        case 74: return &record.holds_74;
        default: return nullptr;
    }
}

// The order matches kStatFormats and kPreviewTextNames, so one index serves the values and both
// rows of texts. PreviewStats also indexes the result with the CarStat values, so the two orders
// have to agree.
std::array<int16_t, 4> ShownStats(const Car& car) {
    const CarStats& stats = car.body.stats;
    return {stats[kDurability], stats[kAcceleration], stats[kTopSpeed], stats[kHandling]};
}

void AddStat(CarStats& stats, CarStat stat, int amount) { stats[stat] = static_cast<int16_t>(stats[stat] + amount); }

// A file as it was before a save, to be put back when the save fails.
class FileSnapshot {
public:
    // The tag marks a file as not there before the save without looking at the disk. ApplyUpgrade
    // needs it because a new set's names are known only after SaveCar has already written to them.
    enum Absent { kAbsent };
    FileSnapshot(std::string path, Absent) : path_(std::move(path)) {}
    explicit FileSnapshot(std::string path) : path_(std::move(path)) {
        // A file that does not exist leaves bytes_ unset, which Restore takes as the order to
        // delete whatever the save has put there.
        if (path_.empty() || !FileExists(path_, 0)) return;
        BinaryFile file;
        if (!file.Open(path_, BinaryFile::kOpenRead)) return;
        std::string bytes;
        char chunk[4096];
        for (int32_t n; (n = file.Read(chunk, 1, static_cast<int32_t>(sizeof chunk))) > 0;) bytes.append(chunk, n);
        // Set even when nothing was read, so an empty file is put back as an empty file and not
        // deleted.
        bytes_ = std::move(bytes);
    }

    void Restore() const {
        if (path_.empty()) return;
        if (bytes_.has_value()) {
            ReplaceFileContents(path_, bytes_->data(), bytes_->size());
        } else if (FileExists(path_, 0)) {
            DeleteFileAt(path_);
        }
    }

private:
    std::string path_;
    std::optional<std::string> bytes_;
};

// Gives the sibling file of a car's set: "x/car7.car" with ".ugd" becomes "x/car7.ugd". A path
// without a dot just has the extension added.
std::string WithExtension(const std::string& car_path, std::string_view extension) {
    const size_t dot = car_path.rfind('.');
    return (dot == std::string::npos ? car_path : car_path.substr(0, dot)) + std::string(extension);
}

}  // namespace

void GarageScreen::BuildPanels() {
    ContextHolder* holder = &ScreenHolder();
    already_owned_ = new SoundProxy(kAlreadyOwnedName, this, holder);
    short_of_points_ = new SoundProxy(kShortOfPointsName, this, holder);
    out_of_order_ = new SoundProxy(kOutOfOrderName, this, holder);
    panel_intro_ = new SoundProxy(kPanelIntroName, this, holder);
    panel_help_ = new SoundProxy(kPanelHelpName, this, holder);
    ok_sound_ = new SoundProxy(kOkSoundName, this, holder);
    no_way_sound_ = new SoundProxy(kNoWaySoundName, this, holder);

    const ButtonSpec screen_spec{this, holder, kSoundKind, kImageKind};
    ok_ = new Button(kOkName, kOkHighlightName, kOkSpeechName, screen_spec,
                     std::make_unique<GarageCallback>(this, &GarageScreen::ConfirmUpgrade), nullptr, std::nullopt);
    no_ = new Button(kNoName, kNoHighlightName, kNoSpeechName, screen_spec,
                     std::make_unique<GarageCallback>(this, &GarageScreen::RejectUpgrade), nullptr, std::nullopt);
    // The answers take the mouse only between an accepted choice and its answer; ChooseUpgrade
    // turns them on.
    for (Button* button : {ok_, no_}) button->DisableMouse();

    for (size_t id = 0; id < panels_.size(); ++id) {
        const UpgradePanelNames& names = kUpgradePanels[id];
        UpgradePanel& panel = panels_[id];
        panel.group = new ButtonGroup(std::nullopt, kSoundKind, Root().InterruptCover(), this, holder);
        const ButtonSpec spec{panel.group, holder, kSoundKind, kImageKind};
        // Entries past the panel's choice count stay null in choices, hovers and owned_marks,
        // which is why the loops over these arrays test each pointer.
        for (size_t at = 0; at < static_cast<size_t>(names.choice_count); ++at) {
            const UpgradeChoiceNames& choice = names.choices[at];
            auto callback = std::make_unique<GarageCallback>(this);
            // Code and level travel as one number because the callback carries a single value;
            // OnChoiceClicked takes them apart again.
            callback->SetWithValue(&GarageScreen::OnChoiceClicked, PackChoice(choice.code, choice.level));
            const Button::Name speech =
                choice.speech != nullptr ? Button::Name(std::string_view(choice.speech)) : std::nullopt;
            Button* button =
                new Button(choice.hotspot, std::string_view(choice.image), speech, spec, std::move(callback), nullptr,
                           std::nullopt);
            // OnChoicePointer works from the enter and leave events of these buttons, so they have
            // to be passed on to the screen.
            button->SetForwardEnter(true);
            button->SetForwardLeave(true);
            button->DisableMouse();
            panel.group->AddMember(button);
            panel.choices[at] = button;
            panel.hovers[at] = new SpriteProxy(choice.hover, this, holder);
            panel.owned_marks[at] = new ImageProxy(choice.owned_mark, this, holder);
        }
        // The same four buttons join every panel's group. Return and help also serve the main
        // group, so OpenPanel and ClosePanel switch their owner to whichever group is in use.
        for (Button* member : {&ReturnButton(), &HelpButton(), ok_, no_}) panel.group->AddMember(member);
    }
}

// ---- Opening and closing ----

void GarageScreen::OpenPanel(int32_t panel_id) {
    if (panel_id < kFuelPanel || panel_id > kTiresPanel) return;
    open_panel_ = panel_id;
    UpgradePanel& panel = panels_[static_cast<size_t>(panel_id)];
    // Return and help answer to the panel's group while it is open; ClosePanel hands them back to
    // the main group.
    for (Button* button : {&ReturnButton(), &HelpButton()}) button->SetOwner(panel.group);
    panel_pictures_[kStarburstIndex]->Show();
    panel_pictures_[kCreditsPictureIndex]->Show();
    panel_pictures_[BackgroundIndex(panel_id)]->Show();
    panel.group->EnableAll();
    // OK and no are members of the group just enabled, so they are turned off again here: there is
    // no choice to answer yet.
    ok_->DisableMouse();
    no_->DisableMouse();
    // The hover sprites run for as long as the panel is open: OnPanelClipEnded starts each one
    // again when it ends, and ClosePanel stops them.
    for (SpriteProxy* hover : panel.hovers) {
        if (hover != nullptr) hover->Play();
    }

    RootDocument& root = Root();
    upgrades_ = root.player_files.ReadUpgradeFile(root.player_car);
    const int count = kUpgradePanels[static_cast<size_t>(panel_id)].choice_count;
    for (int at = 0; at < count; ++at) {
        const UpgradeChoiceNames& choice = kUpgradePanels[static_cast<size_t>(panel_id)].choices[static_cast<size_t>(at)];
        bool owned = false;
        // A level counter covers every level up to its own: at 2, the choices for levels 1 and 2
        // are both marked. A tire is marked when it is held, whether or not it is the one fitted.
        if (const int16_t* level = LevelOf(upgrades_, choice.code)) {
            owned = *level >= choice.level;
        } else if (const uint8_t* tire = OwnedTire(upgrades_, choice.code)) {
            owned = *tire != 0;
        }
        if (owned) panel.owned_marks[static_cast<size_t>(at)]->Show();
    }
    ShowCurrentCarStats(kCurrentCarTexts);
    for (TextProxy* text : stat_texts_[kCurrentCarTexts]) text->Show();

    // The idle movies and the turntable rest while a panel is open. ClosePanel restarts the
    // scheduler but leaves the turntable still.
    scheduler_->Stop();
    group_->Reset();
    StopTurntable();
    credits_->SetText(std::to_string(root.player_files.Info().points));
    credits_->Show();
    points_blink_timer_->Play();
    cover_->EnableMouse();
    return_mode_ = kClosePanel;
    // The introduction belongs to the first panel opened; the flag keeps later ones from playing
    // it again.
    if (!panel_opened_this_visit_) {
        panel_opened_this_visit_ = true;
        EnableInterruptCover();
        SetSoundClip(panel_intro_);
    }
}

void GarageScreen::ClosePanel() {
    // Closing with no panel open does nothing, which also keeps -1 from being used as an index
    // below.
    if (open_panel_ == kNoPanel) return;
    UpgradePanel& panel = panels_[static_cast<size_t>(open_panel_)];
    panel_pictures_[kStarburstIndex]->Hide();
    panel_pictures_[kCreditsPictureIndex]->Hide();
    credits_->Hide();
    points_blink_timer_->Stop();
    cover_->DisableMouse();
    clipboard_cover_->DisableMouse();
    for (Button* button : {&ReturnButton(), &HelpButton()}) button->SetOwner(group_);
    return_mode_ = kLeave;
    scheduler_->Restart();
    for (TextProxy* text : preview_texts_) text->Hide();
    for (TextProxy* text : stat_texts_[kCurrentCarTexts]) text->Hide();
    panel_pictures_[BackgroundIndex(open_panel_)]->Hide();
    // Only the choices are turned off here, not the whole group: return and help are members too
    // and must go on working for the main group.
    for (Button* choice : panel.choices) {
        if (choice != nullptr) choice->DisableMouse();
    }
    for (Button* button : {ok_, no_}) {
        button->DisableMouse();
        button->ShowRollover(false);
        button->SetState(Button::kIdle);
    }
    HideHoverSprite();
    for (SpriteProxy* hover : panel.hovers) {
        if (hover != nullptr) hover->Stop();
    }
    for (ImageProxy* mark : panel.owned_marks) {
        if (mark != nullptr) mark->Hide();
    }
    // Cleared last, because the background to hide above is still found through the open panel's
    // id.
    open_panel_ = kNoPanel;
}

// ---- Choosing ----

void GarageScreen::OnChoiceClicked(int16_t code_and_level) {
    // Undoes PackChoice: code 41 at level 2 arrives as 330, and 330 / 8 is 41 with 2 left over.
    // This holds only while levels stay within 0 to 7 and codes are not negative.
    ChooseUpgrade(static_cast<int16_t>(code_and_level / 8), static_cast<int16_t>(code_and_level % 8));
}

UpgradeAnswer GarageScreen::ChooseUpgrade(int16_t code, int16_t level) {
    RootDocument& root = Root();
    // Reading the record again drops any tire that an earlier preview put into it in memory, so
    // the rule is applied to what is saved.
    upgrades_ = root.player_files.ReadUpgradeFile(root.player_car);
    const int16_t points = root.player_files.Info().points;
    UpgradeAnswer answer = UpgradeAnswer::kAccepted;
    if (const int16_t* counter = LevelOf(upgrades_, code)) {
        // Levels are bought one at a time. With the counter at 1, level 1 is already owned, level
        // 3 is out of order, and level 2 goes on to the price. Ownership and order come first, so
        // a lack of points is reported only for something that could otherwise be bought.
        if (*counter >= kTopUpgradeLevel || *counter >= level) {
            answer = UpgradeAnswer::kAlreadyOwned;
        } else if (level - *counter > 1) {
            answer = UpgradeAnswer::kOutOfOrder;
        } else if (points < kUpgradeCost) {
            answer = UpgradeAnswer::kShortOfPoints;
        }
    } else {
        const uint8_t* owned = OwnedTire(upgrades_, code);
        // For tires only the fitted set counts as already owned. A set that is held but not fitted
        // is accepted even with no points, since ApplyUpgrade puts it back on for nothing.
        if (upgrades_.tyre_kind == code) {
            answer = UpgradeAnswer::kAlreadyOwned;
        } else if (points < kUpgradeCost && (owned == nullptr || *owned == 0)) {
            answer = UpgradeAnswer::kShortOfPoints;
        } else {
            // The fitted tire is kept before the record takes the new one, in memory only.
            // CancelPreview and the rollback in ApplyUpgrade both depend on it.
            choice_.previous_tire = upgrades_.tyre_kind;
            upgrades_.tyre_kind = code;
        }
    }
    // Set for a refused choice as well: ResetChoice finds the panel whose buttons it clears from
    // this code.
    choice_.code = code;
    choice_.level = level;
    choice_.accepted = answer == UpgradeAnswer::kAccepted;

    if (answer != UpgradeAnswer::kAccepted) {
        EnableInterruptCover();
        SetSoundClip(answer == UpgradeAnswer::kAlreadyOwned ? already_owned_
                     : answer == UpgradeAnswer::kOutOfOrder ? out_of_order_
                                                             : short_of_points_);
        ResetChoice();
        return answer;
    }
    // While this is set, OnChoicePointer shows no other hover sprite, so pointing at another
    // choice does not replace the picture of the chosen one.
    choice_.choosing = true;
    clipboard_cover_->EnableMouse();
    ok_->EnableMouse();
    // Stopped first in case it is still blinking for an earlier choice.
    answer_blink_timer_->Stop();
    answer_blink_timer_->Play();
    no_->EnableMouse();
    PreviewStats();
    return answer;
}

void GarageScreen::OnAnswerBlink() {
    // OK and no light in turn, then neither.
    const int step = answer_blink_timer_->FireCount();
    if (step >= 5) {
        ok_->ShowRollover(false);
        no_->ShowRollover(false);
        answer_blink_timer_->Stop();
        return;
    }
    // Odd counts light OK and even counts light no: OK at 1 and 3, no at 2 and 4, and at 5 the
    // branch above darkens both and stops the timer.
    const bool ok_lit = step % 2 == 1;
    ok_->ShowRollover(ok_lit);
    no_->ShowRollover(!ok_lit);
}

void GarageScreen::ResetChoice() {
    // A negative code means there is no choice to go by, so the open panel is used instead. With
    // no panel open either, the range check skips the buttons and only the hover sprite is hidden.
    const int32_t panel = choice_.code >= 0 ? UpgradePanelOf(choice_.code) : open_panel_;
    if (panel >= kFuelPanel && panel <= kTiresPanel) {
        for (Button* button : panels_[static_cast<size_t>(panel)].choices) {
            if (button == nullptr) continue;
            button->ShowRollover(false);
            button->SetState(Button::kIdle);
        }
    }
    HideHoverSprite();
}

// ---- Previews ----

void GarageScreen::PreviewStats() {
    RootDocument& root = Root();
    PlayerFiles& files = root.player_files;
    Car& car = root.player_car;
    files.RefreshCarParts(car, car.catalogue_index, false);
    // Taken before the switch, because a tire preview changes the car itself. The level upgrades
    // change only the copy, so cancelling them needs no work on the car.
    const std::array<int16_t, 4> before = ShownStats(car);
    std::array<int16_t, 4> after = before;
    // The amounts for the level upgrades have to match those ApplyUpgrade adds to the car. For
    // shields, a durability of 40 and a top speed of 60 preview as 45 and 55.
    switch (choice_.code) {
        case kFuelInjectorCode:
            after[kAcceleration] = static_cast<int16_t>(after[kAcceleration] + 5);
            after[kTopSpeed] = static_cast<int16_t>(after[kTopSpeed] + 5);
            break;
        case kChassisCode:
        case kShieldsCode:
            after[kDurability] = static_cast<int16_t>(after[kDurability] + 5);
            after[kTopSpeed] = static_cast<int16_t>(after[kTopSpeed] - 5);
            break;
        default:
            // Tires are really fitted for the preview, since their effect comes out of
            // ComputeCarStats and not from a fixed amount. ChooseUpgrade has already put the new
            // tire into upgrades_, which that calculation is given.
            FitTires(choice_.code);
            PlayerFiles::ComputeCarStats(car, upgrades_);
            after = ShownStats(car);
            break;
    }
    ShowPreviewedStats(before, after);
}

void GarageScreen::ShowPreviewedStats(const std::array<int16_t, 4>& before, const std::array<int16_t, 4>& after) {
    auto& plain = stat_texts_[kCurrentCarTexts];
    for (size_t stat = 0; stat < preview_texts_.size(); ++stat) {
        preview_texts_[stat]->SetText(std::to_string(after[stat]));
        // Only a changed value takes the place of the plain one. If 50, 40, 60, 30 becomes 50, 45,
        // 65, 30, acceleration and top speed are swapped while durability and handling keep their
        // plain texts.
        if (after[stat] == before[stat]) continue;
        plain[stat]->Hide();
        preview_texts_[stat]->Show();
    }
}

void GarageScreen::CancelPreview() {
    for (size_t stat = 0; stat < preview_texts_.size(); ++stat) {
        preview_texts_[stat]->Hide();
        stat_texts_[kCurrentCarTexts][stat]->Show();
    }
    // Only a tire preview has touched the car and the record, so only that is undone. The record
    // is set back first because the statistics are computed from it.
    if (open_panel_ == kTiresPanelId && UpgradePanelOf(choice_.code) == kTiresPanelId) {
        upgrades_.tyre_kind = choice_.previous_tire;
        FitTires(choice_.previous_tire);
        PlayerFiles::ComputeCarStats(Root().player_car, upgrades_);
    }
}

void GarageScreen::FitTires(int32_t code) {
    // The first three variant rows give 0, 1 and 2; a code outside them counts as variant 0.
    int variant = code - kFirstTyreVariantRow;
    if (variant < 0 || variant > 2) variant = 0;
    const CarPartRow* code_row = CarPartRowAt(code);
    CarBody& body = Root().player_car.body;
    body.tyre_choice = variant;
    static constexpr struct {
        CarPartRole body;
        CarPartRole tyres;
        size_t mesh;  // in LoadMeshes' order
    } kWheels[] = {{kFrontBody, kFrontTyres, 3}, {kBackBody, kBackTyres, 4}};
    for (const auto& wheel : kWheels) {
        // The tire row depends on the body part as well as the variant, so front and back are
        // looked up apart. A negative row means none fits this body, and that wheel pair keeps
        // what it has.
        const int32_t row = PlayerFiles::FittedTyreRow(body.parts[wheel.body], variant);
        if (row < 0) continue;
        CarPart& tyres = body.parts[wheel.tyres];
        std::unique_ptr<CarViewer::Model>& mesh = meshes_[wheel.mesh];
        // An unchanged row keeps its mesh and its colours. A missing mesh is loaded even when the
        // row is the same.
        if (row != tyres.model_index || mesh == nullptr) {
            tyres.model_index = row;
            tyres.model_name = kCarPartTable[static_cast<size_t>(row)].model_name;
            tyres.SetDefaultColours();
            // The old mesh is released before LoadMesh fills the same slot.
            ReleaseMesh(mesh);
            // Without a viewer the part still gets its new row, name and default colours; only the
            // mesh is not loaded.
            if (viewer_ != nullptr) {
                ViewerCarView own_meshes(*viewer_);
                tyres.LoadMesh(tools_.meshes != nullptr ? tools_.meshes : &own_meshes, 'X', &mesh);
            }
        }
        // Done even when the row stays the same: two codes can share variant 0, and so the same
        // mesh, while their statistics differ.
        if (code_row != nullptr) tyres.stats = code_row->stats;
    }
}

// ---- The answer ----

void GarageScreen::EndChoice() {
    // Clearing this makes a further OK do nothing, as ConfirmUpgrade and ApplyUpgrade both require
    // an accepted choice. It therefore has to come after the purchase.
    choice_.accepted = false;
    choice_.choosing = false;
    HideHoverSprite();
    for (Button* button : {ok_, no_}) {
        button->ShowRollover(false);
        button->SetState(Button::kIdle);
    }
    answer_blink_timer_->Stop();
}

void GarageScreen::ConfirmUpgrade() {
    if (!choice_.accepted) return;
    ok_sound_->Play();
    const int32_t panel = open_panel_;
    // The purchase is settled before any movie starts or the panel closes, so after a failure the
    // panel is still open for another choice.
    const bool bought = ApplyUpgrade(choice_.code);
    clipboard_cover_->DisableMouse();
    if (!bought) {
        // Nothing was bought: the choice is undone as a refusal would.
        ok_->DisableMouse();
        no_->DisableMouse();
        CancelPreview();
        EndChoice();
        // Places and renders the normal pose again, with the previous tires back on the car if the
        // choice was a tire set.
        SetCameraPose(kNormalPose);
        return;
    }
    EnableScreenCover();
    // The movies are not in panel order: the list holds engine, robot and chassis, so the chassis
    // panel plays entry 2 and the shields panel entry 1. Tires have a movie of their own in place
    // of the standing picture.
    switch (panel) {
        case kFuelPanel: workshop_movies_[0]->Play(); break;
        case kChassisPanel: workshop_movies_[2]->Play(); break;
        case kShieldsPanel: workshop_movies_[1]->Play(); break;
        default:
            lug_standing_image_->Hide();
            lug_spinning_->Show();
            lug_spinning_->Play();
            break;
    }
    ClosePanel();
    lift_->Show();
    SetCameraPose(kLiftPose);
    EndChoice();
}

void GarageScreen::RejectUpgrade() {
    // The panel stays open after a refusal; only the choice and its preview are undone, and no
    // file is written.
    no_way_sound_->Play();
    clipboard_cover_->DisableMouse();
    ok_->DisableMouse();
    no_->DisableMouse();
    CancelPreview();
    EndChoice();
}

// ---- Buying ----

bool GarageScreen::ApplyUpgrade(int16_t code) {
    if (!choice_.accepted) return false;
    RootDocument& root = Root();
    PlayerFiles& files = root.player_files;
    Car& car = root.player_car;
    // For a tire this copy already wears the previewed set, as do the meshes in the view. After a
    // failure the two still agree, and CancelPreview can then fit the previous tires in the
    // ordinary way.
    const Car car_before = car;
    CarUpgradeRecord record_before = upgrades_;
    // The record already names the previewed tire, so the copy to go back to needs the one that
    // was fitted before the choice.
    if (UpgradePanelOf(code) == kTiresPanelId) record_before.tyre_kind = choice_.previous_tire;

    int16_t cost = kUpgradeCost;
    if (int16_t* level = LevelOf(upgrades_, code)) {
        // One step is enough to reach the chosen level, because ChooseUpgrade accepts only the
        // level just above the counter.
        ++*level;
        if (code == kFuelInjectorCode) {
            AddStat(car.body.stats, kAcceleration, 5);
            AddStat(car.body.stats, kTopSpeed, 5);
        } else {
            AddStat(car.body.stats, kDurability, 5);
            AddStat(car.body.stats, kTopSpeed, -5);
        }
    } else {
        FitTires(code);
        uint8_t* owned = OwnedTire(upgrades_, code);
        // The price is settled before the tire is marked as held; the other way round, a new tire
        // would count as owned and cost nothing.
        if (owned != nullptr && *owned != 0) cost = 0;
        if (owned != nullptr) *owned = 1;
        upgrades_.tyre_kind = code;
        PlayerFiles::ComputeCarStats(car, upgrades_);
    }

    // Written first, the points spent only when all of it is on disk.
    const bool own = files.IsOwnCarFile(car.body.path);
    // The player's own files are about to be overwritten, so their contents are taken now, before
    // SaveCar. For any other car the save makes a new set, and there is nothing to keep yet.
    std::vector<FileSnapshot> before;
    if (own) {
        for (std::string_view extension : {".car", ".msp", ".ugd"}) {
            before.emplace_back(WithExtension(car.body.path, extension));
        }
    }
    bool saved = SaveCar(own);
    // A car saved as new, wholly or in part, goes again on a failure: its
    // set's names were all free.
    const bool saved_as_new = !own && car.body.path != car_before.body.path;
    // The path is compared whether or not the save succeeded, since a save that stopped halfway
    // may already have given the car its new path and left files there.
    if (saved_as_new) {
        for (std::string_view extension : {".car", ".msp", ".ugd"}) {
            before.emplace_back(WithExtension(car.body.path, extension), FileSnapshot::kAbsent);
        }
    }
    // Written after SaveCar so that the record goes with the path the car has now, and skipped
    // when the car itself was not saved.
    saved = saved && files.WriteUpgradeFile(car, upgrades_);
    UserInfo& info = files.Info();
    const UserInfo info_before = info;
    // Putting on a tire already held costs nothing, so neither the points nor INFO are touched.
    if (saved && cost > 0) {
        info.points = static_cast<int16_t>(info.points - cost);
        saved = files.WriteUserInfo();
    }
    if (!saved) {
        info = info_before;
        // Each snapshot carries its own path, so the files can be put back whatever path the car
        // holds at this point.
        for (const FileSnapshot& file : before) file.Restore();
        car = car_before;
        upgrades_ = record_before;
        // The new set's files have just been removed, so the cars are scanned again to match the
        // folder.
        if (saved_as_new) files.ScanCars();
        ReportSaveFailure();
        return false;
    }
    // A car saved as new has its own place in the catalogue, so the monitor's pages are opened
    // again with its index and the present count.
    if (!own) pages_.Open(car.catalogue_index, files.CarCount());
    return true;
}

void GarageScreen::ReportSaveFailure() {
    // A caption missing from the string resources leaves the box without one; the message is still
    // shown.
    const std::string_view caption = BlockString(ErrorReporter::kCaptionCode).value_or("");
    platform::SystemMessageBoxes().Show(platform::MessageBoxKind::kError, false, caption, kSaveFailedText);
}

// ---- Events of the panels ----

bool GarageScreen::OnPanelClipEnded(const NameRecord* source) {
    if (open_panel_ == kNoPanel) return false;
    for (SpriteProxy* hover : panels_[static_cast<size_t>(open_panel_)].hovers) {
        if (hover == nullptr || !hover->IsSource(source)) continue;
        // Goes back to the start before playing, which makes the sprite loop. Returning true tells
        // the caller that the ended clip belonged to the panel.
        hover->Rewind();
        hover->Play();
        return true;
    }
    return false;
}

bool GarageScreen::OnChoicePointer(bool entered, const NameRecord* source) {
    if (open_panel_ == kNoPanel) return false;
    const UpgradePanel& panel = panels_[static_cast<size_t>(open_panel_)];
    for (size_t at = 0; at < panel.choices.size(); ++at) {
        if (panel.choices[at] == nullptr || !panel.choices[at]->IsSource(source)) continue;
        // A leave is ignored while the interrupt cover takes the mouse, so the sprite stays as it
        // is during a clip that uses the cover. The event counts as handled even when nothing
        // changes, because its source was one of the choices.
        if (entered) {
            if (!choice_.choosing) ShowHoverSprite(panel.hovers[at]);
        } else if (!Root().InterruptCover()->IsMouseEnabled()) {
            HideHoverSprite();
        }
        return true;
    }
    return false;
}

}  // namespace vardo
