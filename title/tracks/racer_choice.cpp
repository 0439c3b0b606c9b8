/*
 * Steps racers through the car catalogue and shows what each step finds. A step moves a stored
 * index, reads that entry's file into the document's own racer car, refreshes the car, shows its
 * picture and four statistics, then turns the screen cover off. The second player and the computer
 * opponent share the document's second car and the second column, so whichever stepped last is
 * what stands there. The indices kept by stepping are what the later file refresh and picture
 * check work from, so those two depend on the choice made before them.
 */
#include "title/tracks/racer_choice.h"

#include <cstdio>
#include <string>

#include "engine/runtime/io/binary_file.h"
#include "title/framework/proxies/cycle_timer.h"
#include "title/framework/proxies/text_proxy.h"
#include "title/framework/proxies/visual_proxies.h"
#include "title/framework/screens/root_document.h"
#include "title/framework/screens/screen_base.h"
#include "title/race/vehicles/computer_driver.h"

namespace vardo {
namespace {

constexpr const char* kCarExtension = ".car";
constexpr const char* kPictureExtension = ".msp";
constexpr int32_t kBlank = 0;

// One step through `count` entries, wrapping at both ends; an index beyond
// the end steps back onto the last entry.
int16_t Stepped(int step, int index, int count) {
    if (step == RacerChoice::kNext) return static_cast<int16_t>(index + 1 >= count ? 0 : index + 1);
    // With 5 entries, 0 steps back to 4, 5 reaches 4 by plain subtraction, and 9 is pulled to 4 by
    // the test against count.
    return static_cast<int16_t>(index <= 0 || index > count ? count - 1 : index - 1);
}

std::string StatText(int16_t value) {
    // The longest int16_t text, "-32768", needs six characters and the terminator, so 16 bytes
    // cannot truncate.
    char text[16];
    std::snprintf(text, sizeof text, "%hd", value);
    return text;
}

std::array<int16_t, 4> StatsOf(const Car& car) {
    const CarStats& stats = car.body.stats;
    // The order is a contract: SetStats pairs values with text actors by position, and
    // ShowOpponentStats adds CharacterBonus to them element by element.
    return {stats[kDurability], stats[kAcceleration], stats[kTopSpeed], stats[kHandling]};
}

}  // namespace

RacerChoice::RacerChoice(ScreenBase& screen, const RacerChoiceActors& actors) : screen_(screen), actors_(actors) {}

PlayerFiles& RacerChoice::Files() const { return screen_.Root().player_files; }

Car& RacerChoice::RacerCar(int racer) const {
    // Any racer but 0 gets the second car.
    return racer == 0 ? screen_.Root().player_car : screen_.Root().second_car;
}

std::array<int16_t, 4> RacerChoice::CharacterBonus(int driver) {
    // The empty braces give four zeros, so adding the bonus of a driver outside the table changes
    // nothing.
    if (driver < 0 || driver >= kDrivers) return {};
    const DriverRow& row = kDriverTable[static_cast<size_t>(driver)];
    return {row.durability, row.acceleration, row.top_speed, row.handling};
}

void RacerChoice::Refresh(Car& car, int index, bool opponent, bool read) const {
    if (read) {
        Files().RefreshCarParts(car, index, opponent);
    } else {
        // After a failed read the car may not match the entry at index, so only the car itself is
        // passed on here.
        Files().RefitCarParts(car);
    }
}

void RacerChoice::ShowCar(int racer, const std::string& picture, int32_t x) const {
    CanvasProxy* window = actors_.car_windows[static_cast<size_t>(racer)];
    if (window == nullptr) return;
    // Blanked before the load, so the car shown before is not left standing in the window.
    window->Fill(kBlank);
    window->LoadPicture(picture);
    window->MoveTo(x, kCarWindowY);
    window->Show();
}

void RacerChoice::SetStats(int column, const std::array<int16_t, 4>& values) const {
    for (size_t i = 0; i < values.size(); ++i) {
        TextProxy* text = actors_.stats[static_cast<size_t>(column)][i];
        if (text == nullptr) continue;
        text->SetText(StatText(values[i]));
        text->Show();
    }
}

void RacerChoice::StepPlayerCar(int step, int racer) {
    if (racer != 0 && racer != 1) return;
    Car& car = RacerCar(racer);
    // A reference, so the step is stored at once and CarIndex, RefreshRacerCar and
    // CheckCarPictures work from the new entry.
    int16_t& index = car_indices_[static_cast<size_t>(racer)];
    if (step == kPrevious || step == kNext) {
        index = Stepped(step, index, Files().CarCount());
    } else {
        index = car.catalogue_index >= 0 ? car.catalogue_index : 0;
    }

    const bool read = car.ReadFile(Files().CarFilePath(index, kCarExtension));
    // Set whether or not the read succeeded, so a later initial step comes back to the entry shown
    // here.
    car.catalogue_index = index;
    ShowCar(racer, Files().CarFilePath(index, kPictureExtension), racer == 0 ? kFirstColumnX : kSecondColumnX);
    Refresh(car, index, false, read);
    // Taken after Refresh, so the texts give the statistics of the refreshed car.
    SetStats(racer, StatsOf(car));
    screen_.DisableScreenCover();
}

void RacerChoice::StepOpponentPortrait(int direction) {
    // Stays on across the portrait change; StepOpponent turns it off at its end.
    screen_.EnableScreenCover();
    if (current_portrait_ != nullptr) current_portrait_->Hide();
    if (ShortPtrList<ImageProxy>* portraits = actors_.portraits) {
        const int16_t count = portraits->Count();
        const int16_t cursor = portraits->Cursor();
        if (direction == 1) {
            // An empty list puts the cursor at -1, and the previous branch arrives at the same
            // value through count - 1. With 24 portraits, next from 23 gives 0 and previous from 0
            // gives 23.
            portraits->SetCursor(count == 0 ? -1 : static_cast<int16_t>(cursor + 1 >= count ? 0 : cursor + 1));
        } else {
            portraits->SetCursor(static_cast<int16_t>(cursor <= 0 || cursor > count ? count - 1 : cursor - 1));
        }
        current_portrait_ = portraits->Current();
    }
    if (current_portrait_ != nullptr) current_portrait_->Show();
    // The driver index wraps at the opponent car count, not at the portrait count, so portrait and
    // driver stay paired only while both start on the same entry and the two counts agree.
    StepOpponent(direction == 1 ? kNext : kPrevious);
}

void RacerChoice::ShowCursorPortrait() {
    current_portrait_ = actors_.portraits != nullptr ? actors_.portraits->Current() : nullptr;
    if (current_portrait_ != nullptr) current_portrait_->Show();
}

void RacerChoice::StepOpponent(int step) {
    const int opponents = Files().OpponentCarCount();
    if (step == kPrevious || step == kNext) {
        driver_index_ = Stepped(step, driver_index_, opponents);
    } else if (driver_index_ < 0 || driver_index_ >= opponents) {
        driver_index_ = 0;
    }

    Car& car = RacerCar(1);
    const bool read = car.ReadFile(Files().OpponentCarPath(driver_index_, kCarExtension));
    car.catalogue_index = driver_index_;
    Refresh(car, driver_index_, true, read);
    // Needs both the second car and driver_index_ already updated, since it reads them rather than
    // taking arguments.
    ShowOpponentStats();
    ShowCar(1, Files().OpponentCarPath(driver_index_, kPictureExtension), kSecondColumnX);
    screen_.DisableScreenCover();
}

void RacerChoice::ShowOpponentStats() {
    std::array<int16_t, 4> values = StatsOf(RacerCar(1));
    const std::array<int16_t, 4> bonus = CharacterBonus(driver_index_);
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<int16_t>(values[i] + bonus[i]);
    SetStats(1, values);
}

void RacerChoice::ShowArrowHighlights(bool shown) const {
    const size_t count = screen_.Root().race_mode == RaceMode::kTimeTrial ? 2 : actors_.arrow_highlights.size();
    for (size_t i = 0; i < count; ++i) {
        ActorProxy* highlight = actors_.arrow_highlights[i];
        if (highlight == nullptr) continue;
        if (shown) {
            highlight->Show();
        } else {
            highlight->Hide();
        }
    }
}

void RacerChoice::FlashArrows(int32_t step) {
    // Steps 1 to 10 alternate: 1, 3, 5, 7 and 9 show the highlights, 2 to 10 hide them. Step 0,
    // step 11 and anything beyond fall through to the stop.
    if (step >= 1 && step < kFlashSteps) {
        ShowArrowHighlights(step % 2 == 1);
        return;
    }
    ShowArrowHighlights(false);
    if (actors_.arrow_flash != nullptr) actors_.arrow_flash->Stop();
}

void RacerChoice::RefreshRacerCar(int racer) {
    if (racer < 0 || racer > kOpponentRacer) return;
    const bool opponent = racer == kOpponentRacer;
    const int index = opponent ? driver_index_ : car_indices_[static_cast<size_t>(racer)];
    // A separate car keeps the document's racer cars untouched, which matters for the opponent
    // because it shares the second one.
    Car car;
    const bool read =
        car.ReadFile(opponent ? Files().OpponentCarPath(index, kCarExtension) : Files().CarFilePath(index, kCarExtension));
    Refresh(car, index, opponent, read);
}

void RacerChoice::CheckCarPictures(int racer) {
    if (racer != 0 && racer != 1) return;
    const PlayerFiles& files = Files();
    const int i = car_indices_[static_cast<size_t>(racer)];
    const int others = files.StockCarCount() + files.OtherPlayerCarCount();
    // The catalogue runs stock cars, other players' cars, opponents, then the player's own. With
    // 10, 3 and 24 of the first three, 10 to 12 take the first branch below, 0 to 9 and 13 to 36
    // return, and 37 onwards takes the last.
    const int opponents = others + files.OpponentCarCount();

    std::string last_picture;
    if (i >= files.StockCarCount() && i < others) {
        last_picture = files.CarPicturePath(i, "") + kLastPictureSuffix;
    } else if (i < opponents) {
        return;
    } else {
        // A car that does not read still finds its upgrade record.
        Car car;
        const std::string car_file = files.CarFilePath(i, kCarExtension);
        if (!car.ReadFile(car_file)) car.body.path = car_file;
        int origin = files.ReadUpgradeFile(car).catalogue_index;
        if (origin == -1) origin = i;
        if (origin < 0 || origin >= files.CarCount()) return;
        // Where the race will look: the named car's pictures, or, for an
        // origin among the player's own cars, the car's own.
        last_picture = files.CarPicturePath(i, kLastPictureSuffix);
    }
    BinaryFile file;
    // Opening serves only as a test for existence. The mark is only ever raised here; a picture
    // that is found leaves an earlier mark standing until ClearRenderPending.
    if (!file.Open(last_picture, BinaryFile::kOpenRead)) render_pending_[static_cast<size_t>(racer)] = true;
}

}  // namespace vardo
