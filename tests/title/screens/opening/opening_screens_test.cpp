// The opening's four screens on the title test host: what each sends as it
// is made and displayed, and one table of what each input makes it send and
// which screen it asks for.
#include "title/screens/opening/opening_screens.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/actors/media/media_clock_hook.h"
#include "engine/actors/scrolling/camera_actor.h"
#include "engine/runtime/events/events.h"
#include "engine/runtime/title/context_manager.h"
#include "tests/support/root_actors.h"
#include "tests/support/title_test_host.h"
#include "tests/support/screen_contexts.h"
#include "title/framework/base/method_ids.h"
#include "title/framework/screens/root_document.h"
#include "title/framework/screens/screen_factory.h"
#include "title/screens/opening/bumper_screens.h"
#include "title/screens/opening/credits_screen.h"
#include "title/screens/opening/title_movie_screen.h"

namespace vardo {
namespace {

using test_support::HostActor;
using test_support::Lines;
using test_support::TitleTestHost;

// The height the names picture reports. It comes back in the credits' expected lines twice, as the
// height of the stage and as the distance of the camera's move.
constexpr int32_t kNamesHeight = 900;

// The screens' contexts, and the contexts they lead to.
using test_support::ScreenContext;
using test_support::SwitchTo;
// Left to run, the publisher leads to the maker, the maker to the title movie, and that to the
// sign-in. The credits lead to the sign-in as well.
constexpr ScreenContext kPublisher{30, "scr_8xb1"};
constexpr ScreenContext kMaker{31, "scr_8xb2"};
constexpr ScreenContext kTitleMovie{32, "scr_8xt1"};
constexpr ScreenContext kCredits{33, "scr_8xc1"};
constexpr ScreenContext kSignIn{34, "scr_8xp1"};


// Each test enters a context, may tick the after-display timer, sends inputs to actors by name,
// and compares the host's log with the lines expected. The log is the evidence for most checks, so
// it is emptied between phases: a line left over from one phase would count as sent in the next.
class OpeningScreensTest : public ::testing::Test {
protected:
    // The title's actors, there before the document binds its own.
    struct World {
        explicit World(TitleTestHost& host) {
            test_support::DeclareRootActors(host);
            for (const ScreenContext& screen : {kPublisher, kMaker, kTitleMovie, kCredits}) {
                host.DeclareScreen(screen.id, screen.name);
            }
            // The sign-in is declared as a context without a screen, because it serves here as the
            // target of a switch and is not entered.
            host.DeclareContext(kSignIn.id, kSignIn.name);
            const auto add = [&host](uint16_t context, std::initializer_list<const char*> names) {
                for (const char* name : names) host.AddActor(name, context);
            };
            add(kPublisher.id, {PublisherBumperScreen::kBackgroundName, PublisherBumperScreen::kExitHotspotName,
                                PublisherBumperScreen::kMovieName});
            add(kMaker.id, {MakerBumperScreen::kBackgroundName, MakerBumperScreen::kExitHotspotName,
                            MakerBumperScreen::kMovieName});
            add(kTitleMovie.id, {TitleMovieScreen::kEndBackgroundName, TitleMovieScreen::kStartBackgroundName,
                                 TitleMovieScreen::kExitHotspotName, TitleMovieScreen::kMovieName});
            add(kCredits.id, {CreditsScreen::kBackgroundName, CreditsScreen::kMaskName, CreditsScreen::kNamesName,
                              CreditsScreen::kExitHotspotName, CreditsScreen::kAmbientName, CreditsScreen::kStageName,
                              CreditsScreen::kCameraName});
            // The answer must be in place before the credits are entered, since the stage is sized
            // from it while the screen is being made.
            host.Answer(CreditsScreen::kNamesName, method_ids::kGetHeight, ScriptValue::OfFloat(kNamesHeight));
        }
    };

    // Registration comes after the document is built, but before a context is entered and the
    // document needs a screen from the factory. The log is cleared so that the first lines a test
    // reads are its own.
    OpeningScreensTest() {
        RegisterOpeningScreens(factory_);
        host_.ClearLog();
    }

    // Works for actors that World or the root declarations have added; another name would give a
    // null pointer to dereference.
    HostActor& Actor(std::string_view name) { return *host_.FindActor(name); }

    // The screen's context entered: the document makes its screen.
    ScreenBase* Enter(const ScreenContext& context) {
        host_.SendActorEvent(Actor(context.name), kContextEntered);
        return document_.CurrentScreen();
    }
    // The after-display timer's tick: the screen is displayed.
    void Display() { host_.MediaClock(Actor(RootDocument::kAfterDisplayTimerName), 0.05, kMediaClockCue); }
    void Leave(const ScreenContext& context) { host_.SendActorEvent(Actor(context.name), kContextLeft); }

    // Declaration order is construction order: the actors must be on the host before the document
    // binds them, and the factory must exist before the document takes its reference.
    TitleTestHost host_;
    World world_{host_};
    ScreenFactory factory_;
    RootDocument document_{factory_};
};

TEST_F(OpeningScreensTest, EachNameBuildsItsScreenThroughItsFactory) {
    // The types are held by pointer because std::type_info cannot be copied.
    const std::vector<std::pair<ScreenContext, const std::type_info*>> screens = {
        {kPublisher, &typeid(PublisherBumperScreen)},
        {kMaker, &typeid(MakerBumperScreen)},
        {kTitleMovie, &typeid(TitleMovieScreen)},
        {kCredits, &typeid(CreditsScreen)},
    };
    for (const auto& [context, type] : screens) {
        SCOPED_TRACE(context.name);
        ASSERT_NE(factory_.Find(context.name), nullptr);
        ScreenBase* screen = Enter(context);
        ASSERT_NE(screen, nullptr);
        // Dereferencing the base pointer makes typeid report the screen's actual class, and the
        // match is exact: a class derived from the expected one would fail.
        EXPECT_EQ(typeid(*screen), *type);
        EXPECT_EQ(screen->Name(), context.name);
        Leave(context);
    }
}

// Made, entered and faded in; then displayed.
TEST_F(OpeningScreensTest, WhatEachScreenSendsAsItIsMadeAndDisplayed) {
    // The two fades differ in their first argument alone, 301 for in and 300 for out, so a mix-up
    // would show in the log.
    const std::string fade_in = "built-in 13(ptok 301, time 0.5, float 1, float 254)";
    const std::string fade_out = "built-in 13(ptok 300, time 0.5, float 1, float 254)";
    const std::string cover_off = "hsp_8x00_KeyboardAndScreenCover: 211()";
    struct Row {
        ScreenContext context;
        Lines made;
        Lines displayed;
    };
    // Each list is the entire log of its phase, compared in order and with repeats: the keyboard
    // cover must go off twice in every displayed list. The title movie hides its start picture
    // before it starts the movie. For the credits the names' height of 900 gives both the stage's
    // last argument and the camera's second.
    const Row rows[] = {
        // The screen base's step shows the background and the two sprites;
        // the bumper hides the sprites again.
        {kPublisher,
         {"hsp_8xb1_exitScreen: 210()", "mov_8xb1_PellamBumper: 202()", "img_8xb1_Background: 202()",
          "mov_8x00_Return: 202()", "mov_8x00_Help: 202()", "mov_8x00_Return: 203()", "mov_8x00_Help: 203()",
          fade_in, "tmr_8x00_AfterDisplayUpdate: 206()"},
         {cover_off, "mov_8xb1_PellamBumper: 206()", cover_off}},
        {kMaker,
         {"img_8xb2_background: 202()", "hsp_8xb2_exitScreen: 210()", "mov_8xb2_QKWBumper: 202()", fade_in,
          "tmr_8x00_AfterDisplayUpdate: 206()"},
         {cover_off, "mov_8xb2_QKWBumper: 206()", cover_off}},
        {kTitleMovie,
         {"img_8xt1gg002lang_startBackground: 202()", "hsp_8xt1_exitScreen: 210()", "mov_8xt1_TitleMovie: 202()",
          fade_in, "tmr_8x00_AfterDisplayUpdate: 206()"},
         {cover_off, "img_8xt1gg002lang_startBackground: 203()", "mov_8xt1_TitleMovie: 206()", cover_off}},
        // The ambient sound starts before the fade-in; the names' window is
        // as tall as the names, and the camera moves its view from (0, 0)
        // down by that height over 82 s.
        {kCredits,
         {"snd_8xc1_Ambient: 206()", "img_8xc1_scrollNames: 236()", "stg_8xc1_Stage: 287(float 188, float 33, float 270, float 900)",
          "img_8xc1_background: 202()", "img_8xc1_scrollNames: 202()", "img_8xc1_mask: 202()",
          "hsp_8xc1_exitScreen: 210()", fade_in, "tmr_8x00_AfterDisplayUpdate: 206()"},
         {cover_off, cover_off, "cam_8xc1_Camera: 356()", "cam_8xc1_Camera: 357()",
          "cam_8xc1_Camera: 370(float 0, float 900, float 82)"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.context.name);
        ASSERT_NE(Enter(row.context), nullptr);
        // Taking the log here empties it, so the check after the display sees nothing of the
        // making.
        EXPECT_EQ(host_.TakeLog(), row.made);
        Display();
        EXPECT_EQ(host_.TakeLog(), row.displayed);
        Leave(row.context);
        const Lines left = host_.TakeLog();
        // Here a search is enough: the fade-out must be among the lines, and whatever else the
        // leaving screen sends is left open.
        EXPECT_NE(std::find(left.begin(), left.end(), fade_out), left.end()) << "the screen fades out as it goes";
    }
}

// What the screens make of their inputs, each screen displayed first. A key
// comes without a source, as the input hook delivers one that no actor
// took; a second trigger after the first asks for nothing.
TEST_F(OpeningScreensTest, EachInputLeadsToItsScreenOnce) {
    enum class Input { kMediaEnd, kExitPress, kBackgroundPress, kKey, kKeyRepeat };
    // The key counts for the two key inputs; the others leave it at 0 and it is not read.
    struct Trigger {
        Input input;
        uint16_t key = 0;
    };
    struct Row {
        const char* what;
        ScreenContext context;
        std::vector<Trigger> triggers;
        Lines sent;
    };
    using enum Input;
    const std::string stop_movie = "mov_8xt1_TitleMovie: 207()";
    // The document asks whether a blocking clip's cover is up before a key
    // goes on to the screen.
    const std::string ask = "hsp_8x00_ScreenInterruptCover: 371()";
    // The same input can lead to different places. On the publisher, space goes straight to the
    // sign-in while another key goes to the maker; on the maker, both keys go to the sign-in but
    // the exit hotspot goes to the title movie. In the row with a held space, the first key gives
    // the question and the switch, the repeat gives the question alone, and the movie's end gives
    // nothing: ask, switch, ask.
    const Row rows[] = {
        {"publisher: the movie's end", kPublisher, {{kMediaEnd}}, {SwitchTo(kMaker)}},
        {"publisher: the exit hotspot", kPublisher, {{kExitPress}}, {SwitchTo(kMaker)}},
        {"publisher: space skips the rest", kPublisher, {{kKey, 32}}, {ask, SwitchTo(kSignIn)}},
        {"publisher: another key", kPublisher, {{kKey, 'a'}}, {ask, SwitchTo(kMaker)}},
        {"publisher: the background", kPublisher, {{kBackgroundPress}}, {}},
        {"publisher: a held space", kPublisher, {{kKey, 32}, {kKeyRepeat, 32}, {kMediaEnd}}, {ask, SwitchTo(kSignIn), ask}},
        {"maker: the movie's end", kMaker, {{kMediaEnd}}, {SwitchTo(kTitleMovie)}},
        {"maker: the exit hotspot", kMaker, {{kExitPress}}, {SwitchTo(kTitleMovie)}},
        {"maker: space", kMaker, {{kKey, 32}}, {ask, SwitchTo(kSignIn)}},
        {"maker: another key", kMaker, {{kKey, 'a'}}, {ask, SwitchTo(kSignIn)}},
        {"maker: the background", kMaker, {{kBackgroundPress}}, {}},
        {"maker: a press, then the movie's end", kMaker, {{kExitPress}, {kMediaEnd}}, {SwitchTo(kTitleMovie)}},
        {"title movie: its natural end shows the end picture", kTitleMovie, {{kMediaEnd}},
         {"img_8xt1gg001lang_endBackground: 202()", SwitchTo(kSignIn)}},
        {"title movie: the exit hotspot stops it", kTitleMovie, {{kExitPress}}, {stop_movie, SwitchTo(kSignIn)}},
        {"title movie: space stops it", kTitleMovie, {{kKey, 32}}, {ask, stop_movie, SwitchTo(kSignIn)}},
        {"title movie: another key stops it", kTitleMovie, {{kKey, 'a'}}, {ask, stop_movie, SwitchTo(kSignIn)}},
        {"title movie: the background", kTitleMovie, {{kBackgroundPress}}, {}},
        {"title movie: a key, then the movie's end", kTitleMovie, {{kKey, 'a'}, {kMediaEnd}, {kKeyRepeat, 'a'}},
         {ask, stop_movie, SwitchTo(kSignIn), ask}},
        {"credits: the camera's end", kCredits, {{kMediaEnd}}, {SwitchTo(kSignIn)}},
        {"credits: the exit hotspot", kCredits, {{kExitPress}}, {SwitchTo(kSignIn)}},
        {"credits: space", kCredits, {{kKey, 32}}, {ask, SwitchTo(kSignIn)}},
        {"credits: another key", kCredits, {{kKey, 'a'}}, {ask, SwitchTo(kSignIn)}},
        {"credits: the background", kCredits, {{kBackgroundPress}}, {}},
        {"credits: a held key", kCredits, {{kKey, 'a'}, {kKeyRepeat, 'a'}, {kExitPress}}, {ask, SwitchTo(kSignIn), ask}},
    };
    // Each screen's media, exit hotspot and background, and how its media
    // says it has ended.
    struct Parts {
        const char* media;
        // The event differs by medium: the three movies report the movie's end, while the credits
        // end with the camera's motion.
        uint32_t media_end;
        const char* exit;
        const char* background;
    };
    // The last return has no test of its own and serves the credits, so a row for a further
    // context would need a branch before it or it would be sent the credits' actors.
    const auto parts_of = [](const ScreenContext& context) -> Parts {
        if (context.id == kPublisher.id) {
            return {PublisherBumperScreen::kMovieName, kMovieEnded, PublisherBumperScreen::kExitHotspotName,
                    PublisherBumperScreen::kBackgroundName};
        }
        if (context.id == kMaker.id) {
            return {MakerBumperScreen::kMovieName, kMovieEnded, MakerBumperScreen::kExitHotspotName,
                    MakerBumperScreen::kBackgroundName};
        }
        // The start picture is the background to press here, as the end picture is shown just when
        // the movie runs out by itself.
        if (context.id == kTitleMovie.id) {
            return {TitleMovieScreen::kMovieName, kMovieEnded, TitleMovieScreen::kExitHotspotName,
                    TitleMovieScreen::kStartBackgroundName};
        }
        return {CreditsScreen::kCameraName, CameraActor::kMotionEnded, CreditsScreen::kExitHotspotName,
                CreditsScreen::kBackgroundName};
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_NE(Enter(row.context), nullptr);
        Display();
        // Drops the lines of the making and the display, leaving the log to the inputs alone.
        host_.ClearLog();
        const Parts parts = parts_of(row.context);
        // The context is not left between triggers, so the same screen gets the later ones after
        // it has already asked for a switch. That is what tests that it asks once.
        for (const Trigger& trigger : row.triggers) {
            switch (trigger.input) {
                case kMediaEnd: host_.SendActorEvent(Actor(parts.media), parts.media_end); break;
                case kExitPress: host_.Mouse(vardo::kMouseDown, &Actor(parts.exit)); break;
                case kBackgroundPress: host_.Mouse(vardo::kMouseDown, &Actor(parts.background)); break;
                case kKey: host_.Key(vardo::kKeyDown, trigger.key); break;
                // The same key-down event as above, with the last argument marking it as a repeat.
                case kKeyRepeat: host_.Key(vardo::kKeyDown, trigger.key, true); break;
            }
        }
        // An empty list is a real expectation: a press on the background must send nothing at all.
        EXPECT_EQ(host_.TakeLog(), row.sent);
        Leave(row.context);
    }
}

// The feed rate belongs to the context manager and not to the screen, so it would outlast the
// title movie if leaving did not put it back. The maker is entered first to show that a bumper
// keeps the default; then the rate must be 0 while the title movie is current and the default
// again once it is left.
TEST_F(OpeningScreensTest, TheTitleMovieReadsMoviesWithoutReadAheadWhileItLives) {
    ContextManager& contexts = *ContextManager::Instance();
    ASSERT_NE(Enter(kMaker), nullptr);
    EXPECT_EQ(contexts.PreloadFeedRate(), ContextManager::kDefaultPreloadFeedRate);
    Leave(kMaker);
    ASSERT_NE(Enter(kTitleMovie), nullptr);
    EXPECT_EQ(contexts.PreloadFeedRate(), 0u);
    Leave(kTitleMovie);
    EXPECT_EQ(contexts.PreloadFeedRate(), ContextManager::kDefaultPreloadFeedRate);
}

}  // namespace
}  // namespace vardo
