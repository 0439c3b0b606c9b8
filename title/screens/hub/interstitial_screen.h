#pragma once
// The interlude on the way back into a race ("scr_8x50"), which the hub's
// blimp leads to: an opening movie under the interrupt cover over the
// race's terrain, whose picture see-saws slowly up and down, with a
// two-part background sound. When the movie ends, or a click stops it, its
// last frame stays and the race resumes: the document's race mode becomes
// resume, and the blimp flies the players to the race screen.
//
// The race-exit flag is set on the way only when the screen before this one
// was the race screen itself.

#include <cstdint>

#include "title/framework/scene/see_saw.h"
#include "title/framework/screens/screen_base.h"

namespace vardo {

class ImageProxy;
class MovieProxy;
class SoundPair;
class TimerProxy;

class InterstitialScreen final : public ScreenBase {
public:
    static constexpr const char* kScreenName = "scr_8x50";
    static constexpr const char* kRaceScreenName = "scr_8x10";
    static constexpr const char* kBackgroundName = "img_8x50gb001all";
    static constexpr const char* kSnowName = "img_8x50_Snow";
    static constexpr const char* kRuralName = "img_8x50_Rural";
    static constexpr const char* kDesertName = "img_8x50_Desert";
    static constexpr const char* kLastFrameName = "img_8x50gg005all_lastFrame";
    static constexpr const char* kMovieName = "mov_8x50_opening";
    static constexpr const char* kSoundFirstName = "snd_8x50sa001all";
    static constexpr const char* kSoundSecondName = "snd_8x50sa002all";
    static constexpr const char* kSeeSawTimerName = "tmr_8x50_background";

    // The interlude terrains with a picture of their own; any other shows
    // the rural one.
    static constexpr int32_t kTundraTerrain = 2;
    static constexpr int32_t kDesertTerrain = 3;
    // The race mode that resumes the race left.
    static constexpr int32_t kResumeRaceMode = 3;
    // The terrain picture's top travels between these, a pixel a tick.
    static constexpr int32_t kSeeSawTop = SeeSaw::kTop;
    static constexpr int32_t kSeeSawBottom = SeeSaw::kBottom;

    explicit InterstitialScreen(RootDocument& document);
    // Ends the document's transition, then fades out.
    ~InterstitialScreen() override;

    // The terrain picture shows and see-saws, the movie shows; the return
    // and help sprites are hidden.
    bool OnEnter() override;
    // The sound and the movie play under the interrupt cover.
    void OnDisplayed() override;
    // A press while the movie plays stops it.
    bool FilterInput(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;
    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;

    // One step of the see-saw; a picture placed outside its range is first
    // brought to the nearer end, so that it see-saws.
    void SeeSawStep();

    ImageProxy* TerrainPicture() const { return terrain_picture_; }
    bool MovingUp() const { return see_saw_.MovingUp(); }

private:
    // The last frame stays; the race resumes under the blimp.
    void Leave();

    ImageProxy* snow_ = nullptr;
    ImageProxy* rural_ = nullptr;
    ImageProxy* desert_ = nullptr;
    ImageProxy* last_frame_ = nullptr;
    MovieProxy* movie_ = nullptr;
    ImageProxy* terrain_picture_ = nullptr;
    SoundPair* sound_ = nullptr;
    TimerProxy* see_saw_timer_ = nullptr;
    SeeSaw see_saw_;
};

}  // namespace vardo
