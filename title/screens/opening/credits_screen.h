#pragma once
// The credits ("scr_8xc1"): the names scroll through a window of their own
// stage, seen through the stage's camera, over the background and under a
// mask, with an ambient sound that starts as the screen is made. The end of
// the scroll, a press on the exit hotspot or a key lead back to the sign-in;
// a click anywhere else does nothing.

#include <cstdint>

#include "title/screens/opening/opening_screen.h"

namespace vardo {

class CameraProxy;
class HotspotProxy;
class ImageProxy;
class SoundProxy;
class StageProxy;

class CreditsScreen final : public OpeningScreen {
public:
    static constexpr const char* kScreenName = "scr_8xc1";
    static constexpr const char* kBackgroundName = "img_8xc1_background";
    static constexpr const char* kMaskName = "img_8xc1_mask";
    static constexpr const char* kNamesName = "img_8xc1_scrollNames";
    static constexpr const char* kExitHotspotName = "hsp_8xc1_exitScreen";
    static constexpr const char* kAmbientName = "snd_8xc1_Ambient";
    static constexpr const char* kStageName = "stg_8xc1_Stage";
    static constexpr const char* kCameraName = "cam_8xc1_Camera";
    // The names' window, as wide as the stage is placed; as tall as the
    // names.
    static constexpr int32_t kWindowX = 188;
    static constexpr int32_t kWindowY = 33;
    static constexpr int32_t kWindowWidth = 270;
    static constexpr int32_t kScrollMilliseconds = 82'000;

    explicit CreditsScreen(RootDocument& document);

    // The background, the names and the mask show; the exit hotspot takes
    // the mouse.
    bool OnEnter() override;
    // The keyboard cover comes off and the camera's view moves down by the
    // names' height over the scroll's time.
    void OnDisplayed() override;
    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;

private:
    ImageProxy* background_ = nullptr;
    ImageProxy* mask_ = nullptr;
    ImageProxy* names_ = nullptr;
    HotspotProxy* exit_hotspot_ = nullptr;
    SoundProxy* ambient_ = nullptr;
    StageProxy* stage_ = nullptr;
    CameraProxy* camera_ = nullptr;
    int32_t names_height_ = 0;
};

}  // namespace vardo
