/*
 * Turns title chunks into live engine state and answers lookups on it. A chunk's bytes land in a
 * reusable buffer, a reader is laid over them, and its record kind leads to either the header loop
 * or the declaration loop. The header loop sizes the tables and records which contexts exist. The
 * declaration loop then fills those tables with contexts, actors and global values. Actors and
 * globals are tied to a context by its 16-bit id, which is how unloading a context finds what to
 * remove. The header has to come first: without an actor table no id can be stored, and a context
 * that was not declared does not load.
 */
#include "engine/runtime/title/title_dictionary.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "engine/runtime/title/actor.h"
#include "engine/runtime/title/declaration_handler.h"
#include "engine/runtime/core/exceptions.h"
#include "engine/runtime/streams/file_name_table.h"
#include "engine/runtime/title/function_table.h"
#include "engine/runtime/script/script_value.h"
#include "engine/runtime/streams/stream_copy_service.h"
#include "engine/runtime/streams/stream_directory.h"
#include "engine/runtime/streams/stream_registry.h"

namespace vardo {

namespace {

// Set by the constructor and cleared by the destructor only while it still points at the instance
// being destroyed.
TitleDictionary* the_dictionary = nullptr;

// Ids 0 to 65535 make 65536 entries, so a table index within this limit always fits back into a
// uint16_t.
constexpr uint32_t kLargestTableSize = 65536;  // every 16-bit id

// Versions compare field by field as unsigned 16-bit numbers.
auto VersionKey(const Version& version) {
    // The tuple compares major first, then minor, then patch, so 3.7.1 ranks above 3.7.0. The
    // casts make a field of -1 count as 65535, not as less than zero.
    return std::make_tuple(static_cast<uint16_t>(version.major), static_cast<uint16_t>(version.minor),
                           static_cast<uint16_t>(version.patch));
}

}  // namespace

// Text after the digits is ignored. For " -1x" the blank is skipped, the sign is noted, value
// becomes 1, its negation wraps to the largest 64-bit number, and the low 16 bits give 65535.
uint16_t ParseUnsigned16(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Covers the empty text, blanks alone and a sign with no digit behind it.
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return 0;
    uint64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const uint64_t digit = static_cast<uint64_t>(text[i] - '0');
        // Tests before multiplying, because value * 10 + digit would wrap silently. This return
        // also skips the negation, so a huge negative number gives 65535 too.
        if (value > (UINT64_MAX - digit) / 10) return 0xFFFF;  // out of range: the largest value
        value = value * 10 + digit;
    }
    if (negative) value = 0 - value;
    // Keeps the low 16 bits: "65537" gives 1.
    return static_cast<uint16_t>(value);
}

TitleDictionary::TitleDictionary() {
    SetChunkId(FourCC("igod"));
    the_dictionary = this;
    RegisterChunkHandler(this);
}

// The order matters: chunk delivery and script lookups are cut off first, then the actors go, then
// the contexts. The instance pointer is cleared after them, so an actor's destructor can still
// reach the dictionary through Instance().
TitleDictionary::~TitleDictionary() {
    UnregisterChunkHandler(this);
    // Bound services must not outlive the dictionary.
    ScriptServices services = CurrentScriptServices();
    // Each service is dropped only when it is this dictionary; one bound to another object stays
    // bound.
    if (services.actors == this) services.actors = nullptr;
    if (services.globals == this) services.globals = nullptr;
    if (services.contexts == this) services.contexts = nullptr;
    BindScriptServices(services);
    // Actors left over go before the contexts they may refer to.
    for (uint32_t id = 1; id < actors_.size(); ++id) DestroyActor(static_cast<uint16_t>(id));
    actors_.clear();
    globals_.clear();
    loaded_.clear();
    if (the_dictionary == this) the_dictionary = nullptr;
}

TitleDictionary* TitleDictionary::Instance() { return the_dictionary; }

// ---- Chunks ----

int TitleDictionary::BeginChunk(uint8_t*& body, uint32_t size) {
    // A buffer that is large enough is reused as it is: after a chunk of 500 bytes, one of 300
    // keeps the 500, and one of 800 gets a new buffer of exactly 800. The null test matters for a
    // first chunk of size 0, which would otherwise get no buffer.
    if (body_ == nullptr || body_capacity_ < size) {
        // The parser has checked the size against the stream, and the buffer
        // never grows past it.
        body_.reset();
        // The old buffer is gone before the new one is requested, so the two do not exist
        // together. With the capacity already at 0, a failed allocation leaves both fields in
        // agreement.
        body_capacity_ = 0;
        body_ = std::make_unique<uint8_t[]>(size > 0 ? size : 1);
        body_capacity_ = size;
    }
    body = body_.get();
    return 0;
}

void TitleDictionary::ChunkComplete(uint8_t* body, uint32_t size, const ChunkInfo& info) {
    // Bounded by the chunk's size, not the buffer's capacity, since a reused buffer may hold bytes
    // of an earlier chunk behind this one.
    DataReader reader(body, size, info.order_code);
    ReadChunkBody(reader);
}

void TitleDictionary::EndChunk(uint8_t*, uint32_t) {
    // A buffer of exactly the limit is kept. Once freed, the null pointer and zero capacity make
    // the next BeginChunk allocate again.
    if (body_capacity_ > kLargestKeptBuffer) {
        body_.reset();
        body_capacity_ = 0;
    }
}

void TitleDictionary::ReadChunkBody(DataReader& reader) {
    int16_t kind = 0;
    reader.ReadInt16(kind);
    if (reader.HasError()) return;
    if (kind == kTitleHeader) {
        ReadTitleHeader(reader);
    } else if (kind == kDeclarationList) {
        ReadDeclarationList(reader);
    }
}

void TitleDictionary::ReportUnreadTag(const char* where, uint16_t tag) {
    std::printf("Title data: %s tag %u is not known; the rest of the chunk is ignored\n", where,
                static_cast<unsigned>(tag));
    std::fflush(stdout);
}

bool TitleDictionary::OfferToHandlers(DataReader& reader, uint16_t tag) {
    // By index: a handler may add or remove handlers while it reads.
    for (size_t i = 0; i < handlers_.size(); ++i) {
        // Handlers are asked in the order they were added, and the first to answer 0 has consumed
        // the record. One that refuses must leave the reader where it was, because the next
        // handler reads on from the same place.
        if (handlers_[i]->ReadDeclaration(reader, tag) == 0) return true;
    }
    return false;
}

// ---- The title header ----

void TitleDictionary::ReadTitleHeader(DataReader& reader) {
    for (;;) {
        int16_t tag = 0;
        reader.ReadInt16(tag);
        if (reader.HasError() || tag == 0) break;
        // Records taken before the loop stops stay in effect. The title record may stand anywhere
        // among them, as it is only asked for after the loop.
        if (!ReadHeaderRecord(reader, static_cast<uint16_t>(tag)) || reader.HasError()) break;
    }
    // A header without a title record is refused like a wrong version.
    if (!title_record_seen_) throw EX_VersionDoesNotMatch();
}

// True means that the tag was recognised, not that its record was read without error; the calling
// loop tests the reader for that.
bool TitleDictionary::ReadHeaderRecord(DataReader& reader, uint16_t tag) {
    switch (tag) {
        case kContextDeclarationsRecord: ReadContextDeclarations(reader); return true;
        case kScreenContextPairsRecord: ReadScreenContextPairs(reader); return true;
        case kFileTableRecord: {
            if (FileNameTable* files = FileNameTable::Instance()) {
                files->ReadFileTable(reader);
            } else {
                FileNameTable unused;  // read all the same, to stay in step
                unused.ReadFileTable(reader);
            }
            return true;
        }
        case kStreamDirectoryRecord: {
            if (StreamDirectory* directory = StreamDirectory::Instance()) {
                directory->ReadStreamDirectory(reader);
            } else {
                // Declared before the directory that refers to it, so it is destroyed after it.
                FileNameTable files;
                StreamDirectory unused(files);
                unused.ReadStreamDirectory(reader);
            }
            return true;
        }
        case kTitleRecord: ReadTitleRecord(reader); return true;
        case kActorTableRecord: ReadActorTable(reader); return true;
        case kFunctionTableRecord: {
            int16_t n = 0;
            reader.ReadInt16(n);
            if (reader.HasError()) return false;
            // 32-bit: n = 65535 gives 65536 entries, not 0.
            if (FunctionTable* functions = FunctionTable::Instance()) {
                functions->SetSize(uint32_t{static_cast<uint16_t>(n)} + 1);
            }
            return true;
        }
        case kGlobalsRecord: {
            int16_t n = 0;
            reader.ReadInt16(n);
            if (reader.HasError()) return false;
            // One more than n because index 0 is not used: n = 10 makes 11 slots, of which 1 to 10
            // are valid.
            globals_.resize(size_t{static_cast<uint16_t>(n)} + 1);
            return true;
        }
        case kNamedNumberRecord: ReadNamedNumber(reader); return true;
        default:
            // Handlers see only tags that have no case above, so they cannot replace a built-in
            // record.
            if (OfferToHandlers(reader, tag)) return true;
            ReportUnreadTag("title header record", tag);
            return false;
    }
}

// Per declaration: skipped, context id, skipped, stream id, then item codes:
// 3000 and a name, 6 and a needed context id, 0 at the end of the list. Any
// other code stands in place of the next declaration's marker.
void TitleDictionary::ReadContextDeclarations(DataReader& reader) {
    int16_t marker = 0;
    reader.ReadInt16(marker);
    // A zero here is an empty list. Any other value only announces the first declaration.
    if (reader.HasError() || marker == 0) return;
    for (;;) {
        int16_t skipped = 0;
        int16_t context_id = 0;
        int16_t stream_id = 0;
        reader.ReadInt16(skipped).ReadInt16(context_id).ReadInt16(skipped).ReadInt16(stream_id);
        if (reader.HasError()) return;
        ContextDeclaration declaration;
        declaration.context_id = static_cast<uint16_t>(context_id);
        declaration.stream_id = static_cast<uint16_t>(stream_id);
        // Reserved once for each declaration; without a copy service the file id stays 0.
        if (StreamCopyService* cache = CurrentStreamCopyService()) declaration.file_id = cache->NewTempFile();

        int16_t code = 0;
        reader.ReadInt16(code);
        while (!reader.HasError()) {
            // With the codes and values 6, 4, 6, 9, 0 the loop collects needed contexts 4 and 9 in
            // that order, and the 0 then ends the whole list.
            if (code == kContextNameItem) {
                reader.ReadString(declaration.name);
            } else if (code == kNeededContextItem) {
                int16_t needed = 0;
                reader.ReadInt16(needed);
                if (!reader.HasError()) declaration.needed_contexts.push_back(static_cast<uint16_t>(needed));
            } else {
                // The code just read has already served as the next declaration's marker, so the
                // outer loop goes straight to its fields. Reading another marker there would put
                // everything after it out of step.
                break;
            }
            reader.ReadInt16(code);
        }
        // Stored before the error test, so a declaration whose items are cut short by damage is
        // still kept with what was read.
        declarations_.push_back(std::move(declaration));
        if (reader.HasError() || code == kEndOfContextDeclarations) return;
    }
}

void TitleDictionary::ReadScreenContextPairs(DataReader& reader) {
    for (;;) {
        int16_t marker = 0;
        reader.ReadInt16(marker);
        if (reader.HasError() || marker == 0) return;
        int16_t skipped = 0;
        int16_t first = 0;
        int16_t second = 0;
        reader.ReadInt16(skipped).ReadInt16(first).ReadInt16(skipped).ReadInt16(second);
        if (reader.HasError()) return;
        // Stream order is kept, because ScreenContext answers with the first pair that matches a
        // screen.
        screen_contexts_.emplace_back(static_cast<uint16_t>(first), static_cast<uint16_t>(second));
    }
}

void TitleDictionary::ReadTitleRecord(DataReader& reader) {
    String title;
    Version version;
    String unused;
    // The last two strings are read only to move the reader past them.
    reader.ReadString(title).ReadVersion(version).ReadString(unused).ReadString(unused);
    if (reader.HasError()) return;
    if (!program_title_name_.View().empty() && program_title_name_.View() != title.View()) {
        throw EX_TitleDoesNotMatch();
    }
    // Both limits are 3.7.0 at present, so only that version passes: 3.7.1 is above the highest
    // and 3.6.9 below the lowest.
    if (VersionKey(version) < VersionKey(kLowestVersion) || VersionKey(version) > VersionKey(kHighestVersion)) {
        throw EX_VersionDoesNotMatch();
    }
    title_record_seen_ = true;
}

void TitleDictionary::ReadActorTable(DataReader& reader) {
    int16_t n = 0;
    reader.ReadInt16(n);
    if (reader.HasError()) return;
    // The table is made once; actors may already live in it.
    if (!actors_.empty()) return;
    // The cast restores counts above 32767, which arrive as negative numbers.
    const uint32_t declared = static_cast<uint16_t>(n);
    // For n = 10 this makes 2011 entries: ids 1 to 10 are declared, 11 is unused and 12 to 2010
    // are dynamic. For n = 65535 the sum 67536 is cut to 65536, and the first dynamic id, 65537,
    // lies past the table, so CreateActor finds no id to give.
    actors_.resize(std::min(declared + kEntriesAfterDeclaredIds, kLargestTableSize));
    first_dynamic_id_ = declared + 2;
    // Picks up built-in actors that were added before there was a table to hold them.
    PlaceBuiltInActors();
}

void TitleDictionary::ReadNamedNumber(DataReader& reader) {
    String name;
    int16_t skipped = 0;
    String decimal;
    reader.ReadString(name).ReadInt16(skipped).ReadString(decimal);
    if (reader.HasError()) return;
    // Numbers are reduced to 16 bits here: "70000" is stored as 4464.
    named_numbers_.emplace_back(name, ParseUnsigned16(decimal.View()));
}

// ---- Declarations ----

void TitleDictionary::ReadDeclarationList(DataReader& reader) {
    for (;;) {
        int16_t tag = 0;
        reader.ReadInt16(tag);
        if (reader.HasError() || tag == 0) return;
        if (!ReadDeclaration(reader, static_cast<uint16_t>(tag)) || reader.HasError()) return;
    }
}

bool TitleDictionary::ReadDeclaration(DataReader& reader, uint16_t tag) {
    switch (tag) {
        case kLoadContext: {
            int16_t context_id = 0;
            reader.ReadInt16(context_id);
            // The result is dropped on purpose of the flow: a context that is undeclared or
            // already loaded is passed over and the list goes on.
            if (!reader.HasError()) LoadContext(static_cast<uint16_t>(context_id));
            return true;
        }
        case kUnloadContext: {
            int16_t context_id = 0;
            reader.ReadInt16(context_id);
            if (!reader.HasError()) UnloadContext(static_cast<uint16_t>(context_id));
            return true;
        }
        case kCreateActor: return ReadCreateActor(reader);
        case kDestroyActor: {
            int16_t actor_id = 0;
            reader.ReadInt16(actor_id);
            if (!reader.HasError()) DestroyActor(static_cast<uint16_t>(actor_id));
            return true;
        }
        case kActivateActor: {
            int16_t actor_id = 0;
            reader.ReadInt16(actor_id);
            if (reader.HasError()) return true;
            // An id with no actor behind it is skipped; its declaration has been read in full, so
            // the next one is still in step.
            if (Actor* actor = GetActor(static_cast<uint16_t>(actor_id))) actor->Activate();
            return true;
        }
        case kGlobalValue: ReadGlobalValue(reader); return true;
        case kContextName: {
            int16_t context_id = 0;
            String name;
            reader.ReadInt16(context_id).ReadString(name);
            if (reader.HasError()) return true;
            // Only a loaded context can take the name, so this declaration has effect only after
            // the one that loads the context. The name in the header's declaration is separate and
            // stays as it was.
            if (LoadedContext* context = GetLoadedContext(static_cast<uint16_t>(context_id))) context->SetName(name);
            return true;
        }
        default:
            if (OfferToHandlers(reader, tag)) return true;
            ReportUnreadTag("declaration", tag);
            return false;
    }
}

bool TitleDictionary::ReadCreateActor(DataReader& reader) {
    int16_t context_id = 0;
    int16_t class_id = 0;
    int16_t actor_id = 0;
    reader.ReadInt16(context_id).ReadInt16(class_id).ReadInt16(actor_id);
    if (reader.HasError()) return false;
    // Looked up before the old actor is destroyed, so when the lookup throws for an unregistered
    // class, the actor already under this id survives.
    const ActorFactory& factory = actor_map_.Find(static_cast<uint16_t>(class_id));
    const uint16_t id = static_cast<uint16_t>(actor_id);
    // A second actor under one id replaces the first, which goes as a
    // destroy declaration would have it go.
    if (IsTableId(id) && actors_[id].actor != nullptr) DestroyActor(id);

    // The factory receives a null context when the id names none that is loaded.
    std::unique_ptr<Actor> actor = factory(id, GetLoadedContext(static_cast<uint16_t>(context_id)));
    if (actor == nullptr) {
        // Its parameters cannot be read past.
        std::printf("Title data: actor class %u made no actor; the rest of the chunk is ignored\n",
                    static_cast<unsigned>(static_cast<uint16_t>(class_id)));
        std::fflush(stdout);
        return false;
    }
    if (!IsTableId(id)) {
        // Nobody could own it: it reads its parameters, so that the
        // declarations after it stay in step, and goes.
        actor->ReadParameters(reader);
        return true;
    }
    // The entry is filled before the parameters are read, so the actor can be found under its id
    // while it reads, and the table already owns it if reading throws.
    ActorEntry& entry = actors_[id];
    entry.actor = actor.get();
    entry.owned = std::move(actor);
    // Recorded as read, even when that context is not loaded; UnloadContext with the same id still
    // finds the actor.
    entry.context_id = static_cast<uint16_t>(context_id);
    entry.actor->ReadParameters(reader);
    return true;
}

void TitleDictionary::ReadGlobalValue(DataReader& reader) {
    int16_t index = 0;
    int16_t owner = 0;
    reader.ReadInt16(index).ReadInt16(owner);
    if (reader.HasError()) return;
    auto value = std::make_unique<ScriptValue>();
    // The value is read before the slot is judged, so the reader moves past it even when the index
    // is out of range or the slot is taken.
    ReadScriptValue(reader, *value);
    if (reader.HasError()) return;
    const uint16_t slot = static_cast<uint16_t>(index);
    // Also drops every value that arrives before the globals record has sized the table.
    if (slot == 0 || slot >= globals_.size()) return;
    GlobalEntry& entry = globals_[slot];
    if (entry.value != nullptr) return;  // the first value stays
    // UnloadContext clears the slot by this id, after which a later declaration can fill it again.
    entry.owner_context_id = static_cast<uint16_t>(owner);
    entry.value = std::move(value);
}

// ---- Actors ----

Actor* TitleDictionary::GetActor(uint16_t actor_id) { return GetActor(actor_id, 0); }

Actor* TitleDictionary::GetActor(uint16_t actor_id, uint32_t serial) {
    if (!IsTableId(actor_id)) return nullptr;
    Actor* actor = actors_[actor_id].actor;
    if (actor == nullptr) return nullptr;
    // Serial 0 accepts whichever actor holds the id. With any other serial, a caller that
    // remembered an actor gets none once the id has passed to one with a different serial.
    return serial == 0 || serial == actor->Serial() ? actor : nullptr;
}

Actor* TitleDictionary::FindActor(const String& name) {
    for (const ActorEntry& entry : actors_) {
        if (entry.actor != nullptr && entry.actor->Name() == name) return entry.actor;
    }
    return nullptr;
}

// A result of 0 does not prove that the entry is empty: built-in actors are recorded under 0 as
// well.
uint16_t TitleDictionary::ActorContextId(uint16_t actor_id) const {
    if (!IsTableId(actor_id) || actors_[actor_id].actor == nullptr) return 0;
    return actors_[actor_id].context_id;
}

uint16_t TitleDictionary::GetActorFileId(uint16_t actor_id) const {
    if (!IsTableId(actor_id) || actors_[actor_id].actor == nullptr) return 0;
    // Goes by the declaration, not the loaded context, so the answer does not depend on the
    // context being loaded.
    const ContextDeclaration* declaration = GetContextDeclaration(actors_[actor_id].context_id);
    return declaration != nullptr ? declaration->file_id : 0;
}

void TitleDictionary::RegisterActorClass(uint16_t class_id, ActorFactory factory) {
    actor_map_.Register(class_id, std::move(factory));
}

void TitleDictionary::AddBuiltInActor(Actor* actor) {
    if (actor == nullptr) return;
    const uint16_t id = actor->Id();
    if (id != 1 && id != 2) return;
    // Remembered even when the entry is occupied or no table exists yet. A later actor with the
    // same id takes this place, but not an entry that is already filled.
    built_in_actors_[id] = actor;
    if (IsTableId(id) && actors_[id].actor == nullptr) actors_[id].actor = actor;
}

void TitleDictionary::PlaceBuiltInActors() {
    for (uint16_t id = 1; id <= 2; ++id) {
        if (built_in_actors_[id] != nullptr && IsTableId(id) && actors_[id].actor == nullptr) {
            actors_[id].actor = built_in_actors_[id];
            actors_[id].context_id = 0;
        }
    }
}

void TitleDictionary::RemoveActor(Actor* actor) {
    if (actor == nullptr) return;
    // Without this, a table made later would be given a pointer to an actor that its new owner may
    // have deleted.
    for (Actor*& built_in : built_in_actors_) {
        if (built_in == actor) built_in = nullptr;
    }
    const uint16_t id = actor->Id();
    // Compares the pointer as well as the id, so an actor that merely shares its id with the one
    // in the table does not clear that entry.
    if (!IsTableId(id) || actors_[id].actor != actor) return;
    ActorEntry& entry = actors_[id];
    (void)entry.owned.release();  // the caller owns it now
    entry.actor = nullptr;
    entry.context_id = 0;
}

// The actor is deleted when the local pointer leaves scope, after the entry is already empty. For
// a built-in actor that pointer is null, so the entry is cleared and nothing is deleted.
void TitleDictionary::DestroyActor(uint16_t actor_id) {
    if (!IsTableId(actor_id)) return;
    ActorEntry& entry = actors_[actor_id];
    if (entry.actor == nullptr) return;
    // The entry is cleared first: the actor's destructor may look itself up.
    std::unique_ptr<Actor> doomed = std::move(entry.owned);
    entry.actor = nullptr;
    entry.context_id = 0;
}

Actor* TitleDictionary::CreateActor(uint16_t class_id, LoadedContext* context) {
    if (actors_.empty()) return nullptr;
    const ActorFactory& factory = actor_map_.Find(class_id);
    // The search starts over at the first dynamic id each time, so freed ids are given out again,
    // lowest first. The 32-bit counter can reach 65536 and end the loop, where a 16-bit one would
    // wrap to 0.
    for (uint32_t id = first_dynamic_id_; id < actors_.size(); ++id) {
        ActorEntry& entry = actors_[id];
        if (entry.actor != nullptr) continue;
        std::unique_ptr<Actor> actor = factory(static_cast<uint16_t>(id), context);
        if (actor == nullptr) return nullptr;
        // The factory may have made actors of its own meanwhile.
        ActorEntry& slot = actors_[id];
        // The entry was still empty while the factory ran, so a nested CreateActor can have taken
        // this same id. That actor keeps it, and the one made here is deleted on return.
        if (slot.actor != nullptr) return nullptr;
        slot.actor = actor.get();
        slot.owned = std::move(actor);
        // The id is stored, not the pointer, because UnloadContext selects actors by id.
        slot.context_id = context != nullptr ? context->Id() : 0;
        return slot.actor;
    }
    return nullptr;
}

Actor* TitleDictionary::CreateActorBeside(uint16_t existing_actor_id, uint16_t class_id) {
    if (!IsTableId(existing_actor_id) || actors_[existing_actor_id].actor == nullptr) return nullptr;
    // If the existing actor's context is not loaded, the lookup gives null and the new actor is
    // recorded under 0.
    return CreateActor(class_id, GetLoadedContext(actors_[existing_actor_id].context_id));
}

// ---- Contexts ----

LoadedContext* TitleDictionary::GetLoadedContext(uint16_t context_id) {
    // At most one entry can match, since LoadContext refuses an id that is already in the list.
    for (const auto& context : loaded_) {
        if (context->Id() == context_id) return context.get();
    }
    return nullptr;
}

// Compares the names that context name declarations gave to loaded contexts, not those from the
// title header.
LoadedContext* TitleDictionary::GetLoadedContext(const String& name) {
    for (const auto& context : loaded_) {
        if (context->Name() == name) return context.get();
    }
    return nullptr;
}

// The result points into the vector, so it holds only until another context declaration is
// appended.
const ContextDeclaration* TitleDictionary::GetContextDeclaration(uint16_t context_id) const {
    for (const ContextDeclaration& declaration : declarations_) {
        if (declaration.context_id == context_id) return &declaration;
    }
    return nullptr;
}

const ContextDeclaration* TitleDictionary::FindContextDeclaration(const String& name) const {
    for (const ContextDeclaration& declaration : declarations_) {
        if (declaration.name == name) return &declaration;
    }
    return nullptr;
}

ContextDeclaration* TitleDictionary::MutableDeclaration(uint16_t context_id) {
    for (ContextDeclaration& declaration : declarations_) {
        if (declaration.context_id == context_id) return &declaration;
    }
    return nullptr;
}

void TitleDictionary::SetContextHolder(uint16_t context_id, ContextHolder* holder) {
    if (ContextDeclaration* declaration = MutableDeclaration(context_id)) declaration->holder = holder;
}

// Only sets a mark for callers to query; LoadContext does not look at it.
void TitleDictionary::MarkContextNeeded(uint16_t context_id) {
    if (ContextDeclaration* declaration = MutableDeclaration(context_id)) declaration->needed = true;
}

bool TitleDictionary::IsContextNeeded(uint16_t context_id) const {
    const ContextDeclaration* declaration = GetContextDeclaration(context_id);
    return declaration != nullptr && declaration->needed;
}

void TitleDictionary::ClearContextsNeeded() {
    for (ContextDeclaration& declaration : declarations_) declaration.needed = false;
}

uint16_t TitleDictionary::ScreenContext(uint16_t screen_id) const {
    for (const auto& [screen, context] : screen_contexts_) {
        if (screen == screen_id) return context;
    }
    return 0;
}

bool TitleDictionary::LoadContext(uint16_t context_id) {
    // Loading a loaded context again would leave a second one behind that
    // no unload reaches.
    if (GetContextDeclaration(context_id) == nullptr || GetLoadedContext(context_id) != nullptr) return false;
    // Needed contexts are not loaded from here, so whoever calls this has to load them first.
    loaded_.push_back(std::make_unique<LoadedContext>(context_id));
    return true;
}

// The id does not have to be loaded: actors, functions and globals recorded under it are removed
// in either case.
void TitleDictionary::UnloadContext(uint16_t context_id) {
    std::unique_ptr<LoadedContext> context;
    for (auto it = loaded_.begin(); it != loaded_.end(); ++it) {
        if ((*it)->Id() == context_id) {
            // Taken out of the list but kept alive in the local pointer: lookups no longer find
            // the context while its actors are destroyed, yet the object those actors may refer to
            // still exists.
            context = std::move(*it);
            loaded_.erase(it);
            break;
        }
    }
    for (uint32_t id = 1; id < actors_.size(); ++id) {
        const ActorEntry& entry = actors_[id];
        // Built-in actors belong to no context.
        if (entry.owned != nullptr && entry.context_id == context_id) DestroyActor(static_cast<uint16_t>(id));
    }
    if (FunctionTable* functions = FunctionTable::Instance()) functions->RemoveContextFunctions(context_id);
    for (GlobalEntry& global : globals_) {
        if (global.value != nullptr && global.owner_context_id == context_id) {
            global.value.reset();
            global.owner_context_id = 0;
        }
    }
    // Deleted only now that its actors, functions and globals are gone.
    context.reset();
}

void TitleDictionary::UnloadAllContexts() {
    while (!loaded_.empty()) UnloadContext(loaded_.back()->Id());
}

// ---- Globals and numbers ----

const ScriptValue* TitleDictionary::GetGlobal(uint16_t index) const {
    if (index == 0 || index >= globals_.size()) return nullptr;
    return globals_[index].value.get();
}

// Gives write access to a value that already exists; it does not create one for an empty slot. The
// pointer becomes invalid when the owning context is unloaded.
ScriptValue* TitleDictionary::GlobalSlot(uint16_t index) {
    if (index == 0 || index >= globals_.size()) return nullptr;
    return globals_[index].value.get();
}

// The first entry wins when a name is stored twice. A stored 0 cannot be told from a missing name.
uint16_t TitleDictionary::LookUpNumber(const String& name) const {
    for (const auto& [number_name, number] : named_numbers_) {
        if (number_name == name) return number;
    }
    return 0;
}

// ---- Handlers ----

void TitleDictionary::AddDeclarationHandler(DeclarationHandler* handler) {
    // The same handler can be added twice and is then listed twice. Only the pointer is kept, so a
    // handler must be removed, once for each time it was added, before it is destroyed.
    if (handler != nullptr) handlers_.push_back(handler);
}

void TitleDictionary::RemoveDeclarationHandler(const DeclarationHandler* handler) {
    const auto found = std::find(handlers_.begin(), handlers_.end(), handler);
    if (found != handlers_.end()) handlers_.erase(found);
}

}  // namespace vardo
