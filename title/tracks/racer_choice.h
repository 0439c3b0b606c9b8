#pragma once
// The race setup's choice of racers: each player steps through the car
// catalogue and sees the car's picture and its four statistics; in a race
// against the computer the second column shows the opponent instead, a
// driver's portrait and car, its statistics raised by the driver's bonus.
// When the race starts each racer's car file is refreshed and each player
// car's pictures are looked for.
//
// Cars are written back only when they were read from their own file and
// that file is the signed-in player's own: showing or refreshing a stock
// car, an opponent or another player's car never rewrites it, and a car
// file that does not read is never overwritten with the car shown before.
//
// The race setup screen binds the actors and hands them over; the choice
// reaches the document's racer cars and player files through the screen.

#include <array>
#include <cstdint>

#include "title/framework/base/short_ptr_list.h"
#include "title/records/car.h"

namespace vardo {

class ActorProxy;
class CanvasProxy;
class CycleTimer;
class ImageProxy;
class PlayerFiles;
class RootDocument;
class ScreenBase;
class TextProxy;

struct RacerChoiceActors {
    static constexpr const char* kCarWindowNames[2] = {"cvs_8x12_DoubleTrack1", "cvs_8x12_DoubleTrack2"};
    // Durability, acceleration, top speed and handling of each column.
    static constexpr const char* kStatNames[2][4] = {
        {"text_8x12_durability0", "text_8x12_acceleration0", "text_8x12_topspeed0", "text_8x12_handling0"},
        {"text_8x12_durability1", "text_8x12_acceleration1", "text_8x12_topspeed1", "text_8x12_handling1"},
    };

    std::array<CanvasProxy*, 2> car_windows{};
    std::array<std::array<TextProxy*, 4>, 2> stats{};
    // The 24 portraits in the roster's order.
    ShortPtrList<ImageProxy>* portraits = nullptr;
    // The highlights of the car arrows: the first player's two, then the
    // second column's two.
    std::array<ActorProxy*, 4> arrow_highlights{};
    // The 11-step timer whose steps FlashArrows takes.
    CycleTimer* arrow_flash = nullptr;
};

class RacerChoice {
public:
    static constexpr int32_t kFirstColumnX = 64;
    static constexpr int32_t kSecondColumnX = 320;
    static constexpr int32_t kCarWindowY = 211;
    static constexpr int kFlashSteps = 11;
    static constexpr const char* kLastPictureSuffix = ".075";

    enum Step : int { kInitial = -1, kPrevious = 0, kNext = 1 };
    // The racers of a refresh: the two players, and the computer.
    static constexpr int kOpponentRacer = 2;

    RacerChoice(ScreenBase& screen, const RacerChoiceActors& actors);

    // Racer 0 or 1 (the document's player car or second car) to the
    // previous or next car of the catalogue, wrapping, or (initially) to
    // its own catalogue index or 0; the car read, its picture and its
    // statistics shown; the screen cover off.
    void StepPlayerCar(int step, int racer);
    // The screen cover on; the next or previous portrait (wrapping at the
    // list's count) shown in place of the current one, then the opponent
    // stepped the same way.
    void StepOpponentPortrait(int direction);
    // The portrait at the list's cursor (none outside it) becomes the
    // current one and shows.
    void ShowCursorPortrait();
    // The driver to the next or previous opponent car (wrapping at the
    // catalogue's opponent count) or, initially or for any other step, kept
    // when it is one and 0 otherwise; the car read into the second car and
    // shown with the driver's bonus; the screen cover off.
    void StepOpponent(int step);
    // The second column's four texts: the second car's statistics plus the
    // driver's bonus.
    void ShowOpponentStats();
    // A step of the arrow flash: odd steps below the last show the
    // highlights, even ones hide them, any other hides them and stops the
    // timer. The second column's arrows flash unless the race is a time
    // trial.
    void FlashArrows(int32_t step);
    // Re-reads racer 0's or 1's car file, or the opponent's (2), into a car
    // of its own and refreshes it.
    void RefreshRacerCar(int racer);
    // Marks racer 0's or 1's pictures for rendering when the last picture
    // of its set cannot be opened: for another player's car its own, for
    // one of the player's own cars the set the race shows it with (that of
    // the car its upgrade record names, its own for -1 or another own car;
    // no check outside the catalogue). The title's cars ship with their
    // pictures and are never marked.
    void CheckCarPictures(int racer);

    // The driver's statistics bonus: durability, acceleration, top speed
    // and handling; none outside the roster.
    static std::array<int16_t, 4> CharacterBonus(int driver);

    int16_t CarIndex(int racer) const { return car_indices_[static_cast<size_t>(racer)]; }
    int16_t DriverIndex() const { return driver_index_; }
    void SetDriverIndex(int16_t driver) { driver_index_ = driver; }
    ImageProxy* CurrentPortrait() const { return current_portrait_; }
    bool RenderPending(int racer) const { return render_pending_[static_cast<size_t>(racer)]; }
    void ClearRenderPending(int racer) { render_pending_[static_cast<size_t>(racer)] = false; }
    Car& RacerCar(int racer) const;

private:
    PlayerFiles& Files() const;
    // The car refreshed; saved only when `read` (it came from its own file)
    // and the player files find it the player's own.
    void Refresh(Car& car, int index, bool opponent, bool read) const;
    void ShowCar(int racer, const std::string& picture, int32_t x) const;
    void SetStats(int column, const std::array<int16_t, 4>& values) const;
    void ShowArrowHighlights(bool shown) const;

    ScreenBase& screen_;
    RacerChoiceActors actors_;
    std::array<int16_t, 2> car_indices_{};
    int16_t driver_index_ = 0;
    ImageProxy* current_portrait_ = nullptr;
    std::array<bool, 2> render_pending_{};
};

}  // namespace vardo
