/*
 * Builds a small title world around a real TitleDictionary and records what title code sends into
 * it. Contexts, screens, named actors and numbers are not set directly: each helper writes a
 * header or declaration-list chunk, and Feed has the dictionary read it. Method calls reach Record
 * through HostActor, and the chosen built-ins reach RecordBuiltin through RecordingFunctions; both
 * log the call, keep its arguments and look up a prepared answer. Events go the other way, through
 * the hooks that InstallTitleHooks has to set first. RecordingTarget writes to the same log, so
 * one list shows events and calls in the order they happened.
 */
#include "tests/support/title_test_host.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "engine/actors/media/media_clock_hook.h"
#include "engine/actors/stage/mouse_router.h"
#include "engine/actors/text/text_hook.h"
#include "engine/runtime/core/random_generator.h"
#include "engine/runtime/script/collection.h"
#include "engine/runtime/shell/stage_size.h"
#include "engine/runtime/title/actor_event.h"
#include "engine/runtime/title/actor_event_listener.h"
#include "engine/runtime/title/builtin_functions.h"
#include "engine/runtime/title/context_manager.h"
#include "engine/runtime/title/function_table.h"
#include "engine/runtime/title/title_dictionary.h"
#include "engine/runtime/io/typed_stream.h"
#include "tests/support/field_writer.h"
#include "tests/support/title_records.h"
#include "title/framework/base/name_record.h"
#include "title/framework/base/title_hooks.h"

namespace vardo::test_support {
namespace {

// Shared by the writers of the chunks and by the reader in Feed, which have to agree on it.
constexpr ByteOrder kOrder = ByteOrder::LittleEndian;
constexpr const char* kTitleName = "Vardo Speedline";
constexpr const char* kDocumentName = "document";

// Whole numbers as integers, others in their shortest exact form.
std::string FloatText(double value) {
    // Large enough for both forms: a whole number below 1e15 takes at most 15 digits and a sign,
    // and the shortest form of a double at most 24 characters.
    char text[64];
    // Without the whole-number case, to_chars would pick the shorter notation, and 4000000000
    // would come out as "4e+09". Infinities and NaN fail isfinite and take the plain form.
    const bool whole = std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15;
    const auto end = whole ? std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr
                           : std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// A title header with the title record and whatever `records` writes.
template <typename Records>
std::vector<uint8_t> TitleHeader(Records records) {
    FieldWriter header(kOrder);
    BeginTitleHeader(header);
    // Each header fed repeats this same title record, so a later declaration does not change the
    // title.
    WriteTitleRecord(header, kTitleName, 3, 7, 0);
    records(header);
    EndRecords(header);
    return header.Bytes();
}

// Wraps the records the callback writes in the opening and the end mark of one declaration list.
// Records that belong together, such as an actor and its name, go into one callback.
template <typename Declarations>
std::vector<uint8_t> DeclarationList(Declarations declarations) {
    FieldWriter list(kOrder);
    BeginDeclarationList(list);
    declarations(list);
    EndRecords(list);
    return list.Bytes();
}

uint16_t VolumeWordOf(double volume) {
    return static_cast<uint16_t>(std::clamp(std::lround(volume * 65535.0), 0L, 65535L));
}

}  // namespace

// Expected logs compare these texts exactly, so changing a prefix or number form changes every log
// line with such a value. A collection shows only its count, so two collections of equal size look
// alike here.
std::string ValueText(const ScriptValue& value) {
    switch (value.GetType()) {
        case ScriptValueType::kNone: return "none";
        case ScriptValueType::kFloat: return "float " + FloatText(value.GetFloat());
        case ScriptValueType::kBool: return "bool " + std::to_string(value.GetBool());
        case ScriptValueType::kTime: return "time " + FloatText(value.GetTime().seconds);
        case ScriptValueType::kPtok: return "ptok " + std::to_string(value.GetPtok());
        case ScriptValueType::kAid: return "aid " + std::to_string(value.GetActorId());
        case ScriptValueType::kStr: return "str " + value.GetString().ToStdString();
        case ScriptValueType::kColl: return "coll " + std::to_string(value.GetCollection().Count());
        case ScriptValueType::kFid: return "fid " + std::to_string(value.GetFileId());
        case ScriptValueType::kMid: return "mid " + std::to_string(value.GetMid());
    }
    return "?";
}

// A count of 0 gives "()" without reading `values`, which may then be null.
std::string ArgumentsText(uint16_t count, const ScriptValue* values) {
    std::string text = "(";
    for (uint16_t i = 0; i < count; ++i) {
        if (i > 0) text += ", ";
        text += ValueText(values[i]);
    }
    return text + ")";
}

std::string EventText(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    std::string text = std::to_string(static_cast<int32_t>(event)) + " from ";
    if (source == nullptr) {
        text += "none";
    } else {
        text += source->name.empty() ? "unnamed" : source->name;
    }
    // The argument is either a context record or a plain number; Value is read only when there is
    // no record.
    if (const ContextRecord* record = argument.Context()) {
        return text + " (record " + record->name + (record->holder != nullptr ? " with" : " without") + " holder)";
    }
    return text + " (" + std::to_string(argument.Value()) + ")";
}

RecordingTarget::RecordingTarget(TitleTestHost& host, std::string name, EventTarget* owner)
    : EventTarget(owner), host_(host), name_(std::move(name)) {}

// Logs before deciding, so an event this target does not take still leaves its line. An event
// outside the taken set goes on to EventTarget's handling, whose answer is returned.
bool RecordingTarget::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    host_.Note(name_ + " <- " + EventText(event, source, argument));
    if (takes_all_ || std::find(taken_.begin(), taken_.end(), event) != taken_.end()) return true;
    return EventTarget::HandleEvent(event, source, argument);
}

// ---- The recording actors ----

HostActor::HostActor(uint16_t id, LoadedContext* context, uint16_t class_id, TitleTestHost& host)
    : SpatialActor(id, context), host_(host), class_id_(class_id) {
    // The host keeps a plain pointer and does not own the actor through it; the destructor takes
    // it out again.
    host_.actors_.push_back(this);
}

// No create record names this actor, so the name is set here; its class id is 0 and its context
// null.
HostActor::HostActor(uint16_t id, std::string_view name, TitleTestHost& host)
    : SpatialActor(id, nullptr), host_(host), class_id_(0) {
    SetName(String(name));
    host_.actors_.push_back(this);
}

// Needs the host's actor list to be still alive, which sets the order in the host's destructor.
HostActor::~HostActor() { host_.ForgetActor(*this); }

// SpatialActor's own handling is not called: a method the title sends is logged and answered from
// the table, but not carried out on the actor.
void HostActor::HandleMethod(uint16_t method_id, ScriptValue& result, uint16_t argument_count,
                             const ScriptValue* arguments) {
    host_.Record(*this, method_id, result, argument_count, arguments);
}

std::string HostActor::LogName() const {
    return Name().View().empty() ? "actor " + std::to_string(Id()) : Name().ToStdString();
}

// ---- The recorded built-ins ----

class TitleTestHost::RecordingFunctions final : public FunctionTable {
public:
    explicit RecordingFunctions(TitleTestHost& host) {
        for (const uint16_t id : kRecordedBuiltins) recorders_.push_back(std::make_unique<Recorder>(id, host));
    }

    // The recorders are searched first, so they stand in front of the engine's functions of the
    // same ids; any other id falls through to the ordinary lookup.
    ScriptFunction* FindFunction(uint16_t function_id) override {
        for (const auto& recorder : recorders_) {
            if (recorder->FunctionId() == function_id) return recorder.get();
        }
        return FunctionTable::FindFunction(function_id);
    }

private:
    class Recorder final : public ScriptFunction {
    public:
        Recorder(uint16_t id, TitleTestHost& host) : ScriptFunction(0, id), host_(host) {}
        // The calling context is dropped; the log shows only the id and the arguments.
        void Call(LoadedContext*, ScriptValue& result, uint16_t count, const ScriptValue* arguments) override {
            host_.RecordBuiltin(FunctionId(), result, count, arguments);
        }

    private:
        TitleTestHost& host_;
    };

    std::vector<std::unique_ptr<Recorder>> recorders_;
};

// ---- The host ----

double TitleTestHost::HostSystem::CurrentTime() { return platform::SystemClock().NowSeconds(); }

// Goes through the two-channel setter, so `refuses` holds for both ways of setting the volume.
int TitleTestHost::HostVolume::SetVolume(uint16_t volume) { return SetVolumeLeftRight(volume, volume); }

int TitleTestHost::HostVolume::SetVolumeLeftRight(uint16_t new_left, uint16_t new_right) {
    // A refusal answers nonzero and leaves both words as they were; reading the volume still
    // works.
    if (refuses) return 1;
    left = new_left;
    right = new_right;
    return 0;
}

int TitleTestHost::HostVolume::GetVolumeLeft(uint16_t& volume) const {
    volume = left;
    return 0;
}

int TitleTestHost::HostVolume::GetVolumeRight(uint16_t& volume) const {
    volume = right;
    return 0;
}

TitleTestHost::TitleTestHost(uint32_t seed) : engine_(1'000'000) {
    // Engine time 1 s: no start time of a timer is 0.
    engine_.manual.AdvanceSeconds(1.0);
    Seed(seed);
    // Starts from the services bound at the moment and replaces only the volume, so the others
    // stay as they are.
    BuiltinServices services = CurrentBuiltinServices();
    services.volume = &volume_;
    builtin_services_ = std::make_unique<ScopedBuiltinServices>(services);
    SetStageSize(kTitleStageSize);

    dictionary_ = std::make_unique<TitleDictionary>();
    functions_ = std::make_unique<RecordingFunctions>(*this);
    document_actor_ = std::make_unique<HostActor>(1, kDocumentName, *this);
    dictionary_->AddBuiltInActor(document_actor_.get());
    // Sent before any actor is declared, since it gives the size of the actor table. Feed reads
    // into dictionary_, which therefore has to exist by now.
    Feed(TitleHeader([](FieldWriter& header) { WriteActorTableSize(header, kDeclaredActorCount); }));
    AddClass(kDefaultClass);
    AddClass(kScreenActorClass);

    contexts_ = std::make_unique<ContextManager>();
    router_ = std::make_unique<MouseRouter>();
    listener_ = std::make_unique<ActorEventListener>();
    // Comes last because the hooks are held by the context manager, the router and the listener
    // made just above.
    InstallTitleHooks();
}

// Takes things down by hand instead of leaving it to the members. actors_ is declared after the
// owners of the actors and would be destroyed before them, while each HostActor still erases
// itself from that list as it goes.
TitleTestHost::~TitleTestHost() {
    RemoveTitleHooks();
    listener_.reset();
    router_.reset();
    contexts_.reset();
    // The host owns the document actor, not the dictionary, so it is taken out before the
    // dictionary goes and destroyed after it.
    dictionary_->RemoveActor(document_actor_.get());
    functions_.reset();
    // The actors of the contexts go with the dictionary.
    dictionary_.reset();
    document_actor_.reset();
}

// The reader works on the bytes of `body` in place, so `body` has to live until ReadChunkBody
// returns; the temporaries the callers pass do.
void TitleTestHost::Feed(const std::vector<uint8_t>& body) {
    DataReader reader(body.data(), static_cast<uint32_t>(body.size()), OrderCode(kOrder));
    dictionary_->ReadChunkBody(reader);
}

void TitleTestHost::AddClass(uint16_t class_id) {
    // A class already listed keeps its factory, also one set by AddEngineClass.
    if (std::find(classes_.begin(), classes_.end(), class_id) != classes_.end()) return;
    classes_.push_back(class_id);
    // The factory holds a pointer to this host, which outlives the dictionary it owns. The
    // captured class id is what the new actor reports as its TypeId.
    dictionary_->RegisterActorClass(class_id, [this, class_id](uint16_t id, LoadedContext* context) {
        return std::make_unique<HostActor>(id, context, class_id, *this);
    });
}

// Declares in one chunk and loads in a second, in that order, because LoadContext takes the name
// from the declaration.
void TitleTestHost::DeclareContext(uint16_t context_id, std::string_view name, bool loaded) {
    const ContextDeclarationEntry entry{static_cast<int16_t>(context_id), 0, std::string(name), {}};
    Feed(TitleHeader([&entry](FieldWriter& header) { WriteContextDeclarations(header, std::span(&entry, 1)); }));
    if (loaded) LoadContext(context_id);
}

// The context comes first, then the pair mapping the id to itself, then the actor. For context 30
// the actor is also number 30, which is why it can be fetched by the context id.
HostActor& TitleTestHost::DeclareScreen(uint16_t context_id, std::string_view name) {
    DeclareContext(context_id, name);
    const auto id = static_cast<int16_t>(context_id);
    const std::pair<int16_t, int16_t> pair{id, id};
    Feed(TitleHeader([&pair](FieldWriter& header) { WriteScreenContextPairs(header, std::span(&pair, 1)); }));
    Feed(DeclarationList([&](FieldWriter& list) { WriteScreenActor(list, id, name); }));
    return *static_cast<HostActor*>(dictionary_->GetActor(context_id));
}

void TitleTestHost::LoadContext(uint16_t context_id) {
    const ContextDeclaration* declaration = dictionary_->GetContextDeclaration(context_id);
    // A context never declared is still fed as loaded, with an empty name.
    const std::string name = declaration != nullptr ? declaration->name.ToStdString() : std::string();
    Feed(DeclarationList([&](FieldWriter& list) {
        WriteLoadContext(list, static_cast<int16_t>(context_id));
        WriteContextName(list, static_cast<int16_t>(context_id), name);
    }));
}

void TitleTestHost::UnloadContext(uint16_t context_id) { dictionary_->UnloadContext(context_id); }

// An actor id of 0 means "pick one". The context has to be loaded, and the class has to be one of
// recording actors, because the result is cast to HostActor without a check.
HostActor& TitleTestHost::AddActor(std::string_view name, uint16_t context_id, uint16_t class_id, uint16_t actor_id) {
    AddClass(class_id);
    if (actor_id == 0) actor_id = NextFreeActorId();
    CreateNamedActor(name, context_id, class_id, actor_id);
    return *static_cast<HostActor*>(dictionary_->GetActor(actor_id));
}

// Registers the factory before the create record is fed, since the dictionary needs it to make the
// actor. The result may be null, unlike that of the overload without a factory.
Actor* TitleTestHost::AddEngineActor(std::string_view name, uint16_t context_id, uint16_t class_id,
                                     ActorFactory factory) {
    AddEngineClass(class_id, std::move(factory));
    const uint16_t actor_id = NextFreeActorId();
    CreateNamedActor(name, context_id, class_id, actor_id);
    return dictionary_->GetActor(actor_id);
}

uint16_t TitleTestHost::NextFreeActorId() {
    while (dictionary_->GetActor(next_actor_id_) != nullptr) ++next_actor_id_;
    // Skips ids taken by screens or given explicitly: with 100 and 101 in use it returns 102, and
    // the next search starts at 103. Ids freed behind the counter are not handed out again.
    return next_actor_id_++;
}

void TitleTestHost::CreateNamedActor(std::string_view name, uint16_t context_id, uint16_t class_id,
                                     uint16_t actor_id) {
    // The name and the end mark follow the create record in the same list, as its parameters.
    Feed(DeclarationList([&](FieldWriter& list) {
        WriteCreateActor(list, static_cast<int16_t>(context_id), static_cast<int16_t>(class_id),
                         static_cast<int16_t>(actor_id));
        WriteNameParameter(list, name);
        WriteEndOfParameters(list);
    }));
}

void TitleTestHost::AddEngineClass(uint16_t class_id, ActorFactory factory) {
    // Kept out of AddClass, which would make the class record.
    if (std::find(classes_.begin(), classes_.end(), class_id) == classes_.end()) classes_.push_back(class_id);
    // Runs on each call, also for a class already listed, whereas AddClass registers a class only
    // once.
    dictionary_->RegisterActorClass(class_id, std::move(factory));
}

// The class has to be registered beforehand, because the actor is dereferenced without a check.
Actor& TitleTestHost::AddEngineActor(std::string_view name, uint16_t context_id, uint16_t class_id) {
    const uint16_t actor_id = NextFreeActorId();
    CreateNamedActor(name, context_id, class_id, actor_id);
    return *dictionary_->GetActor(actor_id);
}

// actors_ is in order of creation, so among living actors of one name the oldest is found.
HostActor* TitleTestHost::FindActor(std::string_view name) const {
    for (HostActor* actor : actors_) {
        if (actor->Name().View() == name) return actor;
    }
    return nullptr;
}

// The header carries the number as decimal text, so 1801 is written as "1801".
void TitleTestHost::DeclareNumber(std::string_view name, uint16_t value) {
    const std::string decimal = std::to_string(value);
    Feed(TitleHeader([&](FieldWriter& header) { WriteNamedNumber(header, name, decimal); }));
}

void TitleTestHost::ForgetActor(const HostActor& actor) {
    actors_.erase(std::remove(actors_.begin(), actors_.end(), &actor), actors_.end());
}

// ---- Recording ----

Lines TitleTestHost::TakeLog() {
    Lines lines = std::move(log_);
    // A moved-from vector has no promised contents, so it is emptied explicitly. calls_ is left
    // alone: LastCall still finds calls from before.
    log_.clear();
    return lines;
}

// Keyed by name, so an answer can be set before the actor exists and holds for every recording
// actor of that name. A second answer for the same pair replaces the first.
void TitleTestHost::Answer(std::string_view actor, uint16_t method, const ScriptValue& answer) {
    answers_[{std::string(actor), method}] = answer;
}

void TitleTestHost::AnswerBuiltin(uint16_t function_id, const ScriptValue& answer) {
    builtin_answers_[function_id] = answer;
}

void TitleTestHost::Seed(uint32_t seed) { RandomGenerator::Seed(seed); }

// Writes the words directly, so a test can set the volume even while VolumeRefuses is on.
void TitleTestHost::SetVolume(double left, double right) {
    volume_.left = VolumeWordOf(left);
    volume_.right = VolumeWordOf(right);
}

// The way back is as fine as the 16-bit word: 1 returns exactly 1, while 0.5 was stored as 32768
// and reads as about 0.500008.
double TitleTestHost::LeftVolume() const { return volume_.left / 65535.0; }
double TitleTestHost::RightVolume() const { return volume_.right / 65535.0; }

void TitleTestHost::Record(const HostActor& actor, uint16_t method_id, ScriptValue& result, uint16_t count,
                           const ScriptValue* values) {
    const std::string name = actor.LogName();
    log_.push_back(name + ": " + std::to_string(method_id) + ArgumentsText(count, values));
    // Copies the arguments, because the caller's array need not outlive the call.
    calls_.push_back({name, method_id, std::vector<ScriptValue>(values, values + count)});
    // Looks up the actor's real name, not its log name: an unnamed actor is logged as "actor 105"
    // but answered under the empty name.
    const auto answer = answers_.find({actor.Name().ToStdString(), method_id});
    if (answer != answers_.end()) result = answer->second;
}

void TitleTestHost::RecordBuiltin(uint16_t function_id, ScriptValue& result, uint16_t count,
                                  const ScriptValue* values) {
    log_.push_back("built-in " + std::to_string(function_id) + ArgumentsText(count, values));
    calls_.push_back({"built-in", function_id, std::vector<ScriptValue>(values, values + count)});
    const auto answer = builtin_answers_.find(function_id);
    // A prepared answer replaces the engine's built-in entirely, so an answered 10 or 16 draws
    // nothing and the random sequence does not advance. With neither an answer nor a built-in,
    // `result` stays as passed in.
    if (answer != builtin_answers_.end()) {
        result = answer->second;
    } else if (BuiltinFunction builtin = FindBuiltin(function_id)) {
        builtin(result, count, values);
    }
}

// ---- Events ----

int TitleTestHost::Mouse(uint32_t subtype, Actor* target, std::optional<int32_t> button, Point point) {
    int32_t code = kNoButton;
    switch (subtype) {
        case kMouseDown: code = button.value_or(kLeftDown); break;
        case kMouseUp: code = button.value_or(kLeftUp); break;
        // These subtypes keep kNoButton even when the caller gives a button.
        case kMouseMove:
        case kMouseEnteredActor:
        case kMouseLeftActor:
        case kMouseLeftWindow: break;
        default: return 0;
    }
    const MouseRouter::InputHook& hook = router_->Hook();
    // Without an installed hook the answer is 0, the same as for a subtype that is not delivered.
    return hook ? hook(MouseEvent(subtype, point, code), target) : 0;
}

// The subtype is passed on unchecked, unlike in Mouse; `repeat` becomes a count of 1 or 0.
int TitleTestHost::Key(uint32_t subtype, uint16_t key_code, bool repeat, Actor* target) {
    const MouseRouter::InputHook& hook = router_->Hook();
    return hook ? hook(KeyEvent(subtype, key_code, repeat ? 1 : 0), target) : 0;
}

// Reads the id and serial from a living actor; for one already destroyed, a test keeps both
// numbers and calls the other overload.
void TitleTestHost::SendActorEvent(const Actor& actor, uint32_t event_id, const ScriptValue& argument) {
    SendActorEvent(actor.Id(), actor.Serial(), event_id, argument);
}

void TitleTestHost::SendActorEvent(uint16_t actor_id, uint32_t actor_serial, uint32_t event_id,
                                   const ScriptValue& argument) {
    // The context manager hands the context-left event over itself.
    if (event_id != kContextLeft && !ActorEventListener::IsDelivered(event_id)) return;
    // The event id decides whose hook is called: the context manager's for kContextLeft, otherwise
    // the listener's.
    const ActorEventListener::ScriptEventHook hook = event_id == kContextLeft ? contexts_->Hook() : listener_->Hook();
    if (hook != nullptr) hook(vardo::ActorEvent(actor_id, actor_serial, event_id, argument), actor_id, actor_serial);
}

// Media-clock and text notices go through the engine's free functions, not through an object the
// host holds.
void TitleTestHost::MediaClock(Actor& actor, double seconds, int32_t kind) { CallMediaClockHook(actor, seconds, kind); }

void TitleTestHost::Text(Actor& actor, int32_t key_code, int32_t kind) { CallTextHook(actor, key_code, kind); }

Time TitleTestHost::Now() const { return engine_.clock.Now(); }

}  // namespace vardo::test_support
