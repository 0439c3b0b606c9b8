/*
 * Scrolls a tall picture of names by moving a camera over a stage instead of moving the picture.
 * The constructor measures the names, sizes the stage to them, runs OnEnter and fades in;
 * OnDisplayed starts the camera. The camera's end event, a hotspot press and a key share one way
 * out.
 */
#include "title/screens/opening/credits_screen.h"

#include "title/framework/proxies/camera_proxy.h"
#include "title/framework/proxies/media_proxies.h"
#include "title/framework/proxies/stage_proxy.h"
#include "title/framework/proxies/visual_proxies.h"

namespace vardo {

CreditsScreen::CreditsScreen(RootDocument& document) : OpeningScreen(document, kScreenName, std::nullopt) {
    ContextHolder* holder = &ScreenHolder();
    background_ = new ImageProxy(kBackgroundName, this, holder);
    mask_ = new ImageProxy(kMaskName, this, holder);
    names_ = new ImageProxy(kNamesName, this, holder);
    exit_hotspot_ = new HotspotProxy(kExitHotspotName, this, holder);
    // Heard from the start, before the screen fades in.
    ambient_ = new SoundProxy(kAmbientName, this, holder);
    ambient_->Play();
    // Read before the stage is placed, because it gives both the stage's height and the distance
    // of the scroll.
    names_height_ = names_->GetHeight();
    stage_ = new StageProxy(kStageName, this, holder);
    stage_->SetStageRect(kWindowX, kWindowY, kWindowWidth, names_height_);
    camera_ = new CameraProxy(kCameraName, this, holder);
    OnEnter();
    FadeInAsBuilt();
}

bool CreditsScreen::OnEnter() {
    background_->Show();
    names_->Show();
    mask_->Show();
    exit_hotspot_->EnableMouse();
    return true;
}

void CreditsScreen::OnDisplayed() {
    DisableKeyboardCover();
    const int32_t x = camera_->GetViewX();
    const int32_t y = camera_->GetViewY();
    // The time is fixed, so taller names scroll faster: 4100 pixels in 82 seconds make 50 a
    // second, from y 0 to 4100.
    camera_->MoveOverTime(x, y + names_height_, kScrollMilliseconds);
}

bool CreditsScreen::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    if ((event == TitleEvent::kMediaEnded && camera_->IsSource(source)) ||
        (event == TitleEvent::kMouseDown && exit_hotspot_->IsSource(source)) || IsKeyPress(event)) {
        SwitchOnce(kSignInScreenName);
        return true;
    }
    return ScreenBase::HandleEvent(event, source, argument);
}

}  // namespace vardo
