#pragma once
// The root of every engine actor: the objects a title's data creates by
// class id, that scripts call by method number and that the title code
// reaches through its proxies. An actor has an id, a serial number unique in
// the run, a name, its script handlers and its request for a background copy
// of its stream data. The title dictionary owns it through its actor table.
//
// Every class reads the parameters it knows in ReadParameter and passes the
// others to its base; an id that no class in the chain knows is bad data.

#include <cstdint>

#include "engine/runtime/title/data_request.h"
#include "engine/runtime/core/engine_string.h"
#include "engine/runtime/core/geometry.h"
#include "engine/runtime/title/handler_table.h"
#include "engine/runtime/script/script_object.h"

namespace vardo {

class ActorEvent;
class ActorLink;
class DataReader;
class LoadedContext;

class Actor : public ScriptObject {
public:
    // Parameters the base reads.
    static constexpr uint16_t kEndOfParameters = 0;
    static constexpr uint16_t kScriptHandlerParameter = 23;
    static constexpr uint16_t kNameParameter = 3000;

    // `context`: the loaded context the actor belongs to (none for the
    // built-in actors); its handlers run for it.
    Actor(uint16_t id, LoadedContext* context);
    // Deletes the script handlers, the last first.
    ~Actor() override;
    Actor(const Actor&) = delete;
    Actor& operator=(const Actor&) = delete;

    // Nothing: every class answers its own method ids and passes the others on.
    void HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                      const ScriptValue* arguments) override;
    // The class id; 0 in the base.
    virtual uint16_t TypeId() const;
    // Reads typed 16-bit parameter ids, each followed by its fields, until
    // the id 0 (or damaged data), handing each to ReadParameter; then OnLoaded.
    virtual void ReadParameters(DataReader& reader);
    // 23: a script handler record, added to the handlers (a damaged record
    // is dropped); 3000: the name. Any other id prints "Attempt to read
    // unrecognized parameter " with the id and throws EX_Actor_BadDataInStream.
    virtual void ReadParameter(DataReader& reader, uint16_t parameter_id);
    // After the parameters are read; nothing in the base.
    virtual void OnLoaded();
    virtual void Activate();
    // The playing time of media actors; 0 seconds in the base.
    virtual Time TimeValue() const;
    // An event addressed to this actor; nothing in the base.
    virtual void HandleEvent(const ActorEvent& event);
    virtual bool IsSpatial() const;
    // Debug text on the standard output: "id: " and the id.
    virtual void Dump(int indent) const;

    uint16_t Id() const { return id_; }
    uint32_t Serial() const { return serial_; }
    const String& Name() const { return name_; }
    bool IsActive() const { return active_flag_ != 0; }
    LoadedContext* Context() const { return handlers_.Context(); }

    HandlerTable& Handlers() { return handlers_; }
    const HandlerTable& Handlers() const { return handlers_; }
    DataRequest& Data() { return data_request_; }
    const DataRequest& Data() const { return data_request_; }

    // The title-side object bound to this actor, which the engine hands to
    // the title's hooks; not owned.
    ActorLink* Proxy() const { return proxy_; }
    void SetProxy(ActorLink* proxy) { proxy_ = proxy; }

    // Asks for a copy of the source stream into the temporary file of this
    // actor's context, with events 37 (started), 36 (complete) and 35
    // (failed) addressed to this actor. True when the request failed.
    bool RequestData(uint16_t source_stream_id);

    // The serial number the last actor took. The next actor takes the one
    // after it, skipping 0 (which means "any serial" in lookups).
    static uint32_t LastSerial();
    static void SetLastSerial(uint32_t serial);

protected:
    void SetName(const String& name) { name_ = name; }

private:
    HandlerTable handlers_;
    DataRequest data_request_;
    String name_;
    ActorLink* proxy_ = nullptr;
    uint16_t id_;
    uint32_t serial_;
    int32_t active_flag_ = 0;
};

}  // namespace vardo
