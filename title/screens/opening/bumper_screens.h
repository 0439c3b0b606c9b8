#pragma once
// The two bumpers the title starts with: the publisher's ("scr_8xb1") and
// the engine maker's ("scr_8xb2"). Each shows a movie over its background
// and plays it once the screen is displayed; the movie's end or a press on
// the exit hotspot leads to the next screen of the opening, a key to the
// next or straight to the sign-in.

#include <cstdint>

#include "title/screens/opening/opening_screen.h"

namespace vardo {

class HotspotProxy;
class ImageProxy;
class MovieProxy;

class BumperScreen : public OpeningScreen {
public:
    // Plays the movie; the keyboard cover comes off.
    void OnDisplayed() override;
    // The movie's end and a press on the exit hotspot: NextScreen; a key:
    // ScreenForKey. Everything else goes to the screen base.
    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;

    HotspotProxy& ExitHotspot() const { return *exit_hotspot_; }
    MovieProxy& Movie() const { return *movie_; }

protected:
    BumperScreen(RootDocument& document, std::string name, std::optional<std::string_view> background,
                 std::string_view hotspot, std::string_view movie);

    virtual const char* NextScreen() const = 0;
    virtual const char* ScreenForKey(int32_t key) const = 0;

private:
    HotspotProxy* exit_hotspot_ = nullptr;
    MovieProxy* movie_ = nullptr;
};

// The publisher's bumper: its background is the screen base's.
class PublisherBumperScreen final : public BumperScreen {
public:
    static constexpr const char* kScreenName = "scr_8xb1";
    static constexpr const char* kBackgroundName = "img_8xb1_Background";
    static constexpr const char* kExitHotspotName = "hsp_8xb1_exitScreen";
    static constexpr const char* kMovieName = "mov_8xb1_PellamBumper";
    static constexpr const char* kNextScreenName = "scr_8xb2";

    explicit PublisherBumperScreen(RootDocument& document);

    // The exit hotspot takes the mouse, the movie shows, then the screen
    // base's step, after which the return and help sprites are hidden again.
    bool OnEnter() override;

private:
    const char* NextScreen() const override { return kNextScreenName; }
    // Space skips the rest of the opening; any other key only this bumper.
    const char* ScreenForKey(int32_t key) const override {
        return key == kSpaceKey ? kSignInScreenName : kNextScreenName;
    }
};

// The maker's bumper: a background of its own, outside the screen base.
class MakerBumperScreen final : public BumperScreen {
public:
    static constexpr const char* kScreenName = "scr_8xb2";
    static constexpr const char* kBackgroundName = "img_8xb2_background";
    static constexpr const char* kExitHotspotName = "hsp_8xb2_exitScreen";
    static constexpr const char* kMovieName = "mov_8xb2_QKWBumper";
    static constexpr const char* kNextScreenName = "scr_8xt1";

    explicit MakerBumperScreen(RootDocument& document);

    // The background shows, the exit hotspot takes the mouse, the movie
    // shows; the screen base's step is not run.
    bool OnEnter() override;
    ImageProxy& OwnBackground() const { return *background_; }

private:
    const char* NextScreen() const override { return kNextScreenName; }
    const char* ScreenForKey(int32_t /*key*/) const override { return kSignInScreenName; }

    ImageProxy* background_ = nullptr;
};

}  // namespace vardo
