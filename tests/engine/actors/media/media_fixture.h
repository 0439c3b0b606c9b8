#pragma once
// Media actors made by the title dictionary, on a manual clock: the frame
// fixture (dictionary, root stage, display over the headless screen,
// refresher) with the engine's core (events, clock, streams), a headless
// pump for the idle clients, a recorder that keeps every actor event and
// delivers it as the actor-event listener does, a recorder of the
// media-clock hook, and a native (function 9) that logs the tag its
// handlers pass. Each Step moves the clock on, ticks it and dispatches the
// events, as a pass of the main loop does.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <functional>
#include <memory>
#include <vector>

#include "engine/actors/media/media_clock_hook.h"
#include "engine/runtime/events/headless_pump.h"
#include "engine/runtime/title/actor_event.h"
#include "tests/engine/actors/actor_fixture.h"
#include "tests/support/manual_clock_engine.h"
#include "tests/support/script_fakes.h"

namespace vardo::test_support {

// An actor event as it was dispatched; `value` is a sprite segment's id.
struct RecordedEvent {
    uint16_t actor;
    uint32_t event;
    uint64_t time_ms;
    uint16_t value = 0;
};

struct HookCall {
    uint16_t actor;
    double time;
    int32_t kind;

    bool operator==(const HookCall&) const = default;
};

class MediaFixture : public FrameFixture {
public:
    static constexpr uint64_t kStartMicroseconds = 7'000'000'000;
    static constexpr uint16_t kLogFunction = 9;

    class EventRecorder final : public Listener {
    public:
        explicit EventRecorder(MediaFixture& fixture) : Listener(kActorEventType), fixture_(fixture) {}
        void HandleEvent(const Event& event) override {
            const auto& actor_event = static_cast<const ActorEvent&>(event);
            RecordedEvent recorded{actor_event.ActorId(), actor_event.EventId(), fixture_.NowMs()};
            if (const auto* with_id = dynamic_cast<const ActorEventWithId*>(&event)) recorded.value = with_id->Value();
            fixture_.events.push_back(recorded);
            Actor* actor = fixture_.dictionary.GetActor(actor_event.ActorId(), actor_event.ActorSerial());
            if (actor != nullptr) actor->HandleEvent(actor_event);
        }

    private:
        MediaFixture& fixture_;
    };

    MediaFixture() {
        recorder.Register();
        functions.Store(kLogFunction, std::make_unique<LambdaFunction>(
                                          kLogFunction, [this](LoadedContext*, ScriptValue&, uint16_t count,
                                                               const ScriptValue* arguments) {
                                              if (count == 0) return;
                                              ran.push_back(arguments[0].GetFloat());
                                              timeline.push_back("run " + FormatTag(arguments[0].GetFloat()));
                                          }));
        SetMediaClockHook([this](Actor& actor, Time time, int32_t kind) {
            hooks.push_back({actor.Id(), time.seconds, kind});
            timeline.push_back("hook " + std::to_string(kind));
        });
    }
    ~MediaFixture() override { SetMediaClockHook({}); }

    // A handler for the event (and value) that logs `tag` when it runs.
    static void WriteLoggingHandler(FieldWriter& out, int event_id, const bytecode::ValueForm& match, double tag) {
        WriteHandlerParameter(out, event_id, match,
                              bytecode::Block{bytecode::CallFunction(kLogFunction, {bytecode::Float(tag)})});
    }

    // An actor of the class made in the context, its parameters read (the
    // end of the list is added); activated unless told otherwise.
    template <class ActorClass>
    ActorClass& MakeActor(uint16_t class_id, const std::function<void(FieldWriter&)>& parameters,
                          bool activate = true) {
        auto* actor = dynamic_cast<ActorClass*>(dictionary.CreateActor(class_id, Context()));
        if (actor == nullptr) throw std::runtime_error("no actor of the class");
        FieldWriter list(kOrder);
        if (parameters) parameters(list);
        ReadParameterList(*actor, list);
        if (activate) actor->Activate();
        return *actor;
    }
    void Destroy(Actor& actor) {
        dictionary.RemoveActor(&actor);
        delete &actor;
    }

    static double CallNumber(Actor& actor, uint16_t method, std::vector<ScriptValue> arguments = {}) {
        return Call(actor, method, std::move(arguments)).GetFloat();
    }

    void Step(uint32_t ms = 5) {
        core.manual.AdvanceMicroseconds(ms * 1000ull);
        DispatchEvents();
    }
    void DispatchEvents() {
        core.clock.Tick();
        core.loop.DispatchEvents();
    }
    void RunFor(uint32_t ms, uint32_t step_ms = 5) {
        for (uint32_t t = 0; t < ms; t += step_ms) Step(step_ms);
    }
    std::vector<uint32_t> EventsOf(uint16_t actor) const {
        std::vector<uint32_t> ids;
        for (const RecordedEvent& e : events) {
            if (e.actor == actor) ids.push_back(e.event);
        }
        return ids;
    }
    uint64_t NowMs() const { return platform::SystemClock().NowMilliseconds(); }
    double EngineNow() const { return core.clock.Now().seconds; }

    ManualClockEngine core{kStartMicroseconds};
    HeadlessPump pump;
    EventRecorder recorder{*this};
    std::vector<RecordedEvent> events;
    std::vector<double> ran;  // tags of the handlers that ran
    std::vector<HookCall> hooks;
    // Handler runs ("run 7") and hook calls ("hook 1") in the order they came.
    std::vector<std::string> timeline;

private:
    static std::string FormatTag(double tag) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", tag);
        return text;
    }
};

}  // namespace vardo::test_support
