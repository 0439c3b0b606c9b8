#include "title/framework/screens/screen_factory.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

#include "engine/runtime/events/events.h"
#include "tests/support/root_actors.h"
#include "tests/support/title_test_host.h"
#include "title/framework/screens/root_document.h"
#include "title/framework/screens/screen_base.h"

namespace vardo {
namespace {

using test_support::HostActor;
using test_support::Lines;
using test_support::TitleTestHost;

// A screen that says when it is made and when it goes.
class NamedScreen : public ScreenBase {
public:
    NamedScreen(RootDocument& document, std::string name, TitleTestHost& host)
        : ScreenBase(document, std::move(name), std::nullopt), host_(host) {
        host_.Note("made " + Name());
    }
    ~NamedScreen() override { host_.Note("gone " + Name()); }

private:
    TitleTestHost& host_;
};

// A screen for which memory cannot be had.
class UnaffordableScreen : public ScreenBase {
public:
    explicit UnaffordableScreen(RootDocument& document) : ScreenBase(document, "scr_8xn1", std::nullopt) { throw std::bad_alloc(); }
};

class ScreenFactoryTest : public ::testing::Test {
protected:
    ScreenFactoryTest() { test_support::DeclareRootActors(host_); }

    // Every name gets a factory that makes a NamedScreen of that name.
    void RegisterAll() {
        for (const std::string_view name : ScreenFactory::kScreenNames) {
            ASSERT_TRUE(factory_.Register(name, [this, name](RootDocument& document) {
                return std::make_unique<NamedScreen>(document, std::string(name), host_);
            }));
        }
    }

    // The screen's context as the engine enters it; what was printed.
    std::string Enter(uint16_t context_id, std::string_view name) {
        HostActor& screen = host_.DeclareScreen(context_id, name);
        host_.ClearLog();
        ::testing::internal::CaptureStdout();
        host_.SendActorEvent(screen, kContextEntered);
        return ::testing::internal::GetCapturedStdout();
    }

    TitleTestHost host_;
    ScreenFactory factory_;
};

TEST_F(ScreenFactoryTest, EachOfTheFourteenNamesMakesItsScreenThroughItsRegisteredFactory) {
    RegisterAll();
    RootDocument document(factory_);
    static constexpr std::string_view kNames[] = {
        "scr_8xb1", "scr_8xb2", "scr_8xc1", "scr_8xn1", "scr_8xt1", "scr_8xp1", "scr_8x10",
        "scr_8x11", "scr_8x12", "scr_8x13", "scr_8x21", "scr_8x40", "scr_8x41", "scr_8x50",
    };
    uint16_t context_id = 30;
    std::string previous;
    for (const std::string_view name : kNames) {
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(Enter(context_id++, name), "");
        Lines expected;
        if (!previous.empty()) {
            expected.push_back("gone " + previous);
            // The base of the old screen puts the keyboard cover on as it goes.
            expected.push_back(std::string("hsp_8x00_KeyboardAndScreenCover: 210()"));
        }
        expected.push_back("made " + std::string(name));
        expected.push_back(std::string("tmr_8x00_AfterDisplayUpdate: 206()"));
        EXPECT_EQ(host_.TakeLog(), expected);
        ASSERT_NE(document.CurrentScreen(), nullptr);
        EXPECT_EQ(document.CurrentScreen()->Name(), name);
        EXPECT_EQ(document.CurrentScreenName(), name);
        EXPECT_EQ(document.PreviousScreenName(), previous);
        previous = std::string(name);
    }
}

TEST_F(ScreenFactoryTest, ANameOutsideTheTableMakesNoScreenAndSaysSo) {
    RegisterAll();
    EXPECT_FALSE(factory_.Register("scr_8XB1", [](RootDocument&) { return nullptr; }));
    RootDocument document(factory_);
    // Compared exactly: the other case is another name.
    EXPECT_EQ(Enter(30, "scr_8XB1"), "screen scr_8XB1: not a screen of this title\n");
    EXPECT_EQ(host_.Log(), Lines{});
    EXPECT_EQ(document.CurrentScreen(), nullptr);
    EXPECT_EQ(document.CurrentScreenName(), "scr_8XB1");
}

TEST_F(ScreenFactoryTest, AFactoryThatAnswersNoneLeavesNoScreen) {
    factory_.Register("scr_8xn1", &MakeScreen<UnaffordableScreen>);
    factory_.Register("scr_8xb1", [this](RootDocument& document) {
        return std::make_unique<NamedScreen>(document, "scr_8xb1", host_);
    });
    RootDocument document(factory_);
    Enter(30, "scr_8xb1");
    ASSERT_NE(document.CurrentScreen(), nullptr);

    // The engine leaves the old screen's context first.
    host_.SendActorEvent(*host_.FindActor("scr_8xb1"), kContextLeft);
    EXPECT_EQ(Enter(31, "scr_8xn1"), "screen scr_8xn1: the screen could not be made\n");
    EXPECT_EQ(document.CurrentScreen(), nullptr);
    // The half-made screen's base put the keyboard cover on as it went, and
    // no after-display timer lifts it.
    EXPECT_EQ(host_.Log(), Lines{"hsp_8x00_KeyboardAndScreenCover: 210()"});
    EXPECT_EQ(TitleDocument::Current()->KeyTarget(), nullptr);
}

TEST_F(ScreenFactoryTest, ANameWithoutAFactoryGetsAStandInThatFadesInAndOut) {
    RootDocument document(factory_);
    EXPECT_EQ(Enter(30, "scr_8x13"), "screen scr_8x13: stand-in\n");
    ASSERT_NE(document.CurrentScreen(), nullptr);
    EXPECT_EQ(document.CurrentScreen()->Name(), "scr_8x13");
    // Its return button takes the mouse whatever the screen before did to
    // the shared hotspot.
    EXPECT_EQ(host_.TakeLog(), (Lines{"hsp_8x00_return: 210()", "mov_8x00_Return: 202()", "mov_8x00_Help: 202()",
                                      "built-in 13(ptok 301, time 0.5, float 1, float 254)",
                                      "tmr_8x00_AfterDisplayUpdate: 206()"}));
    host_.SendActorEvent(*host_.FindActor("scr_8x13"), kContextLeft);
    EXPECT_EQ(host_.TakeLog(), (Lines{"hsp_8x00_KeyboardAndScreenCover: 210()", "hsp_8x00_ScreenInterruptCover: 211()",
                                      "hsp_8x00_screenCover: 211()", "hsp_8x00_Kbd: 211()",
                                      "built-in 13(ptok 300, time 0.5, float 1, float 254)",
                                      "hsp_8x00_KeyboardAndScreenCover: 210()"}));
}

}  // namespace
}  // namespace vardo
