#pragma once
// The engine's knowledge of the title. It takes every "igod" chunk: the
// title header of the boot stream (the title and version check, the declared
// contexts, the file table and stream directory, the sizes of the actor, the
// function and the global tables, named numbers) and the declaration lists
// of the context streams, which load and unload contexts, create, activate
// and destroy actors and give globals their values. It owns the actors
// through its actor table (the built-in actors excepted), the loaded
// contexts and the globals, and the actor map through which actors are made.
//
// Chunk body: a typed 16-bit record kind, then the record. Kind 1 is the
// title header, kind 13 a declaration list; other kinds are ignored. Both
// are tagged records (typed 16-bit tags) up to the tag 0. Records carry no
// length, so a tag that neither the dictionary nor one of its declaration
// handlers reads ends the chunk: the rest is ignored and a line naming the
// tag goes to the standard output. Damaged data ends the chunk too.
//
// One instance, made by the bring-up once the stream files are registered;
// reached through Instance().

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/runtime/title/actor.h"
#include "engine/runtime/title/actor_map.h"
#include "engine/runtime/streams/chunk_handler.h"
#include "engine/runtime/core/engine_string.h"
#include "engine/runtime/title/loaded_context.h"
#include "engine/runtime/script/script_services.h"
#include "engine/runtime/io/typed_stream.h"

namespace vardo {

class ContextHolder;
class DeclarationHandler;

// A context the title header declares.
struct ContextDeclaration {
    uint16_t context_id = 0;
    uint16_t stream_id = 0;  // of the context's declarations
    uint16_t file_id = 0;    // of its temporary cache file; 0 when none could be reserved
    std::vector<uint16_t> needed_contexts;  // loaded before it, in this order
    bool needed = false;
    String name;  // empty unless declared
    // The title's holder of this context, which the title's context events
    // name; not owned, none until the title makes one.
    ContextHolder* holder = nullptr;
};

class TitleDictionary : public ChunkHandler,
                        public ActorLookup,
                        public GlobalValues,
                        public LoadedContextLookup {
public:
    // Record kinds of a chunk body.
    static constexpr int16_t kTitleHeader = 1;
    static constexpr int16_t kDeclarationList = 13;

    // Records of the title header.
    static constexpr uint16_t kContextDeclarationsRecord = 2;
    static constexpr uint16_t kScreenContextPairsRecord = 7;
    static constexpr uint16_t kFileTableRecord = 10;
    static constexpr uint16_t kStreamDirectoryRecord = 11;
    static constexpr uint16_t kTitleRecord = 400;
    static constexpr uint16_t kActorTableRecord = 401;
    static constexpr uint16_t kFunctionTableRecord = 402;
    static constexpr uint16_t kGlobalsRecord = 403;
    static constexpr uint16_t kNamedNumberRecord = 3002;

    // Item codes of a context declaration.
    static constexpr int16_t kEndOfContextDeclarations = 0;
    static constexpr int16_t kNeededContextItem = 6;
    static constexpr int16_t kContextNameItem = 3000;

    // Declarations.
    static constexpr uint16_t kLoadContext = 14;
    static constexpr uint16_t kUnloadContext = 15;
    static constexpr uint16_t kCreateActor = 17;
    static constexpr uint16_t kDestroyActor = 18;
    static constexpr uint16_t kActivateActor = 19;
    static constexpr uint16_t kGlobalValue = 20;
    static constexpr uint16_t kContextName = 3001;

    // The title versions this player plays.
    static constexpr Version kLowestVersion{3, 7, 0};
    static constexpr Version kHighestVersion{3, 7, 0};

    // The actor table holds the declared ids 1..n, then one unused id, then
    // the ids that CreateActor hands out: n + 2001 entries in all, as far as
    // 16-bit ids reach.
    static constexpr uint32_t kEntriesAfterDeclaredIds = 2001;
    // Only body buffers of at most this many bytes are kept between chunks.
    static constexpr uint32_t kLargestKeptBuffer = 70000;

    // Registers the "igod" chunk handler with the stream registry, when one exists.
    TitleDictionary();
    // Unregisters; deletes the actors it owns, the loaded contexts, the
    // declarations and the globals.
    ~TitleDictionary() override;
    TitleDictionary(const TitleDictionary&) = delete;
    TitleDictionary& operator=(const TitleDictionary&) = delete;

    static TitleDictionary* Instance();

    // The title name the program plays; the title record must carry it.
    // Empty (the default) accepts any title.
    void SetProgramTitleName(const String& name) { program_title_name_ = name; }

    // ---- The chunk handler ----
    // Hands out a body buffer of at least `size` bytes; it grows to exactly
    // the size of a larger chunk. Answers 0: every chunk is taken.
    int BeginChunk(uint8_t*& body, uint32_t size) override;
    // Reads the chunk's record; throws EX_TitleDoesNotMatch,
    // EX_VersionDoesNotMatch, EX_ActorMapBadActorClassId or an actor's
    // EX_Actor_BadDataInStream.
    void ChunkComplete(uint8_t* body, uint32_t size, const ChunkInfo& info) override;
    // Frees a buffer larger than kLargestKeptBuffer.
    void EndChunk(uint8_t* body, uint32_t size) override;
    // Reads one chunk body as ChunkComplete does.
    void ReadChunkBody(DataReader& reader);
    uint32_t BodyBufferCapacity() const { return body_capacity_; }

    // ---- Actors ----
    // The actor of the entry when 0 < id < the table's size and the entry
    // holds one; none otherwise.
    Actor* GetActor(uint16_t actor_id) override;
    // The same, and the serial is 0 or the actor's own.
    virtual Actor* GetActor(uint16_t actor_id, uint32_t serial);
    // The first actor in table order whose name equals the text exactly.
    virtual Actor* FindActor(const String& name);
    // The context id the actor's entry records; 0 when the entry is empty.
    uint16_t ActorContextId(uint16_t actor_id) const;
    // The temporary cache file of the declaration of the actor's context; 0 when none.
    uint16_t GetActorFileId(uint16_t actor_id) const;

    // Makes the actor classes known: ActorMap::Register.
    void RegisterActorClass(uint16_t class_id, ActorFactory factory);
    const ActorMap& Classes() const { return actor_map_; }

    // Keeps a built-in actor (id 1 or 2, any other id is ignored) for its
    // entry, which it takes when the actor table is made, or at once when
    // it exists and the entry is empty. Built-in actors belong to whoever
    // made them: the dictionary never deletes them.
    void AddBuiltInActor(Actor* actor);
    // Clears the actor's entry (and its built-in place) without deleting
    // it; the caller owns it from then on.
    void RemoveActor(Actor* actor);
    // A new actor of the class, with the first free id from n + 2 upward,
    // recorded under the context's id (0 for none). None before the actor
    // table exists or when every dynamic id is taken. Throws
    // EX_ActorMapBadActorClassId for a class that is not registered.
    Actor* CreateActor(uint16_t class_id, LoadedContext* context);
    // The same, in the loaded context that owns the existing actor; none
    // when there is no such actor.
    Actor* CreateActorBeside(uint16_t existing_actor_id, uint16_t class_id);

    uint32_t ActorTableSize() const { return static_cast<uint32_t>(actors_.size()); }
    // The first id CreateActor may give: n + 2.
    uint32_t FirstDynamicActorId() const { return first_dynamic_id_; }

    // ---- Contexts ----
    LoadedContext* GetLoadedContext(uint16_t context_id) override;
    virtual LoadedContext* GetLoadedContext(const String& name);
    const std::vector<std::unique_ptr<LoadedContext>>& LoadedContexts() const { return loaded_; }
    const ContextDeclaration* GetContextDeclaration(uint16_t context_id) const;
    const ContextDeclaration* FindContextDeclaration(const String& name) const;
    const std::vector<ContextDeclaration>& ContextDeclarations() const { return declarations_; }
    // The title's holder of the declared context; nothing for an undeclared one.
    void SetContextHolder(uint16_t context_id, ContextHolder* holder);
    void MarkContextNeeded(uint16_t context_id);
    bool IsContextNeeded(uint16_t context_id) const;
    void ClearContextsNeeded();
    // The context of the first screen-to-context pair of the screen; 0 when none.
    uint16_t ScreenContext(uint16_t screen_id) const;
    const std::vector<std::pair<uint16_t, uint16_t>>& ScreenContextPairs() const { return screen_contexts_; }

    // Loads a declared context that is not loaded yet; false otherwise.
    bool LoadContext(uint16_t context_id);
    // Takes the loaded context out of the list; destroys every actor the
    // table records under its id; removes its script functions from the
    // function table and its globals; then deletes the loaded context.
    void UnloadContext(uint16_t context_id);
    // Unloads the loaded contexts from the last loaded to the first.
    void UnloadAllContexts();

    // ---- Globals and named numbers ----
    // The value of a global, or none for 0, an index not below the count or
    // an empty slot.
    const ScriptValue* GetGlobal(uint16_t index) const;
    ScriptValue* GlobalSlot(uint16_t index) override;
    uint32_t GlobalCount() const { return static_cast<uint32_t>(globals_.size()); }
    // The number the title header stores under the name; 0 when none.
    uint16_t LookUpNumber(const String& name) const;

    // ---- Declaration handlers (not owned) ----
    void AddDeclarationHandler(DeclarationHandler* handler);
    // Removes the handler's first registration.
    void RemoveDeclarationHandler(const DeclarationHandler* handler);

    bool TitleRecordSeen() const { return title_record_seen_; }

private:
    struct ActorEntry {
        Actor* actor = nullptr;
        std::unique_ptr<Actor> owned;  // null for a built-in actor
        uint16_t context_id = 0;
    };
    struct GlobalEntry {
        uint16_t owner_context_id = 0;
        std::unique_ptr<ScriptValue> value;
    };

    ContextDeclaration* MutableDeclaration(uint16_t context_id);
    bool IsTableId(uint32_t actor_id) const { return actor_id > 0 && actor_id < actors_.size(); }
    void PlaceBuiltInActors();
    // Clears the entry and deletes its actor, when the dictionary owns it.
    void DestroyActor(uint16_t actor_id);

    void ReadTitleHeader(DataReader& reader);
    void ReadDeclarationList(DataReader& reader);
    // One record or declaration: false when the rest of the chunk cannot be
    // read (a tag nobody takes; an actor that could not be made).
    bool ReadHeaderRecord(DataReader& reader, uint16_t tag);
    bool ReadDeclaration(DataReader& reader, uint16_t tag);
    // True when a declaration handler took the tag.
    bool OfferToHandlers(DataReader& reader, uint16_t tag);
    static void ReportUnreadTag(const char* where, uint16_t tag);

    void ReadContextDeclarations(DataReader& reader);
    void ReadScreenContextPairs(DataReader& reader);
    void ReadTitleRecord(DataReader& reader);
    void ReadActorTable(DataReader& reader);
    void ReadNamedNumber(DataReader& reader);
    bool ReadCreateActor(DataReader& reader);
    void ReadGlobalValue(DataReader& reader);

    std::unique_ptr<uint8_t[]> body_;
    uint32_t body_capacity_ = 0;

    std::vector<ContextDeclaration> declarations_;
    std::vector<std::pair<uint16_t, uint16_t>> screen_contexts_;
    std::vector<std::unique_ptr<LoadedContext>> loaded_;
    std::vector<ActorEntry> actors_;
    uint32_t first_dynamic_id_ = 0;
    Actor* built_in_actors_[3] = {};
    std::vector<GlobalEntry> globals_;
    std::vector<std::pair<String, uint16_t>> named_numbers_;
    std::vector<DeclarationHandler*> handlers_;
    ActorMap actor_map_;
    String program_title_name_;
    bool title_record_seen_ = false;
};

// Reads a decimal text as an unsigned 16-bit number, as the C format "%hu"
// does (leading blanks and a sign allowed; the value is taken modulo 65536,
// and one too large for an unsigned long gives 65535); 0 when no digit
// starts the text.
uint16_t ParseUnsigned16(std::string_view text);

}  // namespace vardo
