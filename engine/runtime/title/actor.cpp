/*
 * Supplies the behaviour an actor has unless its class overrides it, and the loop that loads it
 * from title data. ReadParameters reads an id, hands it to the virtual ReadParameter, and repeats
 * until the end id or an error, then calls OnLoaded. The id and serial fixed at construction also
 * address the events of a data request.
 */
#include "engine/runtime/title/actor.h"

#include <cstdio>
#include <memory>

#include "engine/runtime/title/actor_event.h"
#include "engine/runtime/core/exceptions.h"
#include "engine/runtime/script/script_handler.h"
#include "engine/runtime/title/title_dictionary.h"
#include "engine/runtime/io/typed_stream.h"

namespace vardo {

namespace {

uint32_t last_serial = 0;

uint32_t TakeNextSerial() {
    ++last_serial;
    // After 4294967295 the counter wraps to 0 and is moved on to 1.
    if (last_serial == 0) last_serial = 1;
    return last_serial;
}

}  // namespace

Actor::Actor(uint16_t id, LoadedContext* context) : handlers_(context), id_(id), serial_(TakeNextSerial()) {}

Actor::~Actor() {
    // Done in the body, while data_request_ and name_ still exist; they are destroyed before
    // handlers_.
    while (handlers_.PopHandler() != nullptr) {
    }
}

uint32_t Actor::LastSerial() { return last_serial; }

void Actor::SetLastSerial(uint32_t serial) { last_serial = serial; }

void Actor::HandleMethod(uint16_t, ScriptValue&, uint16_t, const ScriptValue*) {}

uint16_t Actor::TypeId() const { return 0; }

void Actor::ReadParameters(DataReader& reader) {
    // Starting at the end id means a failed first read skips the loop.
    int16_t parameter_id = 0;
    reader.ReadInt16(parameter_id);
    // Damaged data leaves the id as it was; the error flag ends the list.
    while (!reader.HasError() && parameter_id != kEndOfParameters) {
        ReadParameter(reader, static_cast<uint16_t>(parameter_id));
        // A damaged field leaves the reader at no known id, so no further one is read. OnLoaded
        // still runs.
        if (reader.HasError()) break;
        reader.ReadInt16(parameter_id);
    }
    OnLoaded();
}

void Actor::ReadParameter(DataReader& reader, uint16_t parameter_id) {
    switch (parameter_id) {
        case kScriptHandlerParameter: {
            auto handler = std::make_unique<ScriptHandler>(reader);
            if (!reader.HasError()) handlers_.Insert(std::move(handler));
            return;
        }
        case kNameParameter: {
            // Read into a local first, so a damaged name leaves the old one in place.
            String name;
            reader.ReadString(name);
            if (!reader.HasError()) name_ = name;
            return;
        }
        default:
            std::printf("Attempt to read unrecognized parameter %f\n", static_cast<double>(parameter_id));
            std::fflush(stdout);
            // The length of an unknown parameter is not known, so it cannot be skipped to reach
            // the next id.
            throw EX_Actor_BadDataInStream();
    }
}

void Actor::OnLoaded() {}

void Actor::Activate() { active_flag_ = 1; }

Time Actor::TimeValue() const { return Time(0.0); }

void Actor::HandleEvent(const ActorEvent&) {}

bool Actor::IsSpatial() const { return false; }

void Actor::Dump(int /*indent*/) const {
    std::printf("id: %f\n", static_cast<double>(id_));
    std::fflush(stdout);
}

bool Actor::RequestData(uint16_t source_stream_id) {
    TitleDictionary* dictionary = TitleDictionary::Instance();
    // Without a dictionary the request is made with file id 0.
    const uint16_t file_id = dictionary != nullptr ? dictionary->GetActorFileId(id_) : 0;
    // The three events carry the serial, so a newer actor that reuses the id does not receive
    // them.
    return data_request_.Request(source_stream_id, file_id,
                                 std::make_unique<ActorEvent>(id_, serial_, kDataCopyStartedEvent),
                                 std::make_unique<ActorEvent>(id_, serial_, kDataCopyCompleteEvent),
                                 std::make_unique<ActorEvent>(id_, serial_, kDataCopyFailedEvent)) != 0;
}

}  // namespace vardo
