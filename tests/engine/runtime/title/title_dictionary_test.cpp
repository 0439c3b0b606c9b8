/*
 * Checks how title headers and declaration lists become the state of a running title: contexts,
 * actors, globals, script functions, screens and named numbers. Each test writes a body with the
 * record writers, closes it and delivers it through the same begin, complete and end calls a chunk
 * goes through. It then looks at the dictionary, the function table or the log in which recording
 * actors note their lives. A header has to come before the lists that depend on it, since it sets
 * the table sizes and declares the contexts. The last parts feed a whole boot stream through the
 * registry and check the actor class map alone.
 */
#include "engine/runtime/title/title_dictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/runtime/title/actor_map.h"
#include "engine/runtime/events/clock.h"
#include "engine/runtime/title/declaration_handler.h"
#include "engine/runtime/title/device_channels.h"
#include "engine/runtime/title/engine_script_services.h"
#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/core/exceptions.h"
#include "engine/runtime/title/function_table.h"
#include "engine/runtime/io/path_prefixes.h"
#include "engine/runtime/streams/stream_feed.h"
#include "engine/runtime/streams/stream_registry.h"
#include "platform/clock.h"
#include "tests/support/bytecode_builder.h"
#include "tests/support/fake_stream_copy_service.h"
#include "tests/support/field_writer.h"
#include "tests/support/recording_actor.h"
#include "tests/support/script_fakes.h"
#include "tests/support/stream_file_builder.h"
#include "tests/support/temp_root.h"
#include "tests/support/title_records.h"

namespace vardo {
namespace {

using test_support::FakeStreamCopyService;
using test_support::RecordingActor;
using test_support::RunFunction;
namespace bc = bytecode;

constexpr ByteOrder kII = ByteOrder::LittleEndian;
constexpr ByteOrder kMM = ByteOrder::BigEndian;
// The number under which the tests register the recording actor. Class 99, by contrast, is left
// unregistered.
constexpr uint16_t kClass = 13;
constexpr const char* kTitle = "Vardo Speedline";

// Hands a body to the dictionary as the chunk parser does.
void Deliver(TitleDictionary& dictionary, const FieldWriter& body) {
    // The dictionary provides the buffer, so its capacity is checked before the copy. A failed
    // ASSERT leaves only this helper, not the test that called it.
    const std::vector<uint8_t> bytes = body.Bytes();
    const uint32_t size = static_cast<uint32_t>(bytes.size());
    uint8_t* buffer = nullptr;
    ASSERT_EQ(dictionary.BeginChunk(buffer, size), 0);
    ASSERT_GE(dictionary.BodyBufferCapacity(), size);
    std::copy(bytes.begin(), bytes.end(), buffer);
    dictionary.ChunkComplete(buffer, size, ChunkInfo{OrderCode(body.Order()), 0, size + 8});
    dictionary.EndChunk(buffer, size);
}

// The header is left open so that the caller can add records. It must be closed with EndRecords
// before it is delivered.
FieldWriter HeaderWithTitle(ByteOrder order, std::string_view title = kTitle, int16_t major = 3, int16_t minor = 7,
                            int16_t patch = 0) {
    FieldWriter header(order);
    BeginTitleHeader(header);
    WriteTitleRecord(header, title, major, minor, patch);
    return header;
}

// A parameter list with a value (parameter 31) and optionally a name.
void WriteParameters(FieldWriter& out, int16_t value, std::string_view name = "") {
    // The end marker is needed even when there is no name. Without it the next declaration would
    // be read as a further parameter.
    out.Int16(RecordingActor::kValueParameter).Int16(value);
    if (!name.empty()) WriteNameParameter(out, name);
    WriteEndOfParameters(out);
}

std::vector<std::string> Tail(const std::vector<std::string>& log, size_t from) {
    // A start beyond the end is held to the log's size, which gives an empty result and not an
    // invalid range.
    return std::vector<std::string>(log.begin() + static_cast<std::ptrdiff_t>(std::min(from, log.size())), log.end());
}

// ---- The title and version check ----

TEST(TitleCheckTest, OnlyVersionThreeSevenZeroIsPlayed) {
    struct Case {
        int16_t major, minor, patch;
        bool accepted;
    };
    // Each refused version differs from 3.7.0 in a different way: a higher patch, a lower or
    // higher minor, or another major. A newer version is refused just like an older one.
    const Case cases[] = {{3, 7, 0, true},  {3, 7, 1, false}, {3, 6, 9, false}, {3, 8, 0, false},
                          {2, 9, 9, false}, {4, 0, 0, false}, {3, 7, -1, false}};  // -1 reads as 65535
    for (const ByteOrder order : {kII, kMM}) {
        for (const Case& c : cases) {
            // A fresh dictionary for each case keeps an accepted title record from carrying over
            // to the next.
            TitleDictionary dictionary;
            FieldWriter header = HeaderWithTitle(order, kTitle, c.major, c.minor, c.patch);
            EndRecords(header);
            const std::string version =
                std::to_string(c.major) + "." + std::to_string(c.minor) + "." + std::to_string(c.patch);
            if (c.accepted) {
                EXPECT_NO_THROW(Deliver(dictionary, header)) << version;
                EXPECT_TRUE(dictionary.TitleRecordSeen());
            } else {
                EXPECT_THROW(Deliver(dictionary, header), EX_VersionDoesNotMatch) << version;
            }
        }
    }
}

TEST(TitleCheckTest, HeaderWithoutTitleRecordIsRefusedAsAWrongVersion) {
    TitleDictionary dictionary;
    FieldWriter header(kII);
    BeginTitleHeader(header);
    // A valid record of another kind shows that the header was read and that only the title record
    // is lacking.
    WriteActorTableSize(header, 10);
    EndRecords(header);
    EXPECT_THROW(Deliver(dictionary, header), EX_VersionDoesNotMatch);
    // A declaration list is no header: nothing to check.
    FieldWriter list(kII);
    BeginDeclarationList(list);
    EndRecords(list);
    EXPECT_NO_THROW(Deliver(dictionary, list));
}

TEST(TitleCheckTest, TitleNameMustMatchTheProgramsUnlessItHasNone) {
    struct Case {
        const char* program;
        const char* record;
        bool accepted;
    };
    // An empty program name switches the comparison off. Otherwise a difference in case or one
    // trailing blank is enough to refuse the title.
    const Case cases[] = {{"", "Any Title At All", true},
                          {"", "", true},
                          {kTitle, kTitle, true},
                          {kTitle, "Other Racer", false},
                          {kTitle, "vardo speedline", false},  // bytes compare exactly
                          {kTitle, "Vardo Speedline ", false}};
    for (const Case& c : cases) {
        TitleDictionary dictionary;
        dictionary.SetProgramTitleName(c.program);
        FieldWriter header = HeaderWithTitle(kMM, c.record);
        EndRecords(header);
        if (c.accepted) {
            EXPECT_NO_THROW(Deliver(dictionary, header)) << c.program << " / " << c.record;
        } else {
            EXPECT_THROW(Deliver(dictionary, header), EX_TitleDoesNotMatch) << c.program << " / " << c.record;
        }
    }
}

// ---- A booted dictionary with the function table and the script services bound ----

class TitleDictionaryTest : public ::testing::Test {
protected:
    // The class is registered and the services are bound before a header arrives, so Boot can size
    // the function table and the lists can create actors at once.
    TitleDictionaryTest() {
        dictionary.RegisterActorClass(kClass, RecordingActor::Factory(log, kClass));
        BindEngineScriptServices(functions, dictionary);
    }

    // Title record, contexts 5, 6, 7 (7 needs 5), actor table n, 40 function
    // ids, 10 globals, screen 60 in context 5.
    void Boot(int16_t n = 100, ByteOrder order = kII) {
        FieldWriter header = HeaderWithTitle(order);
        const std::vector<ContextDeclarationEntry> contexts = {
            {5, 105, "scr_8xn1", {}}, {6, 106, "", {}}, {7, 107, "shared", {5}}};
        WriteContextDeclarations(header, contexts);
        WriteActorTableSize(header, n);
        WriteFunctionTableSize(header, 40);
        // Slots are numbered from 1, so a count of 10 makes 11 slots with slot 0 unused.
        WriteGlobalCount(header, 10);
        // Screen 60 appears twice on purpose: the test of the screen pairs expects context 5, from
        // the first pair, and not 7.
        const std::vector<std::pair<int16_t, int16_t>> screens = {{60, 5}, {61, 6}, {60, 7}};
        WriteScreenContextPairs(header, screens);
        EndRecords(header);
        Deliver(dictionary, header);
    }

    FieldWriter List(ByteOrder order = kII) {
        FieldWriter list(order);
        BeginDeclarationList(list);
        return list;
    }

    // Gives null both for an empty entry and for an actor of another type.
    RecordingActor* Recorded(uint16_t id) { return dynamic_cast<RecordingActor*>(dictionary.GetActor(id)); }

    // Declared first, so it is destroyed after the dictionary and the function table that were
    // bound to the services.
    ScopedScriptServices restore{ScriptServices{}};
    std::vector<std::string> log;  // outlives the actors
    FakeStreamCopyService cache;
    TitleDictionary dictionary;
    FunctionTable functions;
};

TEST_F(TitleDictionaryTest, DeclarationsCreateActivateAndDestroyActors) {
    Boot();
    FieldWriter list = List();
    // The context has to be loaded before the actors are created, because an actor gets its
    // context at that moment. Actor 42 below names a context that is not loaded and is logged with
    // none.
    WriteLoadContext(list, 5);
    WriteCreateActor(list, 5, kClass, 40);
    WriteParameters(list, 7, "start_button");
    WriteActivateActor(list, 40);
    WriteCreateActor(list, 5, kClass, 41);
    WriteParameters(list, 8);
    WriteDestroyActor(list, 41);
    WriteCreateActor(list, 9, kClass, 42);  // a context that is not loaded
    WriteEndOfParameters(list);
    EndRecords(list);
    Deliver(dictionary, list);

    EXPECT_EQ(log, (std::vector<std::string>{"new 40 in 5", "loaded 40", "active 40", "new 41 in 5", "loaded 41",
                                             "gone 41", "new 42 in none", "loaded 42"}));
    RecordingActor* start = Recorded(40);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->Name(), String("start_button"));
    EXPECT_EQ(start->values, std::vector<int16_t>{7});
    EXPECT_TRUE(start->IsActive());
    EXPECT_EQ(start->Context(), dictionary.GetLoadedContext(5));
    EXPECT_EQ(dictionary.FindActor("start_button"), start);
    // Actor names compare with case.
    EXPECT_EQ(dictionary.FindActor("START_BUTTON"), nullptr);
    EXPECT_EQ(dictionary.GetActor(41), nullptr);
    // The declared context number is kept even though the actor itself has no context, so 9 can
    // still be looked up.
    EXPECT_EQ(dictionary.ActorContextId(42), 9);
}

TEST_F(TitleDictionaryTest, AnActorForAnOccupiedIdReplacesTheOldOneAndOneOutsideTheTableStaysInStep) {
    Boot(100);
    FieldWriter list = List(kMM);
    WriteLoadContext(list, 5);
    WriteCreateActor(list, 5, kClass, 40);
    WriteParameters(list, 1);
    // The second actor 40 takes the place of the first. The log below shows the old one gone
    // before the new one is made.
    WriteCreateActor(list, 5, kClass, 40);
    WriteParameters(list, 2);
    WriteCreateActor(list, 5, kClass, 2101);  // the table has ids 0 to 2100
    WriteParameters(list, 3, "outside");
    // Id 0 is no usable entry either. As with 2101, the actor is made, takes in its parameters and
    // is destroyed. That keeps the reader at the right place, which actor 43 proves by arriving
    // with its value 5.
    WriteCreateActor(list, 5, kClass, 0);
    WriteParameters(list, 4);
    WriteCreateActor(list, 5, kClass, 43);
    WriteParameters(list, 5);
    EndRecords(list);
    Deliver(dictionary, list);

    EXPECT_EQ(log, (std::vector<std::string>{"new 40 in 5", "loaded 40", "gone 40", "new 40 in 5", "loaded 40",
                                             "new 2101 in 5", "loaded 2101", "gone 2101", "new 0 in 5", "loaded 0",
                                             "gone 0", "new 43 in 5", "loaded 43"}));
    EXPECT_EQ(Recorded(40)->values, std::vector<int16_t>{2});
    EXPECT_EQ(Recorded(43)->values, std::vector<int16_t>{5});
    EXPECT_EQ(dictionary.FindActor("outside"), nullptr);
}

TEST_F(TitleDictionaryTest, UnregisteredActorClassIsRefused) {
    Boot();
    FieldWriter list = List();
    WriteCreateActor(list, 5, 99, 40);
    WriteEndOfParameters(list);
    EndRecords(list);
    EXPECT_THROW(Deliver(dictionary, list), EX_ActorMapBadActorClassId);
    // The direct call refuses an unknown class in the same way as a declaration does.
    EXPECT_THROW(dictionary.CreateActor(99, nullptr), EX_ActorMapBadActorClassId);
}

TEST_F(TitleDictionaryTest, DynamicIdsRunFromTwoAfterTheDeclaredOnesToTheEndOfTheTable) {
    EXPECT_EQ(dictionary.CreateActor(kClass, nullptr), nullptr) << "no table yet";
    Boot(100);
    // The table has 100 declared ids, entry 0 and 2000 more, 2101 in all. Dynamic ids start at 100
    // + 2 = 102.
    EXPECT_EQ(dictionary.ActorTableSize(), 2101u);
    EXPECT_EQ(dictionary.FirstDynamicActorId(), 102u);
    std::vector<uint16_t> ids;
    while (Actor* actor = dictionary.CreateActor(kClass, nullptr)) ids.push_back(actor->Id());
    // From 102 to 2100 there are 1999 ids. The loop above ends when the table is full and creation
    // gives null.
    ASSERT_EQ(ids.size(), 1999u);
    EXPECT_EQ(ids.front(), 102);
    EXPECT_EQ(ids.back(), 2100);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    // Searches for two neighbours that do not differ by exactly one. Reaching the end means the
    // ids have no gap.
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end(), [](uint16_t a, uint16_t b) { return b != a + 1; }),
              ids.end());
    EXPECT_EQ(dictionary.GetActor(101), nullptr) << "id n + 1 is never given";

    // A freed id is given again; a second actor goes beside the first's context.
    FieldWriter list = List();
    WriteLoadContext(list, 6);
    // The loop filled the dynamic range, so freeing 500 leaves it as the only id that the creation
    // below can give.
    WriteDestroyActor(list, 500);
    WriteCreateActor(list, 6, kClass, 40);
    WriteEndOfParameters(list);
    EndRecords(list);
    Deliver(dictionary, list);
    // The new actor takes its context from actor 40, which is why 40 was created in context 6.
    // Without an actor at the given id there is nothing to copy from, and the result is null.
    Actor* beside = dictionary.CreateActorBeside(40, kClass);
    ASSERT_NE(beside, nullptr);
    EXPECT_EQ(beside->Id(), 500);
    EXPECT_EQ(beside->Context(), dictionary.GetLoadedContext(6));
    EXPECT_EQ(dictionary.ActorContextId(500), 6);
    EXPECT_EQ(dictionary.CreateActorBeside(41, kClass), nullptr) << "no actor 41";
}

TEST_F(TitleDictionaryTest, LargestActorTableStopsAtTheLastSixteenBitId) {
    // Read as unsigned, -3 is 65533, so dynamic ids start at 65535. The usual 2000 extra entries
    // would pass the last 16-bit id, so the table stops at 65536.
    Boot(-3);  // 65533 declared ids
    EXPECT_EQ(dictionary.ActorTableSize(), 65536u);
    ASSERT_NE(dictionary.CreateActor(kClass, nullptr), nullptr);
    EXPECT_EQ(dictionary.CreateActor(kClass, nullptr), nullptr) << "65535 was the only dynamic id";
}

TEST_F(TitleDictionaryTest, GetActorWithASerialFindsOnlyThatActor) {
    Boot();
    FieldWriter list = List();
    WriteCreateActor(list, 5, kClass, 40);
    WriteEndOfParameters(list);
    EndRecords(list);
    Deliver(dictionary, list);
    Actor* first = dictionary.GetActor(40);
    ASSERT_NE(first, nullptr);
    const uint32_t serial = first->Serial();
    EXPECT_EQ(dictionary.GetActor(40, serial), first);
    // Serial 0 means that any actor with this id will do.
    EXPECT_EQ(dictionary.GetActor(40, 0), first);
    EXPECT_EQ(dictionary.GetActor(40, serial + 1), nullptr);

    // Delivering the same body again creates actor 40 anew. The id stays the same and only the
    // serial tells the two apart, so a stale reference is noticed.
    Deliver(dictionary, list);  // a new actor 40 in its place
    Actor* second = dictionary.GetActor(40);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->Serial(), serial);
    EXPECT_EQ(dictionary.GetActor(40, serial), nullptr) << "the old serial names a destroyed actor";
    EXPECT_EQ(dictionary.GetActor(40, second->Serial()), second);
    EXPECT_EQ(dictionary.GetActor(0), nullptr);
    // An id beyond the 2101 entries gives null, just like an empty one.
    EXPECT_EQ(dictionary.GetActor(60000), nullptr);
}

TEST_F(TitleDictionaryTest, FirstGlobalValueWinsAndScriptsReachTheGlobals) {
    Boot();
    EXPECT_EQ(dictionary.GlobalCount(), 11u);
    FieldWriter list = List(kMM);
    // Valid slots run from 1 to 10. The values for 0 and 11 are dropped but still have to be read
    // in full, or the records after them would be misread.
    WriteGlobalValue(list, 3, 5, bc::ValueForm::Float(1.5));
    WriteGlobalValue(list, 3, 6, bc::ValueForm::Float(2.5));  // slot 3 is taken
    WriteGlobalValue(list, 0, 5, bc::ValueForm::Float(9));
    WriteGlobalValue(list, 11, 5, bc::ValueForm::Float(9));
    WriteGlobalValue(list, 10, 5, bc::ValueForm::Str("last"));
    WriteCreateActor(list, 5, kClass, 40);  // still read after them
    WriteEndOfParameters(list);
    EndRecords(list);
    Deliver(dictionary, list);

    ASSERT_NE(dictionary.GetGlobal(3), nullptr);
    EXPECT_EQ(*dictionary.GetGlobal(3), ScriptValue::OfFloat(1.5));
    // Slot 10 is the last valid one, so the count given in the header is itself a usable number.
    EXPECT_EQ(*dictionary.GetGlobal(10), ScriptValue::OfString("last"));
    EXPECT_EQ(dictionary.GetGlobal(0), nullptr);
    EXPECT_EQ(dictionary.GetGlobal(11), nullptr);
    EXPECT_EQ(dictionary.GetGlobal(4), nullptr) << "never given a value";
    EXPECT_NE(dictionary.GetActor(40), nullptr);

    using namespace bc;
    EXPECT_EQ(RunFunction(Block{ReturnValue(Global(3))}), ScriptValue::OfFloat(1.5));
    // The script changes slot 3, which holds a value. Its assignment to slot 4 has no effect,
    // because only a declaration fills an empty slot.
    RunFunction(Block{Assign(Global(3), Float(4)), Assign(Global(4), Float(5))});
    EXPECT_EQ(*dictionary.GetGlobal(3), ScriptValue::OfFloat(4));
    EXPECT_EQ(dictionary.GetGlobal(4), nullptr) << "an empty slot is no variable";
}

TEST_F(TitleDictionaryTest, UnloadingAContextRemovesItsActorsFunctionsAndGlobalsOnly) {
    Boot();
    using namespace bc;
    // Contexts 5 and 6 each get an actor, a function and a global, so the unload can be seen to
    // take one set and leave the other.
    FieldWriter list = List();
    WriteLoadContext(list, 5);
    WriteLoadContext(list, 6);
    WriteContextName(list, 6, "second");
    WriteCreateActor(list, 5, kClass, 40);
    WriteEndOfParameters(list);
    WriteCreateActor(list, 6, kClass, 41);
    WriteEndOfParameters(list);
    WriteFunctionDeclaration(list, 5, 36, Block{ReturnValue(Float(5))});
    WriteFunctionDeclaration(list, 6, 37, Block{ReturnValue(Float(6))});
    WriteGlobalValue(list, 1, 5, ValueForm::Float(1));
    WriteGlobalValue(list, 2, 6, ValueForm::Float(2));
    WriteUnloadContext(list, 5);
    EndRecords(list);
    Deliver(dictionary, list);

    // Creating the two actors logged four lines, new and loaded for each. What follows comes from
    // the unload alone.
    EXPECT_EQ(Tail(log, 4), (std::vector<std::string>{"gone 40"}));
    EXPECT_EQ(dictionary.GetActor(40), nullptr);
    EXPECT_NE(dictionary.GetActor(41), nullptr);
    EXPECT_EQ(functions.FindFunction(36), nullptr);
    EXPECT_NE(functions.FindFunction(37), nullptr);
    EXPECT_NE(functions.FindFunction(15), nullptr) << "built-ins stay";
    EXPECT_EQ(dictionary.GetGlobal(1), nullptr);
    EXPECT_EQ(*dictionary.GetGlobal(2), ScriptValue::OfFloat(2));
    EXPECT_EQ(dictionary.GetLoadedContext(5), nullptr);
    // The header gave context 6 no name, so this lookup succeeds through the name record in the
    // list.
    EXPECT_EQ(dictionary.GetLoadedContext("second"), dictionary.GetLoadedContext(6));
    EXPECT_EQ(RunFunction(Block{ReturnValue(CallFunction(36, {}))}).GetType(), ScriptValueType::kNone);
    EXPECT_EQ(RunFunction(Block{ReturnValue(CallFunction(37, {}))}), ScriptValue::OfFloat(6));

    // The freed slot and id take new declarations.
    FieldWriter again = List();
    // The rule that the first value wins holds only while a slot is occupied. Slot 1 was emptied
    // with context 5 and can now belong to context 6.
    WriteGlobalValue(again, 1, 6, ValueForm::Float(10));
    WriteFunctionDeclaration(again, 6, 36, Block{ReturnValue(Float(60))});
    EndRecords(again);
    Deliver(dictionary, again);
    EXPECT_EQ(*dictionary.GetGlobal(1), ScriptValue::OfFloat(10));
    EXPECT_EQ(RunFunction(Block{ReturnValue(CallFunction(36, {}))}), ScriptValue::OfFloat(60));

    dictionary.UnloadAllContexts();
    EXPECT_TRUE(dictionary.LoadedContexts().empty());
    EXPECT_EQ(dictionary.GetActor(41), nullptr);
}

TEST_F(TitleDictionaryTest, LoadContextTakesOnlyDeclaredContextsOnce) {
    Boot();
    FieldWriter list = List();
    WriteLoadContext(list, 5);
    // Loading a context twice is ignored, as is loading an undeclared one. Neither stops the
    // reading, since 7 is still loaded afterwards.
    WriteLoadContext(list, 5);
    WriteLoadContext(list, 8);  // not declared
    WriteLoadContext(list, 7);
    EndRecords(list);
    Deliver(dictionary, list);
    ASSERT_EQ(dictionary.LoadedContexts().size(), 2u);
    // Loaded contexts are kept in the order in which they were loaded.
    EXPECT_EQ(dictionary.LoadedContexts()[0]->Id(), 5);
    EXPECT_EQ(dictionary.LoadedContexts()[1]->Id(), 7);
}

TEST_F(TitleDictionaryTest, ContextDeclarationsWithNamesAndNeededLists) {
    for (const ByteOrder order : {kII, kMM}) {
        // A dictionary of its own for each byte order, so declarations from the first round do not
        // add to the second.
        TitleDictionary local;
        FieldWriter header = HeaderWithTitle(order);
        const std::vector<ContextDeclarationEntry> none;
        // An empty set of declarations must leave the reader at the next record, so the real set
        // follows it directly.
        WriteContextDeclarations(header, none);  // the count marker 0
        // The entries mix named and unnamed contexts with needed lists of zero to three numbers,
        // so a wrong length would throw off the entries behind it.
        const std::vector<ContextDeclarationEntry> contexts = {
            {5, 105, "scr_8xn1", {7, 8}}, {7, 107, "", {}}, {8, 108, "shared", {7}}, {9, 109, "", {5, 7, 8}}};
        WriteContextDeclarations(header, contexts);
        WriteNamedNumber(header, "LAPS", "3");  // read after them
        EndRecords(header);
        Deliver(local, header);

        const auto& declared = local.ContextDeclarations();
        ASSERT_EQ(declared.size(), 4u);
        for (size_t i = 0; i < declared.size(); ++i) {
            EXPECT_EQ(declared[i].context_id, contexts[i].context_id);
            EXPECT_EQ(declared[i].stream_id, contexts[i].stream_id);
            EXPECT_EQ(declared[i].name.View(), contexts[i].name);
            EXPECT_EQ(std::vector<int16_t>(declared[i].needed_contexts.begin(), declared[i].needed_contexts.end()),
                      contexts[i].needed);
            EXPECT_FALSE(declared[i].needed);
        }
        // Every declaration has a temporary file of its own.
        EXPECT_NE(declared[0].file_id, 0);
        EXPECT_NE(declared[0].file_id, declared[1].file_id);
        EXPECT_NE(declared[2].file_id, declared[3].file_id);
        // The lookups return the stored declaration itself, so addresses are compared and not
        // contents.
        EXPECT_EQ(local.FindContextDeclaration("shared"), &declared[2]);
        EXPECT_EQ(local.GetContextDeclaration(9), &declared[3]);
        EXPECT_EQ(local.LookUpNumber("LAPS"), 3);

        local.MarkContextNeeded(7);
        local.MarkContextNeeded(8);
        EXPECT_TRUE(local.IsContextNeeded(7));
        EXPECT_FALSE(local.IsContextNeeded(5));
        // One call clears the marks of both contexts.
        local.ClearContextsNeeded();
        EXPECT_FALSE(local.IsContextNeeded(7));
        EXPECT_FALSE(local.IsContextNeeded(8));
    }
}

TEST_F(TitleDictionaryTest, ScreenPairsTheActorFileAndNamedNumbers) {
    Boot();
    EXPECT_EQ(dictionary.ScreenContext(60), 5) << "the first pair of a screen";
    EXPECT_EQ(dictionary.ScreenContext(61), 6);
    // 0 stands for a screen that no pair mentions.
    EXPECT_EQ(dictionary.ScreenContext(62), 0);

    FieldWriter list = List();
    WriteLoadContext(list, 7);
    WriteCreateActor(list, 7, kClass, 40);
    WriteEndOfParameters(list);
    WriteCreateActor(list, 12, kClass, 41);  // a context without a declaration
    WriteEndOfParameters(list);
    EndRecords(list);
    Deliver(dictionary, list);
    // An actor's file is found by way of its context: actor 40 is in context 7, and the
    // declaration of 7 has the file id. If the context has no declaration, or the actor does not
    // exist, the answer is 0.
    EXPECT_EQ(dictionary.GetActorFileId(40), dictionary.GetContextDeclaration(7)->file_id);
    EXPECT_EQ(dictionary.GetActorFileId(41), 0);
    EXPECT_EQ(dictionary.GetActorFileId(42), 0);

    // A booted dictionary takes a further header, which needs a title record of its own to pass
    // the check.
    FieldWriter header = HeaderWithTitle(kII);
    const std::pair<const char*, const char*> numbers[] = {
        {"LAPS", "12"}, {"BIG", "70000"}, {"NEG", "-1"}, {"JUNK", "x1"}, {"LAPS", "99"}, {"PAD", "  42 laps"}};
    for (const auto& [name, text] : numbers) WriteNamedNumber(header, name, text);
    EndRecords(header);
    Deliver(dictionary, header);
    EXPECT_EQ(dictionary.LookUpNumber("LAPS"), 12) << "the first one stays";
    // Numbers are kept in 16 bits, so 70000 becomes 4464 and -1 becomes 65535.
    EXPECT_EQ(dictionary.LookUpNumber("BIG"), 70000 - 65536);
    EXPECT_EQ(dictionary.LookUpNumber("NEG"), 65535);
    EXPECT_EQ(dictionary.LookUpNumber("JUNK"), 0);
    EXPECT_EQ(dictionary.LookUpNumber("PAD"), 42);
    // An unknown name gives 0, the same as a text without digits, so a caller cannot tell the two
    // apart.
    EXPECT_EQ(dictionary.LookUpNumber("NONE"), 0);
}

TEST(ParseUnsigned16Test, ReadsAsTheUnsignedShortFormatDoes) {
    // Overflow has two stages. 65536 loses its high bits and gives 0, while the long run of nines
    // is first held at the largest wide integer, whose low 16 bits are 65535. Leading white space
    // and a sign are accepted, and reading stops at the first character that is no digit.
    const std::pair<const char*, uint16_t> cases[] = {
        {"0", 0},     {"65535", 65535}, {"65536", 0},  {"+7", 7},    {"-2", 65534}, {"\t 9", 9},
        {"12abc", 12}, {"", 0},         {"-", 0},      {" x", 0},    {"99999999999999999999999", 65535}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseUnsigned16(text), expected) << '"' << text << '"';
}

TEST_F(TitleDictionaryTest, BuiltInActorsTakeTheirEntriesButStayTheirMakers) {
    // These actors live on the stack of the test, so the dictionary must never delete them.
    RecordingActor document(1, nullptr, log);
    RecordingActor other(3, nullptr, log);
    // Added before there is a table, the actor is remembered and gets its entry when Boot makes
    // one.
    dictionary.AddBuiltInActor(&document);
    dictionary.AddBuiltInActor(&other);  // only 1 and 2 are built-in ids
    EXPECT_EQ(dictionary.GetActor(1), nullptr) << "no table yet";
    Boot();
    EXPECT_EQ(dictionary.GetActor(1), &document);
    EXPECT_EQ(dictionary.GetActor(3), nullptr);

    FieldWriter list = List();
    // Destroying a built-in actor only empties its entry. The missing line "gone 1" shows that the
    // object lives on.
    WriteDestroyActor(list, 1);
    WriteUnloadContext(list, 0);
    EndRecords(list);
    Deliver(dictionary, list);
    EXPECT_EQ(dictionary.GetActor(1), nullptr);
    EXPECT_EQ(std::count(log.begin(), log.end(), "gone 1"), 0) << "the dictionary never deletes it";

    // With a table in place the actor gets its entry at once.
    dictionary.AddBuiltInActor(&document);
    EXPECT_EQ(dictionary.GetActor(1), &document);
    // The actors are destroyed before the fixture's dictionary, so the entry must be cleared here
    // or it would point to a dead object.
    dictionary.RemoveActor(&document);
    EXPECT_EQ(dictionary.GetActor(1), nullptr);
}

TEST_F(TitleDictionaryTest, RemovedActorPassesToTheCaller) {
    Boot();
    Actor* actor = dictionary.CreateActor(kClass, nullptr);
    ASSERT_NE(actor, nullptr);
    const uint16_t id = actor->Id();
    // Unlike a destroy declaration, this only takes the actor out of the table. From here on the
    // caller owns it and has to delete it.
    dictionary.RemoveActor(actor);
    EXPECT_EQ(dictionary.GetActor(id), nullptr);
    EXPECT_EQ(std::count(log.begin(), log.end(), "gone " + std::to_string(id)), 0);
    delete actor;
}

// Takes tag `tag`: one int16, which it records.
class RecordingDeclarations : public DeclarationHandler {
public:
    explicit RecordingDeclarations(std::vector<uint16_t> tags) : tags_(std::move(tags)) {}
    int ReadDeclaration(DataReader& reader, uint16_t tag) override {
        // A tag is declined before anything is read, so the next handler finds the reader right
        // behind the tag. Returning 0 means that the tag was taken and its content read.
        if (std::find(tags_.begin(), tags_.end(), tag) == tags_.end()) return 1;
        int16_t value = 0;
        reader.ReadInt16(value);
        taken.push_back({tag, value});
        return 0;
    }
    std::vector<std::pair<uint16_t, int16_t>> taken;

private:
    std::vector<uint16_t> tags_;
};

TEST_F(TitleDictionaryTest, OtherTagsGoToTheFirstHandlerThatTakesThem) {
    Boot();
    RecordingDeclarations first({60});
    RecordingDeclarations second({60, 61});
    DeviceChannels channels;
    // Handlers are asked in the order they were added. Both of these know tag 60, and the second
    // sees it only once the first has been removed.
    dictionary.AddDeclarationHandler(&first);
    dictionary.AddDeclarationHandler(&second);
    dictionary.AddDeclarationHandler(&channels);

    FieldWriter list = List(kMM);
    list.Int16(60).Int16(1);
    list.Int16(61).Int16(2);
    // This record holds a single byte where the others hold an int16. The tag 60 after it is read
    // correctly only if the channel handler took exactly that byte.
    list.Int16(DeviceChannels::kSuspendChannel2Tag).Byte(1);
    list.Int16(60).Int16(3);
    EndRecords(list);
    Deliver(dictionary, list);
    EXPECT_EQ(first.taken, (std::vector<std::pair<uint16_t, int16_t>>{{60, 1}, {60, 3}}));
    EXPECT_EQ(second.taken, (std::vector<std::pair<uint16_t, int16_t>>{{61, 2}}));
    // The byte 1 suspended channel 2, so it reads as switched off.
    EXPECT_FALSE(channels.IsSwitchedOn(2));

    dictionary.RemoveDeclarationHandler(&first);
    FieldWriter more = List();
    more.Int16(60).Int16(4);
    EndRecords(more);
    Deliver(dictionary, more);
    EXPECT_EQ(second.taken.back(), (std::pair<uint16_t, int16_t>{60, 4}));
    // The handlers are locals and end before the dictionary does, so they are removed to leave no
    // dangling pointers.
    dictionary.RemoveDeclarationHandler(&second);
    dictionary.RemoveDeclarationHandler(&channels);
}

TEST_F(TitleDictionaryTest, ARefusedScriptFunctionDoesNotEndTheChunk) {
    Boot();
    using namespace bc;
    FieldWriter list = List();
    // The first function to claim an id keeps it: calling 36 later gives 1, not 2.
    WriteFunctionDeclaration(list, 5, 36, Block{ReturnValue(Float(1))});
    WriteFunctionDeclaration(list, 5, 36, Block{ReturnValue(Float(2))});  // the id is taken
    WriteFunctionDeclaration(list, 5, 10, Block{ReturnValue(Float(3))});  // a built-in's id
    WriteFunctionDeclaration(list, 5, 40, Block{ReturnValue(Float(4))});  // not below the size
    WriteCreateActor(list, 5, kClass, 40);
    WriteEndOfParameters(list);
    EndRecords(list);
    Deliver(dictionary, list);
    EXPECT_EQ(RunFunction(Block{ReturnValue(CallFunction(36, {}))}), ScriptValue::OfFloat(1));
    EXPECT_NE(dictionary.GetActor(40), nullptr) << "the declarations after the refused ones are read";
}

TEST_F(TitleDictionaryTest, AnUnknownTagEndsTheChunkAndIsNamed) {
    Boot();
    FieldWriter list = List();
    WriteCreateActor(list, 5, kClass, 40);
    WriteEndOfParameters(list);
    // The length of an unknown record cannot be known, so there is no way to skip it. Reading
    // stops here, with actor 40 kept and no exception thrown.
    list.Int16(777);
    WriteCreateActor(list, 5, kClass, 41);  // would be read as 777's content
    WriteEndOfParameters(list);
    EndRecords(list);
    ::testing::internal::CaptureStdout();
    Deliver(dictionary, list);
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("declaration tag 777"), std::string::npos) << output;
    EXPECT_NE(dictionary.GetActor(40), nullptr);
    EXPECT_EQ(dictionary.GetActor(41), nullptr);

    // In a header, an unknown record before the title record leaves the
    // title unchecked: the header is refused.
    TitleDictionary local;
    FieldWriter header(kII);
    BeginTitleHeader(header);
    // The title record that follows is valid but never reached. To the check this is the same as a
    // header without one.
    header.Int16(999).Int16(1);
    WriteTitleRecord(header, kTitle, 3, 7, 0);
    EndRecords(header);
    ::testing::internal::CaptureStdout();
    EXPECT_THROW(Deliver(local, header), EX_VersionDoesNotMatch);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("title header record tag 999"), std::string::npos);
}

TEST(TitleDictionaryTruncationTest, ABodyCutAnywhereEndsTheReading) {
    std::vector<std::string> log;
    FieldWriter header = HeaderWithTitle(kMM);
    // A name and a needed list are included so that some of the cuts fall inside nested data and
    // not only between records.
    const std::vector<ContextDeclarationEntry> contexts = {{5, 105, "scr_8xn1", {6}}, {6, 106, "", {}}};
    WriteContextDeclarations(header, contexts);
    const std::vector<std::pair<int16_t, int16_t>> screens = {{60, 5}};
    WriteScreenContextPairs(header, screens);
    WriteActorTableSize(header, 100);
    WriteGlobalCount(header, 4);
    WriteNamedNumber(header, "N", "1");
    EndRecords(header);
    FieldWriter list(kMM);
    BeginDeclarationList(list);
    WriteLoadContext(list, 5);
    WriteContextName(list, 5, "five");
    WriteGlobalValue(list, 1, 5, bytecode::ValueForm::List({bytecode::ValueForm::Str("abc")}));
    WriteCreateActor(list, 5, kClass, 40);
    WriteParameters(list, 7, "forty");
    WriteHandlerParameter(list, 6, bytecode::ValueForm::None(), bytecode::Block{bytecode::Return()});
    WriteEndOfParameters(list);
    WriteActivateActor(list, 40);
    WriteCreateActor(list, 5, kClass, 41);  // the last one: present only in the whole body
    WriteEndOfParameters(list);
    EndRecords(list);

    const std::vector<uint8_t> whole_header = header.Bytes();
    // Goes through each length short of the whole, starting with an empty body.
    for (size_t cut = 0; cut < whole_header.size(); ++cut) {
        TitleDictionary dictionary;
        FieldWriter part(kMM);
        part.Raw(std::span<const uint8_t>(whole_header.data(), cut));
        // A cut behind the title record may pass quietly. One before it must fail as a wrong
        // version with the title unseen. Any other exception escapes and fails the test.
        try {
            Deliver(dictionary, part);
        } catch (const EX_VersionDoesNotMatch&) {
            EXPECT_FALSE(dictionary.TitleRecordSeen()) << cut;
        }
    }
    const std::vector<uint8_t> whole_list = list.Bytes();
    for (size_t cut = 0; cut < whole_list.size(); ++cut) {
        TitleDictionary dictionary;
        dictionary.RegisterActorClass(kClass, RecordingActor::Factory(log, kClass));
        // The whole header is delivered first, so that only the list is cut and its records find
        // their tables and contexts.
        Deliver(dictionary, header);
        FieldWriter part(kMM);
        part.Raw(std::span<const uint8_t>(whole_list.data(), cut));
        Deliver(dictionary, part);
        EXPECT_EQ(dictionary.GetActor(41), nullptr) << cut;
    }
}

TEST_F(TitleDictionaryTest, BodyBufferGrowsToTheChunkAndOnlySmallOnesAreKept) {
    uint8_t* body = nullptr;
    ASSERT_EQ(dictionary.BeginChunk(body, 80000), 0);
    EXPECT_EQ(dictionary.BodyBufferCapacity(), 80000u) << "never more than the chunk's size";
    // Writing the last byte shows that the full length can be used. At 80000 bytes the buffer is
    // too large to keep and is released when the chunk ends.
    body[79999] = 1;
    dictionary.EndChunk(body, 80000);
    EXPECT_EQ(dictionary.BodyBufferCapacity(), 0u);

    ASSERT_EQ(dictionary.BeginChunk(body, 60000), 0);
    uint8_t* const kept = body;
    dictionary.EndChunk(body, 60000);
    EXPECT_EQ(dictionary.BodyBufferCapacity(), 60000u);
    // A smaller chunk reuses the kept buffer, so the address must not change.
    ASSERT_EQ(dictionary.BeginChunk(body, 100), 0);
    EXPECT_EQ(body, kept);
    dictionary.EndChunk(body, 100);
    // These two sizes mark the limit: a buffer of 70000 bytes is kept, one of 70001 is released.
    ASSERT_EQ(dictionary.BeginChunk(body, 70000), 0);
    dictionary.EndChunk(body, 70000);
    EXPECT_EQ(dictionary.BodyBufferCapacity(), 70000u);
    ASSERT_EQ(dictionary.BeginChunk(body, 70001), 0);
    dictionary.EndChunk(body, 70001);
    EXPECT_EQ(dictionary.BodyBufferCapacity(), 0u);
}

TEST_F(TitleDictionaryTest, ActorsLeftAtTheEndGoWithTheDictionary) {
    // Declared outside the block because the actor still writes to it while the dictionary is
    // being destroyed.
    std::vector<std::string> own_log;
    {
        TitleDictionary local;
        local.RegisterActorClass(kClass, RecordingActor::Factory(own_log, kClass));
        FieldWriter header = HeaderWithTitle(kII);
        WriteActorTableSize(header, 10);
        EndRecords(header);
        Deliver(local, header);
        local.CreateActor(kClass, nullptr);
    }
    // With 10 declared ids the first dynamic one is 10 + 2 = 12. Created without a context, the
    // actor logs none.
    EXPECT_EQ(own_log, (std::vector<std::string>{"new 12 in none", "gone 12"}));
}

// ---- Through the stream registry: a boot stream fed to its end ----

TEST(TitleDictionaryFeedTest, TheBootStreamsChunksReachTheDictionary) {
    platform::ManualClock manual{1'000'000};
    platform::ScopedClock scope{manual};
    test_support::TempRoot root;
    // The prefix is a global setting that lets the registry find the file in the temporary
    // directory. It is set back to null after the feed.
    SetDataPathPrefix((root.Path().string() + "/").c_str());
    ListenerRegistry listeners;
    EventLoop loop;
    Clock clock;
    clock.Register();
    StreamRegistry registry;
    std::vector<std::string> log;
    // The dictionary is not handed to the registry or to the feed. The test shows that chunks with
    // the tag "igod" reach it all the same.
    TitleDictionary dictionary;
    dictionary.RegisterActorClass(kClass, RecordingActor::Factory(log, kClass));

    FieldWriter header = HeaderWithTitle(kMM);
    // The header itself brings file 3 and stream 105. The checks at the end look for both in the
    // registry, which was not told of them directly.
    const std::vector<FileTableEntry> files = {{3, "Vardo_Speedline.CXT"}};
    WriteFileTableRecord(header, files);
    const std::vector<StreamDirectoryEntry> streams = {{105, 3, 0}};
    WriteStreamDirectoryRecord(header, streams);
    WriteActorTableSize(header, 100);
    EndRecords(header);
    FieldWriter list(kMM);
    BeginDeclarationList(list);
    WriteCreateActor(list, 0, kClass, 40);
    WriteEndOfParameters(list);
    EndRecords(list);
    StreamFileBuilder boot(kMM);
    // The DATA chunk in the middle is not meant for the dictionary and must not keep the second
    // list from arriving.
    boot.Chunk("igod", header).Chunk("DATA", {1, 2, 3}).Chunk("igod", list);
    boot.WriteTo(root.Path() / "boot.stm");
    // File 1 and stream 1 are entered by hand, because the boot stream has to be opened before its
    // own header can name any others.
    registry.Files().AddFile(1, "boot.stm", true);
    registry.Directory().AddStream(1, 1, 0);

    StreamFeed* feed = registry.OpenFeed(1, 0, 131072);
    feed->Start();
    // Actor 40 comes from the last chunk, so its presence means that everything was read. The
    // limit of 100 passes, 10 seconds of manual time, keeps a stalled feed from hanging the test.
    for (int pass = 0; pass < 100 && !feed->IsFinished() && dictionary.GetActor(40) == nullptr; ++pass) {
        manual.AdvanceSeconds(0.1);
        // Time is moved first, then the engine clock takes it over, and only then are events
        // dispatched, so that what has become due runs in the same pass.
        clock.Tick();
        loop.DispatchEvents();
    }
    registry.CloseFeed(feed);
    SetDataPathPrefix(nullptr);

    EXPECT_TRUE(dictionary.TitleRecordSeen());
    EXPECT_NE(dictionary.GetActor(40), nullptr);
    std::string name;
    EXPECT_EQ(registry.Files().GetFileName(3, name, false), 0);
    EXPECT_EQ(name, "Vardo_Speedline.CXT");
    // Starts at 1 so that the expected 0 can only come from the lookup.
    uint32_t offset = 1;
    uint16_t file_id = 0;
    EXPECT_EQ(registry.Directory().Lookup(105, offset, file_id, name), 0);
    EXPECT_EQ(file_id, 3);
    EXPECT_EQ(offset, 0u);
}

TEST(ActorMapTest, FirstRegistrationOfAClassWinsAndUnknownClassesAreRefused) {
    ActorMap map;
    EXPECT_THROW(map.Find(13), EX_ActorMapBadActorClassId);
    std::vector<std::string> log;
    // The two factories are given different class numbers, 1 and 2, so the actor's type tells
    // which registration was kept.
    map.Register(13, RecordingActor::Factory(log, 1));
    map.Register(13, RecordingActor::Factory(log, 2));
    map.Register(14, ActorFactory());  // empty: not registered
    EXPECT_EQ(map.Count(), 2u);
    EXPECT_EQ(map.Find(13)(40, nullptr)->TypeId(), 1);
    // An empty factory leaves no entry behind, so class 14 is refused as unknown when it is looked
    // up and cannot fail later when it is called.
    EXPECT_THROW(map.Find(14), EX_ActorMapBadActorClassId);
}

}  // namespace
}  // namespace vardo
