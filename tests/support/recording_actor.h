#pragma once
// An actor class for tests of whatever makes, runs and destroys actors: it
// logs its life ("new 40 in 5", "loaded 40", "active 40", "gone 40"), reads
// one parameter of its own (31: an int16) before passing the others to the
// actor base, records the events and method calls it gets, and runs the
// handlers of every event it gets.
//
//   std::vector<std::string> log;
//   dictionary.RegisterActorClass(13, RecordingActor::Factory(log, 13));

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/title/actor.h"
#include "engine/runtime/title/actor_event.h"
#include "engine/runtime/title/actor_map.h"
#include "engine/runtime/title/loaded_context.h"
#include "engine/runtime/io/typed_stream.h"

namespace vardo::test_support {

class RecordingActor : public Actor {
public:
    static constexpr uint16_t kValueParameter = 31;

    RecordingActor(uint16_t id, LoadedContext* context, std::vector<std::string>& log, uint16_t class_id = 0)
        : Actor(id, context), log_(log), class_id_(class_id) {
        log_.push_back("new " + std::to_string(id) + " in " +
                       (context != nullptr ? std::to_string(context->Id()) : std::string("none")));
    }
    ~RecordingActor() override { log_.push_back("gone " + std::to_string(Id())); }

    static ActorFactory Factory(std::vector<std::string>& log, uint16_t class_id = 0) {
        return [&log, class_id](uint16_t id, LoadedContext* context) -> std::unique_ptr<Actor> {
            return std::make_unique<RecordingActor>(id, context, log, class_id);
        };
    }

    uint16_t TypeId() const override { return class_id_; }
    void ReadParameter(DataReader& reader, uint16_t parameter_id) override {
        if (parameter_id != kValueParameter) {
            Actor::ReadParameter(reader, parameter_id);
            return;
        }
        int16_t value = 0;
        reader.ReadInt16(value);
        if (!reader.HasError()) values.push_back(value);
    }
    void OnLoaded() override { log_.push_back("loaded " + std::to_string(Id())); }
    void Activate() override {
        Actor::Activate();
        log_.push_back("active " + std::to_string(Id()));
    }
    void HandleEvent(const ActorEvent& event) override {
        events.push_back(event.EventId());
        Handlers().RunAll(static_cast<uint16_t>(event.EventId()), event.Argument());
    }
    void HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t, const ScriptValue*) override {
        methods.push_back(method_id);
        result.SetFloat(Id());
    }

    std::vector<int16_t> values;     // of parameter 31, in order
    std::vector<uint32_t> events;    // ids of the events handled
    std::vector<uint16_t> methods;   // ids of the methods called

private:
    std::vector<std::string>& log_;
    uint16_t class_id_;
};

}  // namespace vardo::test_support
