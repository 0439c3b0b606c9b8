/*
 * Checks the title document and the volume control by comparing the exact calls they make on a
 * scripted host. Keys come in through the host or straight through HandleEvent, pass the
 * document's own hook first, and go to the key target only if the hook leaves them; other events
 * go to the owner. Context calls turn names into ids and are logged with their method numbers,
 * while random draws and volume changes show up as built-in calls. Where a test cares about one
 * step only, it clears or takes the log first.
 */
#include "title/framework/base/title_document.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>

#include "tests/support/title_test_host.h"
#include "title/framework/base/context_holder.h"
#include "title/framework/base/method_ids.h"
#include "title/framework/base/scene_contexts.h"
#include "title/framework/proxies/volume_control.h"

namespace vardo {
namespace {

using test_support::EventText;
using test_support::Lines;
using test_support::RecordingTarget;
using test_support::TitleTestHost;

// A document whose key hooks log and take the keys of their set.
class KeyDocument final : public TitleDocument {
public:
    explicit KeyDocument(TitleTestHost& host) : host_(host) {}
    bool OnKeyDown(int32_t key) override {
        host_.Note("key down " + std::to_string(key));
        // Only 'y', which is 121, is taken; other keys are logged and left for the key target.
        return key == kTaken;
    }
    bool OnKeyUp(int32_t key) override {
        host_.Note("key up " + std::to_string(key));
        return false;
    }
    static constexpr int32_t kTaken = 'y';

private:
    TitleTestHost& host_;
};

class LoggingScene final : public SceneContexts {
public:
    // The scene registers itself as the current one and its destructor clears that again, so it
    // has to live for as long as the test expects to be told of forgotten contexts.
    explicit LoggingScene(TitleTestHost& host) : host_(host) { SetCurrentScene(this); }
    ~LoggingScene() override { SetCurrentScene(nullptr); }
    bool ForgetContext(const ContextHolder& holder) override {
        host_.Note("scene forgets " + holder.ContextName());
        // With false returned, the release still goes on to send its own method, as the expected
        // log shows.
        return false;
    }

private:
    TitleTestHost& host_;
};

class TitleDocumentTest : public ::testing::Test {
protected:
    struct World {
        explicit World(TitleTestHost& host) {
            host.DeclareScreen(30, "scr_8x21");
            host.DeclareContext(40, "cxt_8x21_extra", false);
        }
    };

    // The order of these three members matters: the world declares its contexts in a host that
    // already exists, and the document comes last and is destroyed first.
    TitleTestHost host_;
    World world_{host_};
    KeyDocument document_{host_};
};

TEST_F(TitleDocumentTest, EachContextAndQuitCallSendsItsExactMethod) {
    // The name was declared in World with id 40, which is the aid in the calls made for this
    // holder below.
    ContextHolder extra("cxt_8x21_extra");
    LoggingScene scene(host_);
    host_.Answer("document", method_ids::kIsContextCurrent, ScriptValue::OfBool(1));
    // Only the bool true is true.
    host_.Answer("document", method_ids::kIsContextLoaded, ScriptValue::OfFloat(1.0));

    document_.SwitchContext("scr_8x21", TitleDocument::kFreezeRedraw);
    document_.SwitchContext("scr_8x21", TitleDocument::kKeepRedrawing);
    document_.RequestContext("cxt_8x21_extra", TitleDocument::kFreezeRedraw);
    EXPECT_TRUE(document_.IsContextCurrent(extra));
    // The scripted answer is the float 1.0, which does not count as true here.
    EXPECT_FALSE(document_.IsContextLoadedElsewhere(extra));
    document_.ReleaseContext(extra);
    // The name is not declared, so its id is 0; the call is still sent and appears as aid 0.
    document_.SwitchContext("scr_8x99", TitleDocument::kFreezeRedraw);
    document_.Quit();
    // The two redraw choices differ only in the ptok, 1801 for freezing and 1800 for redrawing on.
    // The release is the pair of lines in which the scene forgets the context before 375 is sent.
    EXPECT_EQ(host_.Log(), (Lines{
                               "document: 201(aid 30, ptok 1801)",
                               "document: 201(aid 30, ptok 1800)",
                               "document: 374(aid 40, ptok 1801)",
                               "document: 361(aid 40)",
                               "document: 376(aid 40)",
                               "scene forgets cxt_8x21_extra",
                               "document: 375(aid 40)",
                               "document: 201(aid 0, ptok 1801)",
                               "document: 217()",
                           }));
}

TEST_F(TitleDocumentTest, KeysGoToTheKeyHooksAndWhatTheyLeaveToTheKeyTargetOnce) {
    RecordingTarget target(host_, "target");
    document_.SetKeyTarget(&target);
    // A repeated key press reaches the same hook as a first one, but the target gets event 29
    // instead of 28. For the taken key the answer is 1 and the target sees nothing.
    const struct {
        uint32_t subtype;
        uint16_t key;
        bool repeat;
        int answer;
        Lines log;
    } cases[] = {
        {kKeyDown, 'a', false, 0, {"key down 97", "target <- 28 from none (97)"}},
        {kKeyDown, 'a', true, 0, {"key down 97", "target <- 29 from none (97)"}},
        {kKeyUp, 'a', false, 0, {"key up 97", "target <- 30 from none (97)"}},
        {kKeyDown, KeyDocument::kTaken, false, 1, {"key down 121"}},
        {kKeyDown, KeyDocument::kTaken, true, 1, {"key down 121"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        host_.ClearLog();
        EXPECT_EQ(host_.Key(c.subtype, c.key, c.repeat), c.answer);
        EXPECT_EQ(host_.Log(), c.log);
    }
    // The hook still leaves 'b', so the 1 can come only from the target, which now takes key
    // presses.
    target.Take(TitleEvent::kKeyDown);
    EXPECT_EQ(host_.Key(kKeyDown, 'b'), 1) << "the key target's answer";
}

TEST_F(TitleDocumentTest, AKeyTargetThatPassesKeysBackMakesNoLoop) {
    // Owned by the current document: keys are not passed up to it.
    RecordingTarget owned(host_, "owned", &document_);
    document_.SetKeyTarget(&owned);
    EXPECT_EQ(host_.Key(kKeyDown, 'a'), 0);
    EXPECT_EQ(host_.TakeLog(), (Lines{"key down 97", "owned <- 28 from none (97)"}));

    // The document is its own key target here; its hook must run once and not be entered again.
    document_.SetKeyTarget(&document_);
    EXPECT_EQ(host_.Key(kKeyDown, 'a'), 0);
    EXPECT_EQ(host_.TakeLog(), (Lines{"key down 97"}));

    // A document that is not the current one gets its keys back from its
    // target, and does not pass them on again.
    KeyDocument older(host_);
    KeyDocument current(host_);
    // The target is owned by older, so a key it leaves goes back to the document that sent it.
    RecordingTarget back(host_, "back", &older);
    older.SetKeyTarget(&back);
    // Handed straight to older, because a key sent through the host would go to the current
    // document.
    EXPECT_FALSE(older.HandleEvent(TitleEvent::kKeyDown, nullptr, 'a'));
    EXPECT_EQ(host_.TakeLog(), (Lines{"key down 97", "back <- 28 from none (97)"}));
}

TEST_F(TitleDocumentTest, OtherEventsGoToTheOwnerAndThereIsNone) {
    // No owner is set yet, so the event is simply not taken.
    EXPECT_FALSE(document_.HandleEvent(TitleEvent::kMouseDown, nullptr, 1));
    RecordingTarget owner(host_, "owner");
    owner.TakeAll();
    document_.SetOwner(&owner);
    EXPECT_TRUE(document_.HandleEvent(TitleEvent::kMouseDown, nullptr, 1));
    EXPECT_EQ(host_.Log(), (Lines{"owner <- 21 from none (1)"}));
}

TEST_F(TitleDocumentTest, RandomNumbersComeFromBuiltIns10And16) {
    std::set<int32_t> drawn;
    const std::array<int32_t, 2> excluded = {2, 3};
    // With 2 and 3 left out of 1 to 4, only 1 and 4 can be drawn. If the draws are even, 200 of
    // them miss one of the two with a chance of about 1 in 2^199.
    for (int i = 0; i < 200; ++i) drawn.insert(document_.RandomIntExcept(1, 4, excluded));
    EXPECT_EQ(drawn, (std::set<int32_t>{1, 4}));
    // The limits come first and the excluded values follow as further arguments.
    EXPECT_EQ(host_.Log().front(), "built-in 16(float 1, float 4, float 2, float 3)");

    host_.ClearLog();
    // With nothing left out, still the built-in that leaves values out.
    const int32_t plain = document_.RandomIntExcept(1, 4, {});
    EXPECT_GE(plain, 1);
    EXPECT_LE(plain, 4);
    const double whole = document_.RandomFloat(0.5, 9.5);
    EXPECT_EQ(whole, std::floor(whole)) << "built-in 10 floors";
    // The result may be either value, so only the logged call with its limits 0 and 1 is checked.
    document_.RandomBool();
    // Equal limits fix the result. The value lies above 2,147,483,647, so a detour through a
    // signed 32-bit integer would spoil it.
    const uint32_t big = document_.RandomUnsigned(4'000'000'000u, 4'000'000'000u);
    EXPECT_EQ(big, 4'000'000'000u);
    EXPECT_EQ(host_.Log(), (Lines{"built-in 16(float 1, float 4)", "built-in 10(float 0.5, float 9.5)",
                                  "built-in 10(bool 0, bool 1)", "built-in 10(float 4000000000, float 4000000000)"}));

    // A fixed answer replaces the draw. Rounding down would turn -1.7 into -2, so the expected -1
    // tells the two ways apart.
    host_.AnswerBuiltin(TitleDocument::kRandomValue, ScriptValue::OfFloat(-1.7));
    EXPECT_EQ(document_.RandomInt(-5, 5), -1) << "truncated toward zero";
}

TEST_F(TitleDocumentTest, NamesClocksAndKind) {
    host_.DeclareNumber("snd_8x21_hello", 7);
    EXPECT_EQ(document_.NameToId("snd_8x21_hello"), 7);
    // An unknown name gives 0 and is no error.
    EXPECT_EQ(document_.NameToId("snd_8x21_other"), 0);
    const int64_t before = document_.ClockMilliseconds();
    // The host's time is moved on by 2.5 seconds, so the difference is exact and the test does not
    // wait.
    host_.Pass(2.5);
    EXPECT_EQ(document_.ClockMilliseconds() - before, 2500);
    const int64_t time_of_day = document_.TimeOfDayMilliseconds();
    EXPECT_GE(time_of_day, 0);
    // A day has 24 * 60 * 60 * 1000 = 86,400,000 milliseconds, so that value itself is already out
    // of range.
    EXPECT_LT(time_of_day, 86'400'000);
    EXPECT_EQ(TitleDocument::Kind14(), 4);
    EXPECT_EQ(TitleDocument::Current(), &document_);
}

// ---- VolumeControl ----

double Argument(const TitleTestHost& host, size_t call, size_t argument) {
    // Picks a call by its index, since a refused level makes two calls and the last one alone
    // would not show both.
    return host.Calls().at(call).arguments.at(argument).GetFloat();
}

TEST(VolumeControlTest, BalanceLowersOneChannelAndAFailedApplyPutsTheOldLevelBack) {
    TitleTestHost host;
    // Levels are whole numbers that reach the host divided by 127. The channels start unequal, 100
    // and 60, to show which one the control adopts.
    host.SetVolume(100 / 127.0, 60 / 127.0);
    {
        VolumeControl volume;
        EXPECT_EQ(volume.GetLevel(), 100) << "the larger channel";
        EXPECT_EQ(volume.StartingLevel(), 100);
        EXPECT_EQ(host.Log(), (Lines{"built-in 24()"})) << "the right channel is read directly";

        host.ClearLog();
        // A balance of 50 halves the first channel, 100 to 50, and leaves the second at 100; -50
        // does the same the other way round.
        EXPECT_TRUE(volume.SetBalance(50));
        ASSERT_EQ(host.Calls().back().arguments.size(), 2u);
        EXPECT_DOUBLE_EQ(host.Calls().back().arguments[0].GetFloat(), 50 / 127.0);
        EXPECT_DOUBLE_EQ(host.Calls().back().arguments[1].GetFloat(), 100 / 127.0);
        EXPECT_TRUE(volume.SetBalance(-50));
        EXPECT_DOUBLE_EQ(host.Calls().back().arguments[0].GetFloat(), 100 / 127.0);
        EXPECT_DOUBLE_EQ(host.Calls().back().arguments[1].GetFloat(), 50 / 127.0);
        EXPECT_TRUE(volume.SetBalance(0));
        EXPECT_EQ(host.Calls().back().arguments.size(), 1u) << "one value when both channels agree";

        // The count taken here is the index of the next call: the refused 80 is at calls, the
        // restored 100 at calls + 1.
        const size_t calls = host.Calls().size();
        host.VolumeRefuses(true);
        EXPECT_FALSE(volume.SetLevel(80));
        EXPECT_EQ(volume.GetLevel(), 100);
        ASSERT_EQ(host.Calls().size(), calls + 2);
        EXPECT_DOUBLE_EQ(Argument(host, calls, 0), 80 / 127.0);
        EXPECT_DOUBLE_EQ(Argument(host, calls + 1, 0), 100 / 127.0) << "the old level applied again";
        host.VolumeRefuses(false);

        EXPECT_TRUE(volume.SetLevel(30));
        // Muting reports level 0 but must remember the 30, which comes back when it is lifted.
        volume.Mute(true);
        EXPECT_EQ(volume.GetLevel(), 0);
        volume.Mute(false);
        EXPECT_EQ(volume.GetLevel(), 30);
        EXPECT_NEAR(host.LeftVolume(), 30 / 127.0, 1e-4);
        // Level 30 and balance 40 are left in place, so the destructor has both to undo at the end
        // of the block.
        EXPECT_TRUE(volume.SetBalance(40));
    }
    EXPECT_NEAR(host.LeftVolume(), 100 / 127.0, 1e-4) << "the starting level, centred";
    // The right channel began at 60 but ends at 100: the control restores its one starting level
    // to both channels, not the original pair.
    EXPECT_NEAR(host.RightVolume(), 100 / 127.0, 1e-4);
}

TEST(VolumeControlTest, PansFollowTheirFractionSource) {
    TitleTestHost host;
    VolumeControl volume;
    double fraction = 0.25;
    // Captures the variable by reference, so each pan reads the fraction set just before it.
    const VolumeControl::FractionSource source = [&fraction] { return fraction; };
    // From -100 to 100, a fraction of 0.25 gives -100 + 0.25 * 200 = -50. A fraction above 1
    // counts as 1, and one that is not a number gives the start. There and back, the far end is
    // reached at 0.5, so 0.25 and 0.75 both give 0 and 1.0 is back at -100.
    const struct {
        double fraction;
        bool there_and_back;
        int16_t balance;
    } cases[] = {
        {0.25, false, -50}, {1.0, false, 100}, {7.0, false, 100}, {std::nan(""), false, -100},
        {0.25, true, 0},    {0.5, true, 100},  {0.75, true, 0},   {1.0, true, -100},
    };
    for (const auto& c : cases) {
        fraction = c.fraction;
        if (c.there_and_back) {
            volume.PanThereAndBack(source, -100, 100);
        } else {
            volume.PanBetween(source, -100, 100);
        }
        EXPECT_EQ(volume.GetBalance(), c.balance) << c.fraction << (c.there_and_back ? " there and back" : "");
    }
    volume.SetBalance(1000);
    EXPECT_EQ(volume.GetBalance(), 100) << "cut to 100";
}

}  // namespace
}  // namespace vardo
