#pragma once
// The engine as the title layer meets it, for the tests of title code: a
// real title dictionary holding recording actors, the title's four hooks
// installed as the title application's Init installs them, one call per
// engine path to hand the title an event, a manual clock, and the built-ins
// the title calls replaced by recorders.
//
//   TitleTestHost host;
//   host.DeclareContext(30, "scr_8x21");             // declared and loaded
//   HostActor& button = host.AddActor("hsp_8x21_go", 30);
//   host.Answer("hsp_8x21_go", 233, ScriptValue::OfFloat(12.7));
//
//   ActorProxy proxy("hsp_8x21_go", &screen);
//   proxy.MoveTo(10, 20);
//   host.Mouse(kMouseDown, &button, kLeftDown);      // reaches proxy's hooks
//   EXPECT_EQ(host.Log(), (Lines{"hsp_8x21_go: 204(float 10, float 20)"}));
//
// The log: every HandleMethod a recording actor receives is one line
// "name: method(type value, ...)" (an actor without a name is "actor <id>"),
// and every recorded built-in one line "built-in id(type value, ...)". Value
// texts are those of ValueText. A test writes its expected log as a table
// of lines.
//
// Answers: a recording actor answers a method from the table keyed by (its
// name, the method id), and leaves the result none otherwise. A built-in
// recorder answers from its own table when the id has an entry; otherwise it
// runs the engine's own built-in: 10 and 16 draw from the engine's generator,
// seeded by the host (Seed), 23 and 24 act on the host's volume (two
// channels, 0 to 1, which VolumeRefuses makes refuse every change), 12 and
// 13 reach no display.
//
// Contexts and screens: DeclareContext declares (and by default loads) a
// named context; DeclareScreen also makes the context's screen actor, which
// carries the id and the name of its context, with the screen-to-context
// pair mapping the id to itself, as the title's screens expect.
//
// The document actor is actor 1, a recording actor named "document": the
// title document's calls appear as "document: 201(aid 30, ptok 1801)".
// Engine time starts at 1 s.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/actors/pictures/cursor_id_source.h"
#include "engine/actors/stage/spatial_actor.h"
#include "engine/runtime/core/geometry.h"
#include "engine/runtime/script/script_value.h"
#include "engine/runtime/shell/system_services.h"
#include "engine/runtime/title/actor_map.h"
#include "engine/runtime/title/builtin_services.h"
#include "tests/support/manual_clock_engine.h"
#include "title/framework/base/event_target.h"

namespace vardo {

class ActorEventListener;
class ContextManager;
class FunctionTable;
class LoadedContext;
class MouseRouter;
class TitleDictionary;

namespace test_support {

using Lines = std::vector<std::string>;

// "none", "float 1.5", "bool 1", "time 0.5", "ptok 1801", "aid 30",
// "str text", "coll 2", "fid 4", "mid 9". Whole floats as integers (10,
// 4000000000), others in their shortest exact form (-1.7, 0.3937007874015748).
std::string ValueText(const ScriptValue& value);
// "(float 10, float 20)".
std::string ArgumentsText(uint16_t count, const ScriptValue* values);

class TitleTestHost;

// "21 from hsp_8x21_go (1)": the event's number, its source (the name of the
// record; "none" without one, "unnamed" for an empty name) and its argument
// (its value, or "record <name> with holder" / "without holder").
std::string EventText(TitleEvent event, const NameRecord* source, const EventArgument& argument);

// One method call a recording actor received, for tests that look at the
// values themselves.
struct RecordedCall {
    std::string actor;
    uint16_t method = 0;
    std::vector<ScriptValue> arguments;
};

// The actors of the host's title: spatial actors of any class id (SetRect
// and SetZ reach them directly) that log their method calls and answer from
// the host's table. A recording actor also carries a cursor id, for the
// cursor proxies.
class HostActor final : public SpatialActor, public CursorIdSource {
public:
    HostActor(uint16_t id, LoadedContext* context, uint16_t class_id, TitleTestHost& host);
    // The document actor (actor 1), which belongs to no context.
    HostActor(uint16_t id, std::string_view name, TitleTestHost& host);
    ~HostActor() override;

    void HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                      const ScriptValue* arguments) override;
    uint16_t TypeId() const override { return class_id_; }
    // The name in the log.
    std::string LogName() const;

    uint16_t CursorId() const override { return cursor_id_; }
    void SetCursorId(uint16_t id) { cursor_id_ = id; }

private:
    TitleTestHost& host_;
    uint16_t class_id_;
    uint16_t cursor_id_ = 0;
};

// An owner or key target for the title objects under test: every event it
// is handed goes into the host's log as "<name> <- " and the event's text,
// and it takes the events of its set (none by default) and passes the others
// to its own owner.
class RecordingTarget final : public EventTarget {
public:
    RecordingTarget(TitleTestHost& host, std::string name, EventTarget* owner = nullptr);

    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;
    void Take(TitleEvent event) { taken_.push_back(event); }
    void TakeAll() { takes_all_ = true; }

private:
    TitleTestHost& host_;
    std::string name_;
    std::vector<TitleEvent> taken_;
    bool takes_all_ = false;
};

class TitleTestHost {
public:
    // The class of actors made without a class of their own.
    static constexpr uint16_t kDefaultClass = 11;
    // Declared actor ids: AddActor gives the ids from kFirstActorId up.
    static constexpr int16_t kDeclaredActorCount = 2000;
    static constexpr uint16_t kFirstActorId = 100;

    // Built-ins the title calls, recorded.
    static constexpr uint16_t kRecordedBuiltins[] = {10, 12, 13, 16, 23, 24};

    explicit TitleTestHost(uint32_t seed = 1);
    // Takes the hooks out again and puts back what it bound.
    ~TitleTestHost();
    TitleTestHost(const TitleTestHost&) = delete;
    TitleTestHost& operator=(const TitleTestHost&) = delete;

    // ---- The title's world ----

    // A context declaration with the id and the name; loaded unless told.
    void DeclareContext(uint16_t context_id, std::string_view name, bool loaded = true);
    // A screen's context (declared and loaded) with its screen actor: the
    // actor carries the context's id and name (class 1).
    HostActor& DeclareScreen(uint16_t context_id, std::string_view name);
    void LoadContext(uint16_t context_id);
    // The dictionary unloads it: its actors go.
    void UnloadContext(uint16_t context_id);
    // A named actor of the class in a loaded context, with the next free id
    // from kFirstActorId, or the id given.
    HostActor& AddActor(std::string_view name, uint16_t context_id, uint16_t class_id = kDefaultClass,
                        uint16_t actor_id = 0);
    // A named actor of the test's own engine class (a canvas, say), made by
    // the factory given, with the next free id; it records nothing. None
    // when the dictionary made none.
    Actor* AddEngineActor(std::string_view name, uint16_t context_id, uint16_t class_id, ActorFactory factory);
    // The first recording actor of the name; none when there is none.
    HostActor* FindActor(std::string_view name) const;
    // Makes the actors of the class recording actors, for those the title
    // has made by class (AddActor does it for its own).
    void AddClass(uint16_t class_id);
    // Makes the actors of the class the engine's own, from the factory, for
    // title code that calls such an actor directly.
    void AddEngineClass(uint16_t class_id, ActorFactory factory);
    // A named actor of a class given by AddEngineClass, in a loaded context,
    // with the next free id.
    Actor& AddEngineActor(std::string_view name, uint16_t context_id, uint16_t class_id);
    // A number the title header declares for the name (NameToId).
    void DeclareNumber(std::string_view name, uint16_t value);

    // ---- What the title sent ----

    const Lines& Log() const { return log_; }
    // A line of the test's own, among the recorded ones.
    void Note(std::string line) { log_.push_back(std::move(line)); }
    // The lines since the last TakeLog, which empties the log.
    Lines TakeLog();
    void ClearLog() { log_.clear(); }
    const std::vector<RecordedCall>& Calls() const { return calls_; }
    // The last call of the method to the actor of the name; none if none came.
    const RecordedCall* LastCall(std::string_view actor, uint16_t method) const {
        for (auto call = calls_.rbegin(); call != calls_.rend(); ++call) {
            if (call->actor == actor && call->method == method) return &*call;
        }
        return nullptr;
    }
    // The answer of the actor named `actor` to the method.
    void Answer(std::string_view actor, uint16_t method, const ScriptValue& answer);
    // The answer of a recorded built-in, in place of the engine's own.
    void AnswerBuiltin(uint16_t function_id, const ScriptValue& answer);
    // Seeds the engine's random generator (built-ins 10 and 16).
    void Seed(uint32_t seed);
    // The host's volume, left and right, 0 to 1; both start at 1.
    void SetVolume(double left, double right);
    double LeftVolume() const;
    double RightVolume() const;
    // While set, every change of the volume is refused (built-in 23
    // answers false).
    void VolumeRefuses(bool refuses) { volume_.refuses = refuses; }

    // ---- Events, each as its engine path hands it to the title ----

    // A mouse event as the mouse router delivers it to its target actor,
    // through the installed input hook; the hook's answer. The router hands
    // over subtypes 6 to 10 and 12 (a re-check, 11, only as the leave and
    // enter it causes): any other subtype delivers nothing and answers 0.
    // A press or a release carries the button given (by default the left
    // press, 1, or the left release, 3); a move, an enter, a leave and the
    // pointer leaving the window carry none, as the stage and the router
    // give them.
    int Mouse(uint32_t subtype, Actor* target, std::optional<int32_t> button = std::nullopt, Point point = Point());
    // A key (subtype 13 or 14) that the target took, or none took.
    int Key(uint32_t subtype, uint16_t key_code, bool repeat = false, Actor* target = nullptr);
    // An actor event as the actor-event listener (or, for 28, the context
    // manager) hands it over after the actor handled it: an id the listener
    // does not deliver (1 to 14, 38, 39, above 50) delivers nothing.
    void SendActorEvent(const Actor& actor, uint32_t event_id, const ScriptValue& argument = ScriptValue());
    // The same for an actor that has gone meanwhile: only its id and serial.
    void SendActorEvent(uint16_t actor_id, uint32_t actor_serial, uint32_t event_id,
                        const ScriptValue& argument = ScriptValue());
    // A media-clock notice (kind 0 started, 1 cue, 2 stopped, 3 ended).
    void MediaClock(Actor& actor, double seconds, int32_t kind);
    // A text-hook call (kind 1 refused, 0 changed).
    void Text(Actor& actor, int32_t key_code, int32_t kind);

    // ---- Time ----

    // Advances the manual clock, ticks the engine clock and dispatches the
    // events, as one pass of the main loop does.
    void Pass(double seconds = 0.0) { engine_.Pass(seconds); }
    Time Now() const;

    // ---- The engine pieces ----

    TitleDictionary& Dictionary() { return *dictionary_; }
    HostActor& DocumentActor() { return *document_actor_; }
    MouseRouter& Router() { return *router_; }

private:
    friend class HostActor;

    // The platform's time base on the manual clock.
    class HostSystem final : public SystemServices {
    public:
        double CurrentTime() override;
    };
    // Two volume words, as a wave device keeps them.
    class HostVolume final : public WaveVolume {
    public:
        int SetVolume(uint16_t volume) override;
        int SetVolumeLeftRight(uint16_t left, uint16_t right) override;
        int GetVolumeLeft(uint16_t& volume) const override;
        int GetVolumeRight(uint16_t& volume) const override;

        uint16_t left = 0xFFFF;
        uint16_t right = 0xFFFF;
        bool refuses = false;
    };
    class RecordingFunctions;

    void Record(const HostActor& actor, uint16_t method_id, ScriptValue& result, uint16_t count,
                const ScriptValue* values);
    void RecordBuiltin(uint16_t function_id, ScriptValue& result, uint16_t count, const ScriptValue* values);
    void ForgetActor(const HostActor& actor);
    uint16_t NextFreeActorId();
    // The create record of an actor with its name parameter.
    void CreateNamedActor(std::string_view name, uint16_t context_id, uint16_t class_id, uint16_t actor_id);
    // Feeds one "igod" chunk body to the dictionary.
    void Feed(const std::vector<uint8_t>& body);

    ManualClockEngine engine_;
    HostSystem system_;
    HostVolume volume_;
    std::unique_ptr<ScopedBuiltinServices> builtin_services_;
    std::unique_ptr<TitleDictionary> dictionary_;
    std::unique_ptr<RecordingFunctions> functions_;
    std::unique_ptr<HostActor> document_actor_;
    std::unique_ptr<ContextManager> contexts_;
    std::unique_ptr<MouseRouter> router_;
    std::unique_ptr<ActorEventListener> listener_;

    std::vector<HostActor*> actors_;
    std::vector<uint16_t> classes_;
    uint16_t next_actor_id_ = kFirstActorId;
    Lines log_;
    std::vector<RecordedCall> calls_;
    std::map<std::pair<std::string, uint16_t>, ScriptValue> answers_;
    std::map<uint16_t, ScriptValue> builtin_answers_;
};

}  // namespace test_support
}  // namespace vardo
