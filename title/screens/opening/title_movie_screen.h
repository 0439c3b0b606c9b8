#pragma once
// The title movie ("scr_8xt1"): a start picture while the screen comes in,
// then the movie; after its natural end the end picture shows and the
// sign-in follows. A press on the exit hotspot or a key stops the movie and
// goes to the sign-in at once, without the end picture.
//
// While the screen lives the context manager reads streamed movies with no
// read-ahead: the rate goes to 0 as it is made and back to the default as
// it goes.


#include "title/screens/opening/opening_screen.h"

namespace vardo {

class HotspotProxy;
class ImageProxy;
class MovieProxy;

class TitleMovieScreen final : public OpeningScreen {
public:
    static constexpr const char* kScreenName = "scr_8xt1";
    static constexpr const char* kEndBackgroundName = "img_8xt1gg001lang_endBackground";
    static constexpr const char* kStartBackgroundName = "img_8xt1gg002lang_startBackground";
    static constexpr const char* kExitHotspotName = "hsp_8xt1_exitScreen";
    static constexpr const char* kMovieName = "mov_8xt1_TitleMovie";

    explicit TitleMovieScreen(RootDocument& document);
    ~TitleMovieScreen() override;

    // The start picture shows, the exit hotspot takes the mouse, the movie
    // shows.
    bool OnEnter() override;
    // The start picture goes, the movie plays, the keyboard cover comes off.
    void OnDisplayed() override;
    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;

private:
    void StopAndLeave();

    ImageProxy* end_background_ = nullptr;
    ImageProxy* start_background_ = nullptr;
    HotspotProxy* exit_hotspot_ = nullptr;
    MovieProxy* movie_ = nullptr;
};

}  // namespace vardo
