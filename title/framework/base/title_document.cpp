/*
 * Turns the title's requests about contexts into method calls on the engine's document actor, and
 * the engine's context events back into title events. Requests by name first look up the declared
 * id, while those about a holder use the id it already has. Incoming context events split in two:
 * entering and leaving go to the document's own handlers, the reports of loading and release to
 * the proxy of the actor concerned. Keys are tried on the document first and then on its key
 * target. The random draws go through script built-ins.
 */
#include "title/framework/base/title_document.h"

#include <cstdio>
#include <vector>

#include "engine/runtime/core/numeric.h"
#include "engine/runtime/shell/system_services.h"
#include "engine/runtime/title/actor.h"
#include "engine/runtime/title/actor_event.h"
#include "engine/runtime/title/title_dictionary.h"
#include "title/framework/base/actor_link.h"
#include "title/framework/base/context_holder.h"
#include "title/framework/base/method_ids.h"
#include "title/framework/base/scene_contexts.h"
#include "title/framework/base/script_call.h"

namespace vardo {
namespace {

TitleDocument* the_document = nullptr;

TitleDictionary* Dictionary() { return TitleDictionary::Instance(); }

// The title event a context report of the engine becomes.
TitleEvent ContextReportEvent(uint32_t engine_id) {
    // The engine's loaded report becomes kContextReady; OnContextLoaded is called for the entered
    // event instead. An id outside these four gives kNone, which OnContextEvent answers with
    // false.
    switch (engine_id) {
        case kContextLoaded: return TitleEvent::kContextReady;
        case kContextAlreadyLoaded: return TitleEvent::kContextAlreadyLoaded;
        case kContextReleased: return TitleEvent::kContextReleased;
        case kContextNotLoaded: return TitleEvent::kContextNotLoaded;
        default: return TitleEvent::kNone;
    }
}

// The context id an event's argument carries: an actor id, or a number.
uint16_t ContextIdOfValue(const ScriptValue& value) {
    // A number outside the 16-bit range is held at the nearer bound, so -1 becomes 0.
    if (value.GetType() == ScriptValueType::kAid) return value.GetActorId();
    return SaturatingCast<uint16_t>(value.GetFloat());
}

// The built-in on the bounds and the values left out, all floats: 10
// between two bounds, 16 leaving values out (also when none are given).
template <typename Number>
ScriptValue DrawRandom(uint16_t builtin, Number a, Number b, std::span<const Number> excluded = {}) {
    // The bounds go first and the values left out follow: 1 to 6 without 3 is sent as 1, 6, 3.
    std::vector<ScriptValue> values;
    values.reserve(excluded.size() + 2);
    values.push_back(NumberValue(static_cast<double>(a)));
    values.push_back(NumberValue(static_cast<double>(b)));
    for (const Number value : excluded) values.push_back(NumberValue(static_cast<double>(value)));
    return CallBuiltin(builtin, values);
}

}  // namespace

// Without a dictionary the record stays unbound, but the document still becomes the current one,
// replacing any made before it.
TitleDocument::TitleDocument() {
    if (TitleDictionary* dictionary = Dictionary()) record_.actor = ActorHandle(dictionary->GetActor(kDocumentActorId));
    the_document = this;
}

TitleDocument::~TitleDocument() {
    // Deleting an earlier document leaves a later one current; deleting the later one does not
    // bring the earlier back.
    if (the_document == this) the_document = nullptr;
}

TitleDocument* TitleDocument::Current() { return the_document; }

bool TitleDocument::HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) {
    if (!IsKeyEvent(event)) return EventTarget::HandleEvent(event, source, argument);
    // The key target may send the key back here while it handles it. Answering false then keeps
    // the document from trying the key twice and from calling the target again without end.
    if (passing_key_) return false;
    // A key repeat is handled as a key down.
    const bool taken = event == TitleEvent::kKeyUp ? OnKeyUp(argument.Value()) : OnKeyDown(argument.Value());
    // A target that is the document itself is left out, since it has just refused the key.
    if (taken || key_target_ == nullptr || key_target_ == this) return taken;
    // The destructor lowers the flag on every way out of the target's handler, an exception
    // included; a flag left up would make the document refuse all later keys.
    struct PassingKey {
        explicit PassingKey(bool& flag) : flag_(flag) { flag_ = true; }
        ~PassingKey() { flag_ = false; }
        bool& flag_;
    } passing(passing_key_);
    return key_target_->HandleEvent(event, source, argument);
}

uint16_t TitleDocument::ContextIdOf(std::string_view name) const {
    const TitleDictionary* dictionary = Dictionary();
    const ContextDeclaration* declaration =
        dictionary != nullptr ? dictionary->FindContextDeclaration(String(name)) : nullptr;
    return declaration != nullptr ? declaration->context_id : 0;
}

void TitleDocument::SendContextCall(uint16_t method_id, std::string_view name, int16_t mode) {
    // The call is sent even when no context has the name; the id is then 0.
    CallActorMethod(DocumentActor(), method_id, {ActorIdValue(ContextIdOf(name)), SelectorValue(mode)});
}

bool TitleDocument::AskAboutContext(uint16_t method_id, const ContextHolder& holder) {
    // Without a document actor the answer is none, which reads as false.
    return BoolAnswer(CallActorMethod(DocumentActor(), method_id, {ActorIdValue(holder.ContextId())}));
}

void TitleDocument::SwitchContext(std::string_view name, int16_t mode) {
    SendContextCall(method_ids::kSwitchContext, name, mode);
}

void TitleDocument::RequestContext(std::string_view name, int16_t mode) {
    SendContextCall(method_ids::kRequestContext, name, mode);
}

bool TitleDocument::IsContextCurrent(const ContextHolder& holder) {
    return AskAboutContext(method_ids::kIsContextCurrent, holder);
}

bool TitleDocument::IsContextLoadedElsewhere(const ContextHolder& holder) {
    return AskAboutContext(method_ids::kIsContextLoaded, holder);
}

void TitleDocument::ReleaseContext(const ContextHolder& holder) {
    // The scene's answer is not looked at: the release is sent either way, and also when no scene
    // lives.
    if (SceneContexts* scene = CurrentScene()) scene->ForgetContext(holder);
    CallActorMethod(DocumentActor(), method_ids::kReleaseContext, {ActorIdValue(holder.ContextId())});
}

void TitleDocument::Quit() { CallActorMethod(DocumentActor(), method_ids::kQuit); }

uint16_t TitleDocument::NameToId(std::string_view name) const {
    const TitleDictionary* dictionary = Dictionary();
    return dictionary != nullptr ? dictionary->LookUpNumber(String(name)) : 0;
}

int64_t TitleDocument::ClockMilliseconds() const {
    SystemServices* system = SystemServices::Instance();
    // The services count in seconds, so 1.5 becomes 1500; without them the clock reads 0.
    return system != nullptr ? SaturatingCast<int64_t>(system->CurrentTime() * 1000.0) : 0;
}

int64_t TitleDocument::TimeOfDayMilliseconds() const {
    Time now;
    now.SetToTimeOfDay();
    return SaturatingCast<int64_t>(now.seconds * 1000.0);
}

bool TitleDocument::RandomBool() {
    return CallBuiltin(kRandomValue, {FlagValue(false), FlagValue(true)}).IsTrue();
}

double TitleDocument::RandomFloat(double a, double b) {
    return FloatAnswer(DrawRandom<double>(kRandomValue, a, b));
}

int32_t TitleDocument::RandomInt(int32_t a, int32_t b) { return IntegerAnswer(DrawRandom<int32_t>(kRandomValue, a, b)); }

uint32_t TitleDocument::RandomUnsigned(uint32_t a, uint32_t b) {
    // Converted straight to unsigned, because IntegerAnswer stops at the int32 bound: a draw of
    // 3000000000 would come back as 2147483647.
    return SaturatingCast<uint32_t>(DrawRandom<uint32_t>(kRandomValue, a, b).GetFloat());
}

double TitleDocument::RandomFloatExcept(double a, double b, std::span<const double> excluded) {
    return FloatAnswer(DrawRandom(kRandomExcluding, a, b, excluded));
}

int32_t TitleDocument::RandomIntExcept(int32_t a, int32_t b, std::span<const int32_t> excluded) {
    return IntegerAnswer(DrawRandom(kRandomExcluding, a, b, excluded));
}

uint32_t TitleDocument::RandomUnsignedExcept(uint32_t a, uint32_t b, std::span<const uint32_t> excluded) {
    return SaturatingCast<uint32_t>(DrawRandom(kRandomExcluding, a, b, excluded).GetFloat());
}

bool TitleDocument::OnContextEvent(const ActorEvent& event, Actor* actor) {
    TitleDictionary* dictionary = Dictionary();
    if (dictionary == nullptr) return false;
    const uint32_t engine_id = event.EventId();
    // These two events name the context by their actor id; the reports further down carry it in
    // their argument.
    if (engine_id == kContextEntered || engine_id == kContextLeft) {
        // The screen actor carries the id of its own context.
        const uint16_t context_id = event.ActorId();
        const ContextDeclaration* declaration = dictionary->GetContextDeclaration(context_id);
        if (declaration == nullptr) {
            std::printf("The title document: no context is declared with the id %u\n", static_cast<unsigned>(context_id));
            std::fflush(stdout);
            return false;
        }
        const std::string name = declaration->name.ToStdString();
        if (engine_id == kContextEntered) return OnContextLoaded(name);
        // An actor without a proxy still has its context's leaving reported, with no owner.
        ActorLink* proxy = actor != nullptr ? actor->Proxy() : nullptr;
        return OnContextUnloaded(name, proxy != nullptr ? proxy->Owner() : nullptr);
    }
    const TitleEvent title_event = ContextReportEvent(engine_id);
    if (title_event == TitleEvent::kNone) return false;
    ActorLink* proxy = actor != nullptr ? actor->Proxy() : nullptr;
    // Unlike entering and leaving, a report has no other receiver than the proxy, so without one
    // it is not taken.
    if (proxy == nullptr) return false;
    ContextRecord record;
    // When the id has no declaration the report is still delivered, with an empty record. The
    // holder is the declaration's back-pointer, so of two holders of one name the proxy is told of
    // the later.
    if (const ContextDeclaration* declaration = dictionary->GetContextDeclaration(ContextIdOfValue(event.Argument()))) {
        record.name = declaration->name.ToStdString();
        record.holder = declaration->holder;
    }
    // The proxy's own record goes as the source, so receivers can tell by its address which proxy
    // the report came through.
    return proxy->HandleEvent(title_event, &proxy->Record(), EventArgument(record));
}

}  // namespace vardo
