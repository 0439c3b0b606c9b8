#include "platform/sdl/sdl_event_wait.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/wave_out.h"

namespace vardo::platform {
namespace {

using Clock = std::chrono::steady_clock;

// On SDL's dummy video driver, which has no wait of its own: the wait sleeps
// until an event is pushed.
class SdlEventWaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "SDL video cannot start: " << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { SDL_Quit(); }

    static void PushUserEvent() {
        SDL_Event event{};
        event.type = SDL_USEREVENT;
        SDL_PushEvent(&event);
    }
    static double MillisecondsSince(Clock::time_point start) {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
};

TEST_F(SdlEventWaitTest, EndsWhenAnEventIsPushedOrTheTimeIsUp) {
    SdlEventWait wait;
    EXPECT_FALSE(wait.UsesSdlWait());

    // Nothing comes: the whole time passes.
    Clock::time_point start = Clock::now();
    wait.Wait(30);
    EXPECT_GE(MillisecondsSince(start), 29.0);

    // An event already queued: no wait at all, and the event stays queued.
    PushUserEvent();
    start = Clock::now();
    wait.Wait(60'000);
    EXPECT_LT(MillisecondsSince(start), 30'000.0);
    EXPECT_EQ(SDL_HasEvent(SDL_USEREVENT), SDL_TRUE);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    // An event pushed from another thread (as the sound's done notices are)
    // ends a long wait, and the pass after it finds the event.
    start = Clock::now();
    std::thread pusher([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        PushUserEvent();
    });
    wait.Wait(60'000);
    const double waited = MillisecondsSince(start);
    pusher.join();
    EXPECT_GE(waited, 19.0);
    EXPECT_LT(waited, 30'000.0);
    EXPECT_EQ(SDL_HasEvent(SDL_USEREVENT), SDL_TRUE);
}

TEST_F(SdlEventWaitTest, TheSoundsDoneNoticesEndTheWaitFromTheirOwnThread) {
    // The wave player's done queue wakes the loop through Wake.
    SdlEventWait wait;
    WaveDoneQueue done;
    done.SetWake(&SdlEventWait::Wake);
    WaveHeader header;
    const Clock::time_point start = Clock::now();
    std::thread audio([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        done.Post(&header, 7);
    });
    wait.Wait(60'000);
    const double waited = MillisecondsSince(start);
    audio.join();
    EXPECT_GE(waited, 19.0);
    EXPECT_LT(waited, 30'000.0);
    EXPECT_FALSE(done.IsEmpty());
    EXPECT_EQ(SDL_HasEvents(SDL_USEREVENT, SDL_LASTEVENT), SDL_TRUE);
}

}  // namespace
}  // namespace vardo::platform
