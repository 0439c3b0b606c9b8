// A sound actor played through SDL audio (its dummy driver, which plays in
// real time into nothing) on the engine's real clock, its done notices
// delivered by the main loop's pump: the sound's end event comes once it has
// been played.

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/actors/media/sound_actor.h"
#include "engine/actors/media/sound_stream.h"
#include "engine/devices/sound/wave_player.h"
#include "engine/runtime/events/clock.h"
#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/events/headless_pump.h"
#include "engine/runtime/streams/stream_registry.h"
#include "engine/runtime/title/actor_event.h"
#include "engine/runtime/title/device_channels.h"
#include "platform/sdl/sdl_wave_out.h"
#include "platform/silent_wave_out.h"
#include "tests/support/sound_builder.h"
#include "tests/support/stream_feed_to_end.h"
#include "tests/support/stream_file_builder.h"
#include "tests/support/temp_root.h"
#include "tests/support/title_records.h"

namespace vardo {
namespace {

using namespace std::chrono_literals;

// Stands between the event loop and the actor, which is not registered as a listener by this test:
// it passes the actor its own events and notes when the end has come. It holds a reference, so it
// must go before the actor does; being declared later in the test, it is destroyed first.
class EndWatcher final : public Listener {
public:
    explicit EndWatcher(SoundActor& actor) : Listener(kActorEventType), actor_(actor) {}
    void HandleEvent(const Event& event) override {
        const auto& actor_event = static_cast<const ActorEvent&>(event);
        if (actor_event.ActorId() != actor_.Id()) return;
        // The actor handles the event before `ended` is set, so the waiting loop can't finish with
        // the sound's own end handling still to do.
        actor_.HandleEvent(actor_event);
        if (actor_event.EventId() == kSoundEnded) ended = true;
    }
    bool ended = false;

private:
    SoundActor& actor_;
};

TEST(SoundOnSdlTest, ASoundPlaysToItsEndInRealTime) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ListenerRegistry listeners;
    EventLoop loop;
    Clock clock;
    clock.Register();
    test_support::TempRoot root;
    StreamRegistry registry;
    DeviceChannels channels;
    platform::SdlWaveOutSystem sdl;
    platform::SilentWaveOutSystem silent;
    // The silent system is the fallback. The checks on player.System() here and after playing make
    // sure that it has not taken over, since a silent run would prove nothing about SDL.
    WavePlayer player(sdl, &silent);
    ASSERT_EQ(player.Init(), 0);
    ASSERT_EQ(player.System(), &sdl) << "SDL's dummy driver is a device";
    HeadlessPump pump;
    pump.AddMessageSource(&player);

    // Half a second of sound, the length the time limits at the end are based on.
    const test_support::SoundData sound =
        test_support::Pcm16Sound(test_support::SineWave(440.0, 0.3, 0.5), 22050, ByteOrder::LittleEndian);
    StreamFileBuilder stream(ByteOrder::LittleEndian);
    stream.Chunks(test_support::SoundChunks(ByteOrder::LittleEndian, "tone", sound));
    stream.WriteTo(root.Path() / "tone.stm");
    registry.Files().AddFile(1, (root.Path() / "tone.stm").string(), false);
    registry.Directory().AddStream(1, 1, 0);

    SoundActor actor(3, nullptr);
    FieldWriter parameters(ByteOrder::LittleEndian);
    test_support::WriteSoundChunkIdParameter(parameters, "tone");
    test_support::WriteSoundFormatParameter(parameters, sound);
    WriteEndOfParameters(parameters);
    const std::vector<uint8_t> bytes = parameters.Bytes();
    DataReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()), 0x4949);
    actor.ReadParameters(reader);
    actor.Activate();
    EndWatcher watcher(actor);
    watcher.Register();
    {
        // Delivers the stream before playing starts, so the time measured later is playing time
        // alone. The count of 100 ends the loop even if the feed stays open, and the check below
        // then reports the missing blocks.
        test_support::StreamFeedToEnd feed(1);
        for (int i = 0; i < 100 && feed.IsOpen(); ++i) {
            clock.Tick();
            loop.DispatchEvents();
        }
    }
    ASSERT_TRUE(actor.Stream().AllBlocksReceived());

    const auto start = std::chrono::steady_clock::now();
    actor.Play();
    while (!watcher.ended && std::chrono::steady_clock::now() - start < 5s) {
        // The player's done notices come through the pump. Without this the device would play on
        // but the actor would not learn that its blocks were finished.
        if (pump.IsMessagePending() != 0) pump.PumpMessages();
        clock.Tick();
        loop.DispatchEvents();
        std::this_thread::sleep_for(1ms);
    }
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(watcher.ended);
    // The lower limit, 50 ms under the sound's length, fails if the end is reported before the
    // sound could have been heard. The upper one is below the loop's 5 s limit, so a run that
    // timed out fails here too.
    EXPECT_GE(took, 450ms);
    EXPECT_LT(took, 3s);
    EXPECT_EQ(player.System(), &sdl) << "played through SDL, not the silent stand-in";
    // The pump holds a pointer to the player, so it is taken out before SDL is shut down and the
    // locals go.
    pump.RemoveMessageSource(&player);
    SDL_Quit();
}

}  // namespace
}  // namespace vardo
