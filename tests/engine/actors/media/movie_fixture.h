#pragma once
// Stream movies on the whole path, on a manual clock: the media fixture
// (dictionary, root stage, display, refresher, events, clock, streams), the
// device channels and a wave player on the fake wave-out machine for the
// sound track, and movie streams made by the movie builder. Each Pass is a
// pass of the main loop: the time moves on, the device plays and its
// notices are handled, the clock ticks, the events are dispatched, the idle
// clients are polled, and the stage is redrawn when they answer 0.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/actors/media/stream_movie_actor.h"
#include "engine/devices/sound/wave_player.h"
#include "engine/runtime/title/device_channels.h"
#include "tests/engine/actors/media/media_fixture.h"
#include "tests/support/fake_wave_out.h"
#include "tests/support/movie_builder.h"
#include "tests/support/sound_builder.h"
#include "tests/support/stream_feed_to_end.h"
#include "tests/support/stream_file_builder.h"

namespace vardo::test_support {

class MovieFixture : public MediaFixture {
public:
    static constexpr uint16_t kMovieStream = 30;

    static const MovieChunkIds& Ids() {
        static const MovieChunkIds ids{"mvmn", "mvfr", "mvsd"};
        return ids;
    }

    MovieFixture() {
        machine.mapper = platform::WaveCapabilities{0x50, platform::kWaveSupportsVolume};
        machine.devices = {machine.mapper};
        machine.return_writes_after_ms = 0;
        EXPECT_EQ(player.Init(), 0);
        machine.return_writes_after_ms.reset();
    }
    // The movies go while the devices they use are still there.
    ~MovieFixture() override {
        for (StreamMovieActor* movie : std::vector<StreamMovieActor*>(movies_)) Forget(*movie);
    }

    // Enters a built stream under its stream id (one file per stream).
    void AddStream(uint16_t stream_id, const StreamFileBuilder& stream) { core.AddStream(stream_id, stream); }
    void AddMovieStream(const MovieStreamBuilder& movie, uint16_t stream_id = kMovieStream) {
        StreamFileBuilder stream(ByteOrder::LittleEndian);
        stream.Chunks(movie.Chunks());
        AddStream(stream_id, stream);
    }

    // A movie read from the parameters (its chunk ids and its stream first,
    // unless the stream id is 0, and the end of the list added), joining
    // the root stage at the rectangle, active.
    StreamMovieActor& MakeMovie(const std::function<void(FieldWriter&)>& parameters, const Rect& rect = Rect(0, 0, 640, 480),
                                uint16_t stream_id = kMovieStream) {
        StreamMovieActor& movie = MakeActor<StreamMovieActor>(StreamMovieActor::kClassId, [&](FieldWriter& out) {
            if (stream_id != 0) WriteMovieStreamParameter(out, static_cast<int16_t>(stream_id));
            WriteMovieChunkIdParameters(out, Ids());
            out.Int16(VisualActor::kStageParameter).Int16(RootStage::kActorId);
            out.Int16(SpatialActor::kRectParameter).Rect(rect);
            out.Int16(SpatialActor::kZParameter).Coordinate(10);
            if (parameters) parameters(out);
        });
        movies_.push_back(&movie);
        return movie;
    }
    void Forget(StreamMovieActor& movie) {
        std::erase(movies_, &movie);
        Destroy(movie);
    }

    // The redraw follows unless the idle clients answer 2 (a movie is late);
    // the screen shows what changed.
    int Pass(uint32_t ms = 5) {
        core.manual.AdvanceMicroseconds(ms * 1000ull);
        machine.Advance();
        while (player.PumpOneMessage()) {
        }
        DispatchEvents();
        const int answer = pump.PollIdleClients();
        if (answer != 2) IdlePass();
        screen.PresentIfChanged();
        return answer;
    }
    void Passes(uint32_t ms, uint32_t step_ms = 5) {
        for (uint32_t t = 0; t < ms; t += step_ms) Pass(step_ms);
    }
    // Feeds a stream to its end through a feed of its own, as the context
    // manager feeds a context's stream.
    void FeedStream(uint16_t stream_id) {
        StreamFeedToEnd feed(stream_id);
        for (int pass = 0; pass < 1000 && feed.IsOpen(); ++pass) Pass(1);
    }
    // Passes until the test holds; false after the limit.
    bool PassUntil(const std::function<bool()>& done, uint32_t limit_ms = 10000) {
        for (uint32_t t = 0; t < limit_ms; t += 5) {
            if (done()) return true;
            Pass();
        }
        return done();
    }

    DeviceChannels channels;
    FakeWaveOutSystem machine;
    WavePlayer player{machine};

private:
    std::vector<StreamMovieActor*> movies_;
};

}  // namespace vardo::test_support
