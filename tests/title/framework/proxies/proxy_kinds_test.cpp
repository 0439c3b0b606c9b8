// The proxy kinds: what each operation sends, the timer's repeats and
// ticks, the sound pair, the canvas's pictures over a fake picture files
// service, and the member callbacks.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/actors/text/canvas_actor.h"
#include "engine/actors/media/sprite_movie_actor.h"
#include "engine/actors/media/timer_actor.h"
#include "tests/support/fake_picture_files.h"
#include "tests/support/title_test_host.h"
#include "title/framework/proxies/media_proxies.h"
#include "title/framework/base/member_callback.h"
#include "title/framework/base/method_ids.h"
#include "title/framework/base/title_document.h"
#include "title/framework/proxies/visual_proxies.h"

namespace vardo {
namespace {

using test_support::FakePictureFiles;
using test_support::HostActor;
using test_support::Lines;
using test_support::OneColourPicture;
using test_support::RecordingTarget;
using test_support::TitleTestHost;

// The numbers the fixture declares in the test dictionary. A ByName operation looks its name up
// there, so "seg_fast" must reach the actor as ptok 1205 and "layer_sky" as ptok 7.
constexpr uint16_t kScreen = 30;
constexpr uint16_t kFastSegment = 1205;
constexpr uint16_t kSkyLayer = 7;

// The kinds of clock event the tests hand to MediaClock. They are not the event numbers an owner
// sees: 0 arrives as event 1, 1 as event 31 and 3 as event 3. The seconds given with them arrive
// as milliseconds, so 2.0 becomes 2000.
enum MediaClockKind { kClockStarted = 0, kClockCue = 1, kClockEnded = 3 };

class ProxyKindsTest : public ::testing::Test {
protected:
    // Fills the host from a constructor so that a plain member of the fixture can do it: the
    // screen, its actors and the named numbers exist before the holder, which is built with the
    // same screen name, and before the test body makes its proxies.
    struct World {
        explicit World(TitleTestHost& host) {
            host.DeclareScreen(kScreen, "scr_8x21");
            for (const char* name : {"cvs_a", "img_a", "spr_a", "mov_a", "snd_a", "snd_b", "hsp_a", "tmr_a",
                                     "pal_a", "stg_a"}) {
                host.AddActor(name, kScreen);
            }
            host.DeclareNumber("seg_fast", kFastSegment);
            host.DeclareNumber("layer_sky", kSkyLayer);
        }
    };

    // Dereferences the lookup without a check, so the name must be one that World or
    // AddEngineActor has added.
    HostActor& Actor(const char* name) { return *host_.FindActor(name); }
    // An engine actor of the class in the screen's context; none when the
    // dictionary made none.
    template <class EngineActor>
    EngineActor* AddEngineActor(const char* name, uint16_t class_id) {
        // The type is written vardo::Actor because the fixture's own Actor method hides the plain
        // name. The lambda hands the new object to the host as a unique_ptr, so the pointer
        // returned here is not the caller's to delete.
        vardo::Actor* actor = host_.AddEngineActor(name, kScreen, class_id, [](uint16_t id, LoadedContext* context) {
            return std::make_unique<EngineActor>(id, context);
        });
        // A null actor stays null through the cast, and an actor of another class becomes null
        // too, so a caller has one check to make before using the result.
        return dynamic_cast<EngineActor*>(actor);
    }
    // The text an actor argument has in the log, used where a method is sent the id of another
    // actor.
    std::string Aid(const char* name) { return "aid " + std::to_string(Actor(name).Id()); }

    // The order of these members matters. World and the owner are built from host_, so it comes
    // first, and as members are destroyed in reverse order it outlives the holder, the document
    // and the owner.
    TitleTestHost host_;
    World world_{host_};
    TitleDocument document_;
    ContextHolder holder_{"scr_8x21"};
    RecordingTarget owner_{host_, "owner"};
};

// ---- The method table ----

TEST_F(ProxyKindsTest, EveryOperationSendsItsMethodWithItsArgumentsAndReadsItsAnswer) {
    // The proxies made with new are never deleted here: the holder they are given takes them as
    // children and frees them. The count of children at the end of the test relies on this.
    auto& canvas = *new CanvasProxy("cvs_a", &owner_, &holder_);
    auto& image = *new ImageProxy("img_a", &owner_, &holder_);
    auto& sprite = *new SpriteProxy("spr_a", &owner_, &holder_);
    auto& movie = *new MovieProxy("mov_a", &owner_, &holder_);
    auto& sound = *new SoundProxy("snd_a", &owner_, &holder_);
    auto& hotspot = *new HotspotProxy("hsp_a", &owner_, &holder_);
    auto& timer = *new TimerProxy("tmr_a", &owner_, &holder_);
    auto& palette = *new PaletteProxy("pal_a", &owner_, &holder_);
    // A bare link with neither owner nor holder. It serves as the stage argument of the movie's
    // layer operations and is not one of the holder's children.
    ActorLink stage("stg_a", nullptr);

    // Answers stay set for the whole table, so both GetLayerZ cases read the same one. Fractions
    // are cut, not rounded: 300.9 reads as 300 and -3.7 as -3, where rounding down would give -4.
    // A query with no answer set, such as the movie's IsPlaying, reads as 0.
    host_.Answer("cvs_a", method_ids::kGetPixel, ScriptValue::OfFloat(300.9));
    host_.Answer("img_a", method_ids::kGetPixel, ScriptValue::OfFloat(12));
    host_.Answer("spr_a", method_ids::kGetPixel, ScriptValue::OfFloat(254));
    host_.Answer("spr_a", method_ids::kGetSegment, ScriptValue::OfPtok(1201));
    host_.Answer("spr_a", method_ids::kIsPlaying, ScriptValue::OfFloat(1));
    host_.Answer("mov_a", method_ids::kGetLayerZ, ScriptValue::OfFloat(-3.7));
    host_.Answer("mov_a", method_ids::kIsPrefetched, ScriptValue::OfFloat(1));
    host_.Answer("mov_a", method_ids::kIsPaused, ScriptValue::OfFloat(1));
    host_.Answer("snd_a", method_ids::kIsPrefetched, ScriptValue::OfFloat(0));
    host_.Answer("tmr_a", method_ids::kIsPlaying, ScriptValue::OfFloat(1));

    // The call returns a double so that operations answering a bool, an integer or nothing fit in
    // one table. The sent lines are the whole log expected of the call, so an empty list means
    // that nothing may be sent.
    struct Case {
        const char* what;
        std::function<double()> call;
        Lines sent;
        double answer = 0;
    };
    // Wraps an operation without a result so that it answers 0.0, which matches the default answer
    // of a case.
    auto done = [](auto operation) {
        return [operation] {
            operation();
            return 0.0;
        };
    };
    const std::string stage_id = Aid("stg_a");
    // Colours are cut to their low byte before they are sent: 0x1FE is 510 and goes out as 254,
    // 0x105 is 261 and goes out as 5. Layer operations take the number first, but the layer's ptok
    // is sent first. The movie has two forms of Resume: the one with an argument, reached through
    // MediaControl, sends nothing, while its own form without one sends 209.
    const Case cases[] = {
        {"canvas DrawActor", done([&] { canvas.DrawActor(3, -4, &image); }),
         {"cvs_a: 377(float 3, float -4, " + Aid("img_a") + ")"}},
        {"canvas DrawActor without a proxy", done([&] { canvas.DrawActor(3, 4, nullptr); }), {}},
        {"canvas GetPixel", [&] { return canvas.GetPixel(5, 6); }, {"cvs_a: 417(float 5, float 6)"}, 300},
        {"canvas GrabScreen", done([&] { canvas.GrabScreen(7, 8); }), {"cvs_a: 378(float 7, float 8)"}},
        {"canvas Fill", done([&] { canvas.Fill(0x1FE); }), {"cvs_a: 379(float 254)"}},
        {"canvas Clear", done([&] { canvas.Clear(); }), {"cvs_a: 370()"}},
        {"canvas FloodFill", done([&] { canvas.FloodFill(1, 2, 0x105); }),
         {"cvs_a: 371(float 1, float 2, float 5)"}},
        {"canvas SetOpacity", done([&] { canvas.SetOpacity(0.25); }), {"cvs_a: 241(float 0.25)"}},
        {"image GetPixel", [&] { return image.GetPixel(1, 2); }, {"img_a: 417(float 1, float 2)"}, 12},
        {"image SetOpacity", done([&] { image.SetOpacity(1); }), {"img_a: 241(float 1)"}},
        {"sprite Play", done([&] { sprite.Play(); }), {"spr_a: 206()"}},
        {"sprite Stop", done([&] { sprite.Stop(); }), {"spr_a: 207()"}},
        {"sprite IsPlaying", [&] { return sprite.IsPlaying(); }, {"spr_a: 372()"}, 1},
        {"sprite Pause, Resume and IsPaused", [&] {
             // A sprite has no pause: all three calls leave the log empty and IsPaused answers 0,
             // although the sprite's other media operations do send.
             sprite.Pause();
             sprite.Resume(1);
             return sprite.IsPaused();
         }, {}},
        {"sprite Show", done([&] { sprite.Show(); }), {"spr_a: 202()"}},
        {"sprite HitTest", done([&] { sprite.HitTest(9, 10); }), {"spr_a: 246(float 9, float 10)"}},
        {"sprite SetOpacity", done([&] { sprite.SetOpacity(0.5); }), {"spr_a: 241(float 0.5)"}},
        {"sprite StepBackward", done([&] { sprite.StepBackward(true); }), {"spr_a: 222(bool 1)"}},
        {"sprite StepForward", done([&] { sprite.StepForward(false); }), {"spr_a: 221(bool 0)"}},
        {"sprite Rewind", done([&] { sprite.Rewind(); }), {"spr_a: 219()"}},
        {"sprite SelectDefaultSegment", done([&] { sprite.SelectDefaultSegment(); }), {"spr_a: 220()"}},
        {"sprite SelectSegmentByName", done([&] { sprite.SelectSegmentByName("seg_fast"); }),
         {"spr_a: 220(ptok 1205)"}},
        {"sprite SelectSegment", done([&] { sprite.SelectSegment(1201); }), {"spr_a: 220(ptok 1201)"}},
        {"sprite GetSegment", [&] { return sprite.GetSegment(); }, {"spr_a: 240()"}, 1201},
        {"sprite GetPixel", [&] { return sprite.GetPixel(0, 0); }, {"spr_a: 417(float 0, float 0)"}, 254},
        {"movie Play, Pause, Stop", done([&] {
             // Three calls in one case, so the log also proves that they are sent at once and in
             // the order of the calls.
             movie.Play();
             movie.Pause();
             movie.Stop();
         }),
         {"mov_a: 206()", "mov_a: 208()", "mov_a: 207()"}},
        {"movie IsPlaying", [&] { return movie.IsPlaying(); }, {"mov_a: 372()"}, 0},
        {"movie IsPaused", [&] { return movie.IsPaused(); }, {"mov_a: 373()"}, 1},
        {"movie media Resume", done([&] { static_cast<MediaControl&>(movie).Resume(1); }), {}},
        {"movie Resume", done([&] { movie.Resume(); }), {"mov_a: 209()"}},
        {"movie Prefetch", done([&] { movie.Prefetch(); }), {"mov_a: 275()"}},
        {"movie IsPrefetched", [&] { return movie.IsPrefetched(); }, {"mov_a: 276()"}, 1},
        {"movie SetLayerZByName", done([&] { movie.SetLayerZByName(3, "layer_sky"); }),
         {"mov_a: 267(ptok 7, float 3)"}},
        {"movie SetLayerZ", done([&] { movie.SetLayerZ(-2, 8); }), {"mov_a: 267(ptok 8, float -2)"}},
        {"movie GetLayerZByName", [&] { return movie.GetLayerZByName("layer_sky"); }, {"mov_a: 268(ptok 7)"}, -3},
        {"movie GetLayerZ", [&] { return movie.GetLayerZ(8); }, {"mov_a: 268(ptok 8)"}, -3},
        {"movie MoveLayerToStageByName", done([&] { movie.MoveLayerToStageByName(stage, "layer_sky"); }),
         {"mov_a: 380(ptok 7, " + stage_id + ")"}},
        {"movie MoveLayerToStage", done([&] { movie.MoveLayerToStage(stage, 8); }),
         {"mov_a: 380(ptok 8, " + stage_id + ")"}},
        {"movie ReleaseLayerByName", done([&] { movie.ReleaseLayerByName(stage, "layer_sky"); }),
         {"mov_a: 381(ptok 7, " + stage_id + ")"}},
        {"movie ReleaseLayer", done([&] { movie.ReleaseLayer(stage, 8); }),
         {"mov_a: 381(ptok 8, " + stage_id + ")"}},
        {"movie SetOpacity", done([&] { movie.SetOpacity(0); }), {"mov_a: 241(float 0)"}},
        {"sound media", done([&] {
             // The argument of Resume is reduced to a bool: 2 goes out as bool 1 and 0 as bool 0.
             sound.Play();
             sound.Pause();
             sound.Resume(2);
             sound.Resume(0);
             sound.Stop();
         }),
         {"snd_a: 206()", "snd_a: 208()", "snd_a: 209(bool 1)", "snd_a: 209(bool 0)", "snd_a: 207()"}},
        {"sound IsPaused", [&] { return sound.IsPaused(); }, {"snd_a: 373()"}, 0},
        {"sound Prefetch", done([&] { sound.Prefetch(); }), {"snd_a: 275()"}},
        {"sound IsPrefetched", [&] { return sound.IsPrefetched(); }, {"snd_a: 276()"}, 0},
        {"hotspot Hide", done([&] { hotspot.Hide(); }), {"hsp_a: 203()"}},
        {"timer media", done([&] {
             // The actor here just records, so no start or end event comes back and a Play shows
             // as a single 206. The restarts have tests of their own below.
             timer.Play();
             timer.Pause();
             timer.Resume(1);
             timer.Stop();
         }),
         {"tmr_a: 206()", "tmr_a: 208()", "tmr_a: 209(bool 1)", "tmr_a: 207()"}},
        {"timer IsPlaying", [&] { return timer.IsPlaying(); }, {"tmr_a: 372()"}, 1},
        {"timer IsPaused", [&] { return timer.IsPaused(); }, {"tmr_a: 373()"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this a case would also see the lines of the cases before it.
        host_.ClearLog();
        // The call has to come before the log is compared, since it is the call that fills the
        // log.
        EXPECT_EQ(c.call(), c.answer);
        EXPECT_EQ(host_.Log(), c.sent);
    }
    // The palette proxy has no operation in the table; what is checked is that its name leads to
    // the right actor.
    EXPECT_EQ(palette.GetActorId(), Actor("pal_a").Id());

    // The kind belongs to the class and needs no object. A sound pair reports the same kind as a
    // single sound, so the kind alone cannot tell the two apart.
    EXPECT_EQ(CanvasProxy::Kind(), ProxyKind::kCanvas);
    EXPECT_EQ(ImageProxy::Kind(), ProxyKind::kImage);
    EXPECT_EQ(SpriteProxy::Kind(), ProxyKind::kSpriteMovie);
    EXPECT_EQ(MovieProxy::Kind(), ProxyKind::kStreamMovie);
    EXPECT_EQ(SoundProxy::Kind(), ProxyKind::kSound);
    EXPECT_EQ(SoundPair::Kind(), ProxyKind::kSound);
    EXPECT_EQ(HotspotProxy::Kind(), ProxyKind::kHotspot);
    EXPECT_EQ(TimerProxy::Kind(), ProxyKind::kTimer);
    EXPECT_EQ(PaletteProxy::Kind(), ProxyKind::kPalette);
    // The eight are the canvas, image, sprite, movie, sound, hotspot, timer and palette proxies.
    EXPECT_EQ(holder_.ChildCount(), 8u);
}

TEST_F(ProxyKindsTest, AProxyWhoseActorIsMissingSendsNothingAndAnswersZero) {
    // None of these names was added to the host, so no proxy finds an actor. With a null holder
    // nothing else takes charge of them, and they can live on the stack.
    CanvasProxy canvas("cvs_none", &owner_, nullptr);
    SpriteProxy sprite("spr_none", &owner_, nullptr);
    MovieProxy movie("mov_none", &owner_, nullptr);
    canvas.Fill(3);
    sprite.Play();
    EXPECT_EQ(sprite.GetSegment(), 0);
    EXPECT_EQ(movie.GetLayerZ(1), 0);
    EXPECT_FALSE(movie.IsPrefetched());
    EXPECT_TRUE(host_.Log().empty());
}

// The media actors answer their queries with the number 1 (the method
// table above answers as they do); a bool true counts as well.
TEST_F(ProxyKindsTest, AQueryIsTrueOnlyForAnAnswerOfOne) {
    SoundProxy sound("snd_a", &owner_, nullptr);
    MovieProxy movie("mov_a", &owner_, nullptr);
    struct Case {
        ScriptValue answer;
        bool playing;
    };
    // Both the type and the value of an answer count. A float of 1 and a true bool pass; 0.5 and 2
    // fail although they are not zero, and a ptok fails even with the value 1.
    const Case cases[] = {{ScriptValue::OfFloat(1), true}, {ScriptValue::OfBool(1), true},
                          {ScriptValue::OfFloat(0), false}, {ScriptValue::OfFloat(0.5), false},
                          {ScriptValue::OfFloat(2), false}, {ScriptValue::OfPtok(1), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(test_support::ValueText(c.answer));
        // Setting an answer again replaces the one from the round before, so one pair of proxies
        // serves all the cases.
        host_.Answer("snd_a", method_ids::kIsPlaying, c.answer);
        host_.Answer("mov_a", method_ids::kIsVisible, c.answer);
        EXPECT_EQ(sound.IsPlaying(), c.playing);
        EXPECT_EQ(movie.IsVisible(), c.playing) << "a stream movie answers 269 with a number";
    }
}

TEST_F(ProxyKindsTest, ASpriteProxyReadsTheRealSpriteActorsSegment) {
    auto* actor = AddEngineActor<SpriteMovieActor>("spr_real", SpriteMovieActor::kClassId);
    ASSERT_NE(actor, nullptr);
    actor->Activate();
    SpriteProxy sprite("spr_real", &owner_, nullptr);
    // The segment an activated actor has before one is selected. The second query then shows that
    // a selection went through the actor and was not kept in the proxy.
    EXPECT_EQ(sprite.GetSegment(), 1200);
    sprite.SelectSegment(1201);
    EXPECT_EQ(sprite.GetSegment(), 1201);
}

// A timer whose actor asks for its play state while it starts: the real
// timer actor is running then.
class StartWatchingTimer final : public TimerProxy {
public:
    using TimerProxy::TimerProxy;
    bool OnStarted() override {
        // Asked from inside the start event, because by the time Play returns the actor has
        // already ended and the answer would be false.
        playing_at_start = IsPlaying();
        // The base hook's answer is passed back so that the event still goes on to the owner; the
        // test counts those "owner <- 1" lines.
        return TimerProxy::OnStarted();
    }
    // Set anew at each start, so after a run it tells of the last one.
    bool playing_at_start = false;
};

TEST_F(ProxyKindsTest, ATimerProxyOverTheRealTimerActor) {
    auto* actor = AddEngineActor<TimerActor>("tmr_real", TimerActor::kClassId);
    ASSERT_NE(actor, nullptr);
    actor->Activate();
    StartWatchingTimer timer("tmr_real", &owner_, nullptr);
    // Without cues the actor ends as soon as it starts, each end inside the
    // restart before it: a count of n still plays it n times.
    for (const int32_t count : {1, 2, 3, 5}) {
        SCOPED_TRACE(count);
        // The count is set before Play, which begins counting the repeats from the start again.
        timer.SetRepeatCount(count);
        timer.Play();
        EXPECT_TRUE(timer.playing_at_start);
        // The whole run, restarts included, took place inside Play, so the timer is at rest when
        // Play returns.
        EXPECT_FALSE(timer.IsPlaying());
        // This Lines constructor repeats one line count times. For a count of 3 that makes three
        // starts, followed by the single end that is passed on.
        Lines expected(static_cast<size_t>(count), "owner <- 1 from tmr_real (0)");
        expected.push_back("owner <- 3 from tmr_real (1000)");
        // TakeLog hands over the log and empties it, so the next count starts with a clean one.
        EXPECT_EQ(host_.TakeLog(), expected);
    }
    // Repeated for ever, it cannot run: its end goes to the owner rather
    // than restarting it without end.
    timer.SetRepeatCount(TimerProxy::kRepeatForEver);
    timer.Play();
    // Two starts and one end: the first end restarts the timer once, and the end that comes inside
    // that restart goes to the owner instead of starting it a third time.
    EXPECT_EQ(host_.TakeLog(), (Lines{"owner <- 1 from tmr_real (0)", "owner <- 1 from tmr_real (0)",
                                      "owner <- 3 from tmr_real (1000)"}));
}

// ---- Events ----

// A sprite and a sound whose hooks note what they are given and take it.
class TakingSprite final : public SpriteProxy {
public:
    TakingSprite(TitleTestHost& host, EventTarget* owner) : SpriteProxy("spr_a", owner, nullptr), host_(host) {}
    // Answering true takes the event, so the owner must not see it. The note is what proves that
    // the hook ran.
    bool OnEnded(int32_t argument) override { return Note("ended " + std::to_string(argument)); }
    bool OnMouseDown(uint16_t, uint16_t, int32_t argument) override { return Note("down " + std::to_string(argument)); }

private:
    // Notes go to the same log as the owner's lines, so an event that reached both the hook and
    // the owner would show up as an extra line.
    bool Note(const std::string& what) {
        host_.Note("sprite hook " + what);
        return true;
    }
    // A reference, so the host must outlive the sprite. It does, as the sprite is a local of a
    // test whose fixture holds the host.
    TitleTestHost& host_;
};

class TakingSound final : public SoundProxy {
public:
    TakingSound(TitleTestHost& host, EventTarget* owner) : SoundProxy("snd_a", owner, nullptr), host_(host) {}
    // The copy hooks get no argument, and the stop hook below ignores its own, so these notes
    // carry no number.
    bool OnCopyComplete() override { return Note("copy complete"); }
    bool OnCopyFailed() override { return Note("copy failed"); }
    bool OnStopped(int32_t) override { return Note("stopped"); }

private:
    bool Note(const std::string& what) {
        host_.Note("sound hook " + what);
        return true;
    }
    TitleTestHost& host_;
};

TEST_F(ProxyKindsTest, EventsReachTheKindsHooksAndWhatNoHookTakesReachesTheOwnerOnce) {
    TakingSprite taking_sprite(host_, &owner_);
    // Gives an event straight to the proxy with the proxy's own record as the sender, so no actor
    // has to raise it. The result tells whether anything took the event.
    auto send = [](ActorLink& proxy, TitleEvent event, int32_t argument) {
        return proxy.HandleEvent(event, &proxy.Record(), argument);
    };
    EXPECT_TRUE(send(taking_sprite, TitleEvent::kMediaEnded, 40));
    EXPECT_TRUE(send(taking_sprite, TitleEvent::kMouseDown, 1));
    EXPECT_EQ(host_.TakeLog(), (Lines{"sprite hook ended 40", "sprite hook down 1"}));

    TakingSound taking_sound(host_, &owner_);
    EXPECT_TRUE(send(taking_sound, TitleEvent::kDataCopyComplete, 0));
    EXPECT_TRUE(send(taking_sound, TitleEvent::kDataCopyFailed, 0));
    EXPECT_TRUE(send(taking_sound, TitleEvent::kMediaStopped, 0));
    EXPECT_EQ(host_.TakeLog(), (Lines{"sound hook copy complete", "sound hook copy failed", "sound hook stopped"}));

    // The default hooks take nothing: every event goes on once.
    SpriteProxy sprite("spr_a", &owner_, nullptr);
    MovieProxy movie("mov_a", &owner_, nullptr);
    SoundProxy sound("snd_a", &owner_, nullptr);
    HotspotProxy hotspot("hsp_a", &owner_, nullptr);
    // The answer is false even though the owner is reached: the owner notes the event and does not
    // take it.
    EXPECT_FALSE(send(sprite, TitleEvent::kMediaEnded, 1));
    EXPECT_FALSE(send(sprite, TitleEvent::kMouseUp, 3));
    EXPECT_FALSE(send(movie, TitleEvent::kMediaFailed, 2));
    EXPECT_FALSE(send(movie, TitleEvent::kKeyDown, 27));
    EXPECT_FALSE(send(sound, TitleEvent::kDataCopyComplete, 0));
    EXPECT_FALSE(send(sound, TitleEvent::kMediaEnded, 5));
    EXPECT_FALSE(send(hotspot, TitleEvent::kMouseEnter, 0));
    // Seven events make seven lines. An event passed on by both a kind's own handling and its base
    // would appear twice. Each line gives the event's number, its sender and the unchanged
    // argument.
    EXPECT_EQ(host_.Log(), (Lines{"owner <- 3 from spr_a (1)", "owner <- 22 from spr_a (3)",
                                  "owner <- 6 from mov_a (2)", "owner <- 28 from mov_a (27)",
                                  "owner <- 19 from snd_a (0)", "owner <- 3 from snd_a (5)",
                                  "owner <- 23 from hsp_a (0)"}));
}

// ---- TimerProxy ----

TEST_F(ProxyKindsTest, ATimerRepeatedThreeTimesRestartsTwiceAndItsOwnerSeesOneEnd) {
    // On the stack although it has a holder: the timer goes at the end of the test body, before
    // the fixture's holder does.
    TimerProxy timer("tmr_a", &owner_, &holder_);
    HostActor& actor = Actor("tmr_a");
    timer.SetRepeatCount(3);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);  // a second Play starts the count again
        timer.Play();
        // The first two ends are used up by restarts, each of which sends another 206. The third
        // finds the count spent and goes to the owner, with 2.0 seconds given as 2000.
        for (int end = 0; end < 3; ++end) host_.MediaClock(actor, 2.0, kClockEnded);
        EXPECT_EQ(host_.TakeLog(), (Lines{"tmr_a: 206()", "tmr_a: 206()", "tmr_a: 206()",
                                          "owner <- 3 from tmr_a (2000)"}));
    }
    // A count of 1 means a single play, so the first end is passed on with no restart.
    timer.SetRepeatCount(1);
    timer.Play();
    host_.MediaClock(actor, 2.0, kClockEnded);
    EXPECT_EQ(host_.TakeLog(), (Lines{"tmr_a: 206()", "owner <- 3 from tmr_a (2000)"}));
}

TEST_F(ProxyKindsTest, ATimerRepeatedForEverNeverPassesItsEndOn) {
    TimerProxy timer("tmr_a", &owner_, &holder_);
    timer.SetRepeatCount(TimerProxy::kRepeatForEver);
    timer.Play();
    for (int end = 0; end < 5; ++end) host_.MediaClock(Actor("tmr_a"), 1.0, kClockEnded);
    // One 206 from Play and one from each of the five ends, with no line for the owner among them.
    EXPECT_EQ(host_.TakeLog(), Lines(6, "tmr_a: 206()"));
}

TEST_F(ProxyKindsTest, ATimerCountsItsTicksSinceItsLastStartAndTheTicksReachTheOwner) {
    TimerProxy timer("tmr_a", &owner_, &holder_);
    HostActor& actor = Actor("tmr_a");
    timer.Play();
    // The start event goes on to the owner as event 1, and the ticks are counted from here.
    host_.MediaClock(actor, 0.0, kClockStarted);
    // Each cue adds one tick and still goes on to the owner, as event 31 with its time in
    // milliseconds: 0.5 arrives as 500.
    for (const double seconds : {0.5, 1.0, 1.5}) host_.MediaClock(actor, seconds, kClockCue);
    EXPECT_EQ(timer.GetTickCount(), 3);
    EXPECT_EQ(host_.TakeLog(), (Lines{"tmr_a: 206()", "owner <- 1 from tmr_a (0)", "owner <- 31 from tmr_a (500)",
                                      "owner <- 31 from tmr_a (1000)", "owner <- 31 from tmr_a (1500)"}));
    // A start event with no Play before it is enough to set the count back to 0, so the ticks of
    // an earlier run do not add to those of a restarted one.
    host_.MediaClock(actor, 0.0, kClockStarted);
    EXPECT_EQ(timer.GetTickCount(), 0);
    host_.MediaClock(actor, 0.5, kClockCue);
    EXPECT_EQ(timer.GetTickCount(), 1);
}

// ---- SoundPair ----

TEST_F(ProxyKindsTest, ASoundPairWithoutLoopPlaysItsFirstSoundOnceAndNeverTheSecond) {
    auto& pair = *new SoundPair("snd_a", "snd_b", &owner_, &holder_);
    pair.SetLoop(false);
    pair.Play();
    // Play stops both sounds before it starts the first, so a sound left over from an earlier play
    // cannot run on beside it.
    EXPECT_EQ(host_.TakeLog(), (Lines{"snd_a: 207()", "snd_b: 207()", "snd_a: 206()"}));
    EXPECT_EQ(pair.Current(), pair.First());
    // Without the loop the pair still takes the first sound's cue and end. Neither the second
    // sound nor the owner hears of them.
    host_.MediaClock(Actor("snd_a"), 0.5, kClockCue);
    host_.MediaClock(Actor("snd_a"), 1.0, kClockEnded);
    EXPECT_TRUE(host_.Log().empty()) << "both taken, nothing started";
    EXPECT_EQ(pair.Current(), pair.First());
    EXPECT_EQ(pair.FirstName(), "snd_a");
    EXPECT_EQ(pair.SecondName(), "snd_b");
}

TEST_F(ProxyKindsTest, ASoundPairsFirstCueStartsTheSecondAndItsFirstEndPlaysTheFirstAgain) {
    auto& pair = *new SoundPair("snd_a", "snd_b", &owner_, &holder_);
    // SetLoop is not called, so this also shows that a new pair loops.
    pair.Play();
    host_.ClearLog();
    host_.MediaClock(Actor("snd_a"), 0.5, kClockCue);
    // The second sound starts at the first one's cue, while the first has not ended yet, so the
    // two overlap. From then on the second is the current one.
    EXPECT_EQ(host_.TakeLog(), (Lines{"snd_b: 206()"}));
    EXPECT_EQ(pair.Current(), pair.Second());
    host_.MediaClock(Actor("snd_a"), 1.0, kClockEnded);
    EXPECT_EQ(host_.TakeLog(), (Lines{"snd_a: 206()"})) << "taken";
    EXPECT_EQ(pair.Current(), pair.First());
    // The second sound's events are the owner's.
    host_.MediaClock(Actor("snd_b"), 2.0, kClockEnded);
    EXPECT_EQ(host_.TakeLog(), (Lines{"owner <- 3 from snd_b (2000)"}));

    // Passing on adds to the loop and does not replace it: the first sound is started again, and
    // after that its end goes to the owner.
    pair.SetPassOn(true);
    host_.MediaClock(Actor("snd_a"), 1.0, kClockEnded);
    EXPECT_EQ(host_.TakeLog(), (Lines{"snd_a: 206()", "owner <- 3 from snd_a (1000)"}));
    pair.Stop();
    EXPECT_EQ(host_.TakeLog(), (Lines{"snd_a: 207()", "snd_b: 207()"}));
}

TEST_F(ProxyKindsTest, ASoundPairWithoutASecondSoundTakesTheCueAndOneWithoutAHolderDeletesItsSounds) {
    SoundPair pair("snd_a", "", &owner_, nullptr);
    EXPECT_EQ(pair.Second(), nullptr);
    pair.Play();
    host_.ClearLog();
    // The cue would start the second sound, and here Second() is null. It has to be taken quietly,
    // without reaching the owner.
    host_.MediaClock(Actor("snd_a"), 0.5, kClockCue);
    EXPECT_TRUE(host_.Log().empty());
    // The sound goes with the pair (the leak check sees it).
}

TEST_F(ProxyKindsTest, ASoundPairAndItsSoundsMayGoInEitherOrder) {
    {
        // A holder of its own, inside a block, so that the sound left over at the end is freed
        // while the fixture's host is still there.
        ContextHolder holder("scr_8x21");
        auto* pair = new SoundPair("snd_a", "snd_b", &owner_, &holder);
        // Deleting a sound from outside must clear the pair's pointer to it, otherwise the Play
        // below would send a stop through a freed object.
        delete pair->Second();
        EXPECT_EQ(pair->Second(), nullptr);
        pair->Play();
        host_.MediaClock(Actor("snd_a"), 0.5, kClockCue);  // no second to start
        EXPECT_EQ(host_.TakeLog(), (Lines{"snd_a: 207()", "snd_a: 206()"}));
        // A pair that was given a holder leaves its sounds to that holder. One without a holder
        // deletes them itself, as in the test above.
        delete pair;
        EXPECT_EQ(holder.ChildCount(), 1u) << "the first sound stays the holder's";
        // Its events have no owner to reach now (the sanitizer checks it).
        host_.MediaClock(Actor("snd_a"), 1.0, kClockEnded);
        EXPECT_TRUE(host_.Log().empty());
    }
    // The fixture's holder was given nothing here; the pair and both sounds belonged to the inner
    // one.
    EXPECT_EQ(holder_.ChildCount(), 0u);
}

// ---- CanvasProxy's pictures ----

class CanvasPictureTest : public ProxyKindsTest {
protected:
    // The actor may come out null, and a constructor cannot use ASSERT, so the tests that use this
    // fixture check the pointer first.
    CanvasPictureTest() { canvas_actor_ = AddEngineActor<CanvasActor>("cvs_real", CanvasActor::kTypeId); }
    // The rectangle is set before activating because an actor has no picture until it is
    // activated, and the picture then gets its size from the rectangle.
    void Activate(const Rect& rect) {
        canvas_actor_->SetRect(rect);
        canvas_actor_->Activate();
    }

    CanvasActor* canvas_actor_ = nullptr;
    // The proxies are not handed this object. They find the service through
    // PictureFiles::Instance(), which the plain fixture expects to be null.
    FakePictureFiles files_;
};

TEST_F(CanvasPictureTest, AGoodLoadReplacesThePictureThroughTheCanvasAndTakesItsSize) {
    ASSERT_NE(canvas_actor_, nullptr);
    Activate(Rect(10, 20, 40, 30));
    CanvasProxy canvas("cvs_real", &owner_, nullptr);
    files_.next_picture = OneColourPicture(16, 8, 9);
    // Taken before the load, which moves the picture out of next_picture. Comparing the pointers
    // afterwards shows that the canvas holds that very picture and not a copy.
    const MemoryBitmap* loaded = files_.next_picture.get();
    EXPECT_TRUE(canvas.LoadPicture("pictures/one.pic"));
    EXPECT_EQ(canvas_actor_->Picture(), loaded);
    // The canvas takes the picture's size and also moves to the origin; the earlier position of
    // 10, 20 is not kept.
    EXPECT_EQ(canvas_actor_->Bounds(), Rect(0, 0, 16, 8));
    // The last pixel of a 16 by 8 picture, so the colour is known to reach the far corner.
    EXPECT_EQ(canvas_actor_->GetPixel(Point(15, 7)), 9);
    // A second load frees the first loaded picture (the sanitizer checks it).
    files_.next_picture = OneColourPicture(4, 4, 2);
    EXPECT_TRUE(canvas.LoadPicture("pictures/two.pic"));
    EXPECT_EQ(canvas_actor_->Bounds(), Rect(0, 0, 4, 4));
    EXPECT_EQ(files_.log, (Lines{"read pictures/one.pic", "read pictures/two.pic"}));
}

TEST_F(CanvasPictureTest, ARefusedFileLeavesTheCanvasAsItWas) {
    ASSERT_NE(canvas_actor_, nullptr);
    Activate(Rect(10, 20, 40, 30));
    const MemoryBitmap* before = canvas_actor_->Picture();
    CanvasProxy canvas("cvs_real", &owner_, nullptr);
    // No next_picture was set, so the fake service has nothing to give. The read is still logged,
    // which shows that the refusal came from the service.
    EXPECT_FALSE(canvas.LoadPicture("pictures/bad.pic"));
    EXPECT_EQ(canvas_actor_->Picture(), before);
    EXPECT_EQ(canvas_actor_->Bounds(), Rect(10, 20, 40, 30));
    EXPECT_EQ(files_.log, (Lines{"read pictures/bad.pic"}));

    // No canvas actor behind the proxy: nothing is read.
    CanvasProxy recording("cvs_a", &owner_, nullptr);
    // A picture is ready this time, so the false answer and the log that stays at one line can
    // come only from the missing canvas actor.
    files_.next_picture = OneColourPicture(2, 2, 1);
    EXPECT_FALSE(recording.LoadPicture("pictures/one.pic"));
    EXPECT_EQ(files_.log.size(), 1u);
}

TEST_F(CanvasPictureTest, ANewPictureTakesTheSizeAndColourAndKeepsTheCanvasKind) {
    ASSERT_NE(canvas_actor_, nullptr);
    Activate(Rect(10, 20, 40, 30));
    CanvasProxy canvas("cvs_real", &owner_, nullptr);
    // The kind is pinned down first, so that the same check after NewPicture shows it was carried
    // over to the new picture.
    ASSERT_EQ(canvas_actor_->Picture()->Type(), BitmapType::kKeyed);
    EXPECT_TRUE(canvas.NewPicture(16, 8, 254));
    EXPECT_EQ(canvas_actor_->Bounds(), Rect(0, 0, 16, 8));
    EXPECT_EQ(canvas_actor_->Picture()->Width(), 16);
    EXPECT_EQ(canvas_actor_->GetPixel(Point(15, 7)), 254);
    EXPECT_EQ(canvas_actor_->Picture()->Type(), BitmapType::kKeyed);

    // Sizes no picture can have leave the canvas as it was.
    const MemoryBitmap* before = canvas_actor_->Picture();
    // An empty width, a negative height, one column over the widest bitmap, and 30000 by 30000,
    // which would be 900 million pixels. A refusal must come before the old picture is given up,
    // so the pointer is compared afterwards.
    for (const Size size : {Size(0, 30), Size(40, -1), Size(kMaxBitmapWidth + 1, 1), Size(30000, 30000)}) {
        EXPECT_FALSE(canvas.NewPicture(size.width, size.height, 1)) << size.width << "x" << size.height;
    }
    EXPECT_EQ(canvas_actor_->Picture(), before);
    EXPECT_FALSE(CanvasProxy("cvs_a", &owner_, nullptr).NewPicture(4, 4, 1)) << "no canvas actor";
}

TEST_F(CanvasPictureTest, SavingAnswersFalseWithoutAPictureAndWhenTheFileWasNotWrittenWhole) {
    ASSERT_NE(canvas_actor_, nullptr);
    CanvasProxy canvas("cvs_real", &owner_, nullptr);
    EXPECT_FALSE(canvas.SavePicture("out.pic")) << "not activated: no picture";
    // With no picture to save, the service is not even asked.
    EXPECT_TRUE(files_.log.empty());

    Activate(Rect(0, 0, 24, 12));
    EXPECT_TRUE(canvas.SavePicture("out.pic"));
    // The fake still logs the write but reports it as incomplete, and SavePicture has to hand that
    // failure on to its caller.
    files_.writes_whole = false;
    EXPECT_FALSE(canvas.SavePicture("full.pic"));
    EXPECT_EQ(files_.log, (Lines{"write out.pic 24x12", "write full.pic 24x12"}));
}

TEST_F(ProxyKindsTest, WithoutAPictureFilesServiceNothingIsLoadedOrSaved) {
    // This test uses the plain fixture because the canvas one brings a picture files service with
    // it.
    ASSERT_EQ(PictureFiles::Instance(), nullptr);
    CanvasActor* actor = AddEngineActor<CanvasActor>("cvs_real", CanvasActor::kTypeId);
    ASSERT_NE(actor, nullptr);
    // Activated so that there is a picture to save. The false answer below is then due to the
    // missing service and not to an empty canvas.
    actor->Activate();
    CanvasProxy canvas("cvs_real", &owner_, nullptr);
    EXPECT_FALSE(canvas.SavePicture("out.pic"));
    EXPECT_FALSE(canvas.LoadPicture("in.pic"));
}

// ---- MemberCallback ----

struct CallbackBase {
    // Kept in the base so that the tests can pass a pointer to a base member for a target of the
    // derived type.
    void Reset() { calls.push_back("reset"); }
    std::vector<std::string> calls;
};

struct CallbackTarget : CallbackBase {
    void Step(int16_t value) { calls.push_back("step " + std::to_string(value)); }
    // Dereferences the text unchecked, so a callback holding a null pointer must not call it.
    void Show(std::string* text) { calls.push_back("show " + *text); }
};

TEST(MemberCallbackTest, InvokeCallsEachMemberThatIsSetInOrderAndNothingWithoutATarget) {
    CallbackTarget target;
    std::string text = "go";
    MemberCallbackOf<CallbackTarget, std::string> all(&target, &CallbackBase::Reset);
    // The setters return the callback itself, so they can be chained. The plain member, the one
    // with a value and the one with a pointer are held side by side, and setting one does not
    // replace another.
    all.SetWithValue(&CallbackTarget::Step, -3).SetWithPointer(&CallbackTarget::Show, &text);
    // Invoked through the base type, as code that does not know the target's class would do it.
    MemberCallback& callback = all;
    callback.Invoke();
    EXPECT_EQ(target.calls, (std::vector<std::string>{"reset", "step -3", "show go"}));

    target.calls.clear();
    MemberCallbackOf<CallbackTarget, std::string> no_pointer(&target);
    // A null pointer counts as no pointer member set: Show is skipped and Step still runs. No
    // plain member was given either, so one call is all that is expected.
    no_pointer.SetWithPointer(&CallbackTarget::Show, nullptr).SetWithValue(&CallbackTarget::Step, 4);
    no_pointer.Invoke();
    EXPECT_EQ(target.calls, (std::vector<std::string>{"step 4"}));

    // A member is set but there is no object, so Invoke must check the target before calling
    // anything.
    MemberCallbackOf<CallbackTarget> no_target(nullptr, &CallbackBase::Reset);
    no_target.Invoke();  // nothing to call it on
}

}  // namespace
}  // namespace vardo
