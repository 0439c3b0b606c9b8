#pragma once
// The interlude that plays over the race screen when the title's data loads
// its context there (assets "8x10_50"): an opening movie over a terrain
// picture that see-saws a pixel a tick, with a palette of its own and a
// two-part sound. A click while the movie plays stops it; at the movie's
// end its last frame stays, the screen fades out, and the document is told
// that the race was left and that the race screen is to resume the race
// saved on its final lap (race mode 3). The intro then asks the screen to
// drop it, from a timer of its own a clock pass later, never from inside
// its own handling.
//
// Its proxies are its own (no context holder), their events its own; what
// it does not take goes on to the screen.

#include <cstdint>
#include <memory>

#include "title/framework/base/event_target.h"
#include "title/framework/scene/see_saw.h"

namespace vardo {

class CycleTimer;
class ImageProxy;
class MovieProxy;
class PaletteProxy;
class RaceScreen;
class SoundPair;
class TimerProxy;

class RaceIntro final : public EventTarget {
public:
    static constexpr const char* kMovieName = "mov_8x10_50_opening";
    static constexpr const char* kFirstImageName = "img_8x10_50gb001all";
    static constexpr const char* kSnowName = "img_8x10_50_Snow";
    static constexpr const char* kRuralName = "img_8x10_50_Rural";
    static constexpr const char* kDesertName = "img_8x10_50_Desert";
    static constexpr const char* kLastFrameName = "img_8x10_50gg005all_lastFrame";
    static constexpr const char* kSoundFirstName = "snd_8x10_50sa001all";
    static constexpr const char* kSoundSecondName = "snd_8x10_50sa002all";
    static constexpr const char* kBackgroundTimerName = "tmr_8x10_50_background";
    static constexpr int32_t kMovieLayer = -22000;
    static constexpr int32_t kFirstImageLayer = -21000;
    static constexpr int32_t kBackgroundLayer = -20000;
    // The interlude terrains with a picture of their own; any other shows
    // the rural one.
    static constexpr int32_t kTundraTerrain = 2;
    static constexpr int32_t kDesertTerrain = 3;

    // Made, started, the palette set at once, the sound and the movie
    // played.
    RaceIntro(RaceScreen& screen, const PaletteProxy* palette);
    // Its pictures and the movie hidden, then a fade out.
    ~RaceIntro() override;

    // The first image and the terrain's background shown, the see-saw
    // started, the movie shown.
    void Start();
    void PlayMedia();
    // A press while the movie plays stops it, and is taken.
    bool FilterMouse(TitleEvent event);
    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;
    // One step of the see-saw.
    void SeeSawStep();

    ImageProxy* Background() const { return background_; }
    bool HasEnded() const { return ended_; }

private:
    // Once: the last frame stays, the fade, race mode 3, and the drop asked
    // for on the next clock pass.
    void End();

    RaceScreen& screen_;
    SeeSaw see_saw_;
    std::unique_ptr<MovieProxy> movie_;
    std::unique_ptr<ImageProxy> first_image_;
    std::unique_ptr<ImageProxy> snow_;
    std::unique_ptr<ImageProxy> rural_;
    std::unique_ptr<ImageProxy> desert_;
    std::unique_ptr<ImageProxy> last_frame_;
    ImageProxy* background_ = nullptr;
    std::unique_ptr<SoundPair> sounds_;
    std::unique_ptr<TimerProxy> background_timer_;
    std::unique_ptr<CycleTimer> end_timer_;
    bool ended_ = false;
};

}  // namespace vardo
