#pragma once
// Sound actors on the whole sound path, on a manual clock: the engine's core
// (events, clock, streams), the device channels, a wave player on the fake
// wave-out machine, script handlers that log what runs, a recorder of the
// actor events and of the media-clock hook. Each Step moves the clock on,
// lets the device play, handles its done notices, ticks the clock and
// dispatches the events, as passes of the main loop do.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/actors/media/media_clock_hook.h"
#include "engine/actors/media/sound_actor.h"
#include "engine/actors/media/sound_stream.h"
#include "engine/devices/sound/wave_player.h"
#include "engine/runtime/title/actor_event.h"
#include "engine/runtime/title/device_channels.h"
#include "tests/support/bytecode_builder.h"
#include "tests/support/fake_wave_out.h"
#include "tests/support/field_writer.h"
#include "tests/support/manual_clock_engine.h"
#include "tests/support/script_fakes.h"
#include "tests/support/sound_builder.h"
#include "tests/support/stream_feed_to_end.h"
#include "tests/support/stream_file_builder.h"
#include "tests/support/title_records.h"

namespace vardo::test_support {

struct PostedEvent {
    uint16_t actor;
    uint32_t event;
    uint64_t time_ms;
};

struct CueCall {
    uint16_t actor;
    double time;
    int32_t kind;

    bool operator==(const CueCall&) const = default;
};

class SoundFixture : public ::testing::Test {
public:
    static constexpr uint64_t kStartMicroseconds = 5'000'000'000;
    // The native every logging handler calls with its tag.
    static constexpr uint16_t kLogFunction = 40;

    // Delivers actor events to the fixture's actors, keeping each.
    class EventRecorder final : public Listener {
    public:
        explicit EventRecorder(SoundFixture& fixture) : Listener(kActorEventType), fixture_(fixture) {}
        void HandleEvent(const Event& event) override {
            const auto& actor_event = static_cast<const ActorEvent&>(event);
            fixture_.events.push_back(
                {actor_event.ActorId(), actor_event.EventId(), platform::SystemClock().NowMilliseconds()});
            auto found = fixture_.actors_.find(actor_event.ActorId());
            if (found != fixture_.actors_.end() && found->second->Serial() == actor_event.ActorSerial()) {
                found->second->HandleEvent(actor_event);
            }
        }

    private:
        SoundFixture& fixture_;
    };

    SoundFixture() {
        machine.mapper = platform::WaveCapabilities{0x50, platform::kWaveSupportsVolume};
        machine.devices = {machine.mapper};
        machine.return_writes_after_ms = 0;
        EXPECT_EQ(player.Init(), 0);
        machine.return_writes_after_ms.reset();
        recorder.Register();
        scripts.functions.DefineNative(kLogFunction, [this](LoadedContext*, ScriptValue&, uint16_t count,
                                                             const ScriptValue* arguments) {
            if (count > 0) ran.push_back(arguments[0].GetFloat());
        });
        SetMediaClockHook([this](Actor& actor, Time time, int32_t kind) {
            cues.push_back({actor.Id(), time.seconds, kind});
        });
    }
    ~SoundFixture() override {
        SetMediaClockHook({});
        sounds.clear();
    }

    // A handler for the event (and value) that logs `tag` when it runs.
    static void WriteLoggingHandler(FieldWriter& out, int event_id, const bytecode::ValueForm& match, double tag) {
        WriteHandlerParameter(out, event_id, match,
                              bytecode::Block{bytecode::CallFunction(kLogFunction, {bytecode::Float(tag)})});
    }

    // A sound actor read from the parameters (the end of the list is added)
    // and activated.
    SoundActor& MakeSound(uint16_t id, const std::function<void(FieldWriter&)>& parameters,
                          ByteOrder order = ByteOrder::LittleEndian) {
        auto actor = std::make_unique<SoundActor>(id, nullptr);
        FieldWriter fields(order);
        parameters(fields);
        WriteEndOfParameters(fields);
        const std::vector<uint8_t> bytes = fields.Bytes();
        DataReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()), OrderCode(order));
        actor->ReadParameters(reader);
        actor->Activate();
        SoundActor& made = *actor;
        actors_[id] = actor.get();
        sounds.push_back(std::move(actor));
        return made;
    }
    void Forget(SoundActor& actor) {
        actors_.erase(actor.Id());
        std::erase_if(sounds, [&actor](const auto& owned) { return owned.get() == &actor; });
    }

    // Enters a built stream under its stream id (one file per stream).
    void AddStream(uint16_t stream_id, const StreamFileBuilder& stream) { core.AddStream(stream_id, stream); }

    // A stream of the sound's blocks, as chunks of one id; answers it, for
    // where its chunks lie.
    StreamFileBuilder AddSoundStream(uint16_t stream_id, std::string_view chunk_id, const SoundData& sound,
                                     ByteOrder order = ByteOrder::LittleEndian) {
        StreamFileBuilder stream(order);
        stream.Chunks(SoundChunks(order, chunk_id, sound));
        AddStream(stream_id, stream);
        return stream;
    }

    // Feeds a context stream to its end, as the context manager would.
    void FeedContextStream(uint16_t stream_id) {
        StreamFeedToEnd feed(stream_id);
        for (int pass = 0; pass < 1000 && feed.IsOpen(); ++pass) Step(1);
    }

    int Call(SoundActor& actor, uint16_t method, std::vector<ScriptValue> arguments = {}) {
        ScriptValue result;
        arguments.emplace_back();
        actor.HandleMethod(method, result, static_cast<uint16_t>(arguments.size() - 1), arguments.data());
        return static_cast<int>(result.GetFloat());
    }

    void Step(uint32_t ms = 5) {
        StepDevice(ms);
        DispatchEvents();
    }
    // The device plays and its done notices are handled; the clock is not ticked.
    void StepDevice(uint32_t ms = 5) {
        core.manual.AdvanceMicroseconds(ms * 1000ull);
        machine.Advance();
        while (player.PumpOneMessage()) {
        }
    }
    void DispatchEvents() {
        core.clock.Tick();
        core.loop.DispatchEvents();
    }
    void RunFor(uint32_t ms, uint32_t step_ms = 5) {
        for (uint32_t t = 0; t < ms; t += step_ms) Step(step_ms);
    }
    // Runs until the actor has an event of that id; false after `limit_ms`.
    bool RunUntil(uint16_t actor, uint32_t event, uint32_t limit_ms = 10000) {
        for (uint32_t t = 0; t < limit_ms; t += 5) {
            if (HasEvent(actor, event)) return true;
            Step();
        }
        return HasEvent(actor, event);
    }
    bool HasEvent(uint16_t actor, uint32_t event) const {
        for (const PostedEvent& e : events) {
            if (e.actor == actor && e.event == event) return true;
        }
        return false;
    }
    std::vector<uint32_t> EventsOf(uint16_t actor) const {
        std::vector<uint32_t> ids;
        for (const PostedEvent& e : events) {
            if (e.actor == actor) ids.push_back(e.event);
        }
        return ids;
    }
    uint64_t NowMs() const { return platform::SystemClock().NowMilliseconds(); }

    ManualClockEngine core{kStartMicroseconds};
    DeviceChannels channels;
    FakeWaveOutSystem machine;
    WavePlayer player{machine};
    ScriptFakes scripts;
    EventRecorder recorder{*this};
    std::vector<PostedEvent> events;
    std::vector<double> ran;  // tags of the handlers that ran
    std::vector<CueCall> cues;
    std::vector<std::unique_ptr<SoundActor>> sounds;

private:
    std::map<uint16_t, SoundActor*> actors_;
};

// A mono 22,050 Hz sound, with its format and chunk id parameters.
inline void WriteSoundParameters(FieldWriter& out, const SoundData& sound, std::string_view chunk_id) {
    WriteSoundChunkIdParameter(out, chunk_id);
    WriteSoundFormatParameter(out, sound);
}

}  // namespace vardo::test_support
