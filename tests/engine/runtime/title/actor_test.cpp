/*
 * Tests actors from their creation out of title data to the events they receive. Parameter lists,
 * title headers and declaration lists are built as bytes and fed to an actor or to the title
 * dictionary, which creates and destroys actors as the declarations say. Data requests go to
 * whichever stream copy service is current, first a fake and then the real cache, and their
 * results come back as events through the event loop. Handler tables run scripts by event id and
 * argument, and the listener passes events to live actors and then to a hook. Many checks rest on
 * a shared log, where the order of the entries matters.
 */
#include "engine/runtime/title/actor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/title/actor_event.h"
#include "engine/runtime/title/actor_event_listener.h"
#include "engine/runtime/script/collection.h"
#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/core/exceptions.h"
#include "engine/runtime/title/handler_table.h"
#include "engine/runtime/events/clock.h"
#include "engine/runtime/title/loaded_context.h"
#include "engine/runtime/io/path_prefixes.h"
#include "engine/runtime/streams/stream_file_cache.h"
#include "engine/runtime/streams/stream_registry.h"
#include "engine/runtime/title/title_dictionary.h"
#include "platform/clock.h"
#include "platform/temporary_folder.h"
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
using test_support::ScriptFakes;
namespace bc = bytecode;

constexpr ByteOrder kII = ByteOrder::LittleEndian;
constexpr ByteOrder kMM = ByteOrder::BigEndian;

// Reads a parameter list written with the builders into the actor.
void ReadInto(Actor& actor, const FieldWriter& parameters) {
    // The reader works on a pointer into this vector, so the bytes are kept in a local that lives
    // until ReadParameters has returned.
    const std::vector<uint8_t> bytes = parameters.Bytes();
    DataReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()), OrderCode(parameters.Order()));
    actor.ReadParameters(reader);
}

// ---- Parameters ----

TEST(ActorParametersTest, ReadsItsOwnThenTheBaseParametersUntilTheEnd) {
    // One parameter list and what the actor should hold after reading it. The writer is a plain
    // function pointer, so the lambdas below cannot capture anything, and each one runs once per
    // byte order.
    struct Case {
        const char* what;
        void (*write)(FieldWriter&);
        const char* name;
        std::vector<int16_t> values;
        size_t handlers;
    };
    const Case cases[] = {
        {"only the end", [](FieldWriter& w) { WriteEndOfParameters(w); }, "", {}, 0},
        {"the second name stays",
         [](FieldWriter& w) {
             WriteNameParameter(w, "first");
             w.Int16(RecordingActor::kValueParameter).Int16(-5);
             WriteNameParameter(w, "second");
             WriteEndOfParameters(w);
         },
         "second", {-5}, 0},
        {"handlers",
         [](FieldWriter& w) {
             // The handlers are written with event id 6 before 5, and a name follows them. Both
             // must be counted, and reading must go on after an empty block.
             WriteHandlerParameter(w, 6, bc::ValueForm::None(), bc::Block{bc::Return()});
             WriteHandlerParameter(w, 5, bc::ValueForm::Time(1.5), bc::Block{});
             WriteNameParameter(w, "with handlers");
             WriteEndOfParameters(w);
         },
         "with handlers", {}, 2},
        {"cut inside the name",
         [](FieldWriter& w) {
             // The value 3 is complete and is kept. The name after it is written by hand with a
             // length of 10 but only two bytes behind it, so the read fails and the name stays
             // empty instead of becoming "ab".
             w.Int16(RecordingActor::kValueParameter).Int16(3);
             w.Int16(3000).Tag(18).Int32(10).Raw({'a', 'b'});
         },
         "", {3}, 0},
        {"a handler whose bytecode runs past the end is dropped",
         [](FieldWriter& w) {
             WriteNameParameter(w, "kept");
             // The block is empty but 5000 is given as its size, far more than the list holds. The
             // name read earlier stays, the handler is not added, and the name that follows is
             // never reached.
             WriteCode(w, bc::HandlerParameter(6, bc::ValueForm::None(), bc::Block{}, 5000));
             WriteNameParameter(w, "never read");
         },
         "kept", {}, 0},
        {"no end id", [](FieldWriter& w) { w.Int16(RecordingActor::kValueParameter).Int16(1); }, "", {1}, 0},
    };
    for (const ByteOrder order : {kII, kMM}) {
        for (const Case& c : cases) {
            // A fresh log and actor for each case keep the results apart. The log comes first
            // because the actor writes to it and must not outlive it.
            std::vector<std::string> log;
            RecordingActor actor(9, nullptr, log);
            FieldWriter parameters(order);
            c.write(parameters);
            ReadInto(actor, parameters);
            EXPECT_EQ(actor.Name().View(), c.name) << c.what;
            EXPECT_EQ(actor.values, c.values) << c.what;
            EXPECT_EQ(actor.Handlers().Count(), c.handlers) << c.what;
            EXPECT_EQ(log.back(), "loaded 9") << c.what << ": the list is over in any case";
        }
    }
}

TEST(ActorParametersTest, AnIdNoClassKnowsIsBadData) {
    std::vector<std::string> log;
    RecordingActor actor(9, nullptr, log);
    FieldWriter parameters(kMM);
    WriteNameParameter(parameters, "before");
    parameters.Int16(77).Int16(1);
    WriteEndOfParameters(parameters);
    ::testing::internal::CaptureStdout();
    // Running out of bytes ends a list quietly, but an id that no class accepts throws. What was
    // read before the bad id is not undone, so the name "before" is still there afterwards. The
    // output is captured because the id is also printed, in floating-point form.
    EXPECT_THROW(ReadInto(actor, parameters), EX_Actor_BadDataInStream);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Attempt to read unrecognized parameter 77.000000\n");
    EXPECT_EQ(actor.Name(), String("before"));

    // The base class alone knows neither 31.
    Actor plain(4, nullptr);
    FieldWriter own(kII);
    own.Int16(RecordingActor::kValueParameter).Int16(1);
    ::testing::internal::CaptureStdout();
    EXPECT_THROW(ReadInto(plain, own), EX_Actor_BadDataInStream);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Attempt to read unrecognized parameter 31.000000\n");
}

// ---- Identity ----

TEST(ActorTest, SerialNumbersFollowOneAnotherAndSkipZero) {
    Actor first(1, nullptr);
    Actor second(1, nullptr);
    EXPECT_EQ(second.Serial(), first.Serial() + 1);
    // The setter stores the last serial given out, so the next actor gets 0xFFFFFFFF. One more
    // step would overflow to 0, which is skipped because an event with serial 0 means any actor of
    // its id, and so the following actors get 1 and 2. The counter is shared by all actors, so
    // later tests in the same process go on from here.
    Actor::SetLastSerial(0xFFFFFFFEu);
    Actor last(2, nullptr);
    Actor wrapped(3, nullptr);
    Actor next(4, nullptr);
    EXPECT_EQ(last.Serial(), 0xFFFFFFFFu);
    EXPECT_EQ(wrapped.Serial(), 1u);
    EXPECT_EQ(next.Serial(), 2u);
}

TEST(ActorTest, BaseBehaviourAndDump) {
    LoadedContext context(5);
    Actor actor(40, &context);
    EXPECT_EQ(actor.Id(), 40);
    EXPECT_EQ(actor.Context(), &context);
    EXPECT_EQ(actor.TypeId(), 0);
    EXPECT_EQ(actor.TimeValue(), Time(0.0));
    EXPECT_FALSE(actor.IsSpatial());
    EXPECT_FALSE(actor.IsActive());
    EXPECT_EQ(actor.Proxy(), nullptr);
    EXPECT_FALSE(actor.Name().HasText());
    // The result is filled in beforehand, so a base class that wrote even an empty answer would be
    // noticed.
    ScriptValue result = ScriptValue::OfFloat(3);
    actor.HandleMethod(202, result, 0, nullptr);
    EXPECT_EQ(result, ScriptValue::OfFloat(3)) << "the base answers no method";
    actor.Activate();
    EXPECT_TRUE(actor.IsActive());
    ::testing::internal::CaptureStdout();
    actor.Dump(2);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "id: 40.000000\n");
}

// ---- Data requests ----

class DataRequestTest : public ::testing::Test {
protected:
    // The returned reference points into the event that the request owns, so it is good only while
    // that request stays in the service's list.
    const ActorEvent& EventOf(const std::unique_ptr<Event>& event) {
        const auto* actor_event = dynamic_cast<const ActorEvent*>(event.get());
        EXPECT_NE(actor_event, nullptr);
        return *actor_event;
    }
    // No test passes this fake to an actor, yet the requests arrive in it: actors find the copy
    // service through global state. As a fixture member it is in place before the test body runs.
    FakeStreamCopyService cache;
};

TEST_F(DataRequestTest, RequestGoesIntoTheFileOfTheActorsContextWithItsThreeEvents) {
    std::vector<std::string> log;
    TitleDictionary dictionary;
    // The class has to be registered before the declaration list is read, since creating actor 40
    // looks up the factory for class 13.
    dictionary.RegisterActorClass(13, RecordingActor::Factory(log));
    FieldWriter header(kII);
    BeginTitleHeader(header);
    WriteTitleRecord(header, "Vardo Speedline", 3, 7, 0);
    // Two contexts are declared with files of their own, so a request that took the file of the
    // wrong context would show. The actor is created in context 7.
    const std::vector<ContextDeclarationEntry> contexts = {{6, 106, "", {}}, {7, 107, "", {}}};
    WriteContextDeclarations(header, contexts);
    WriteActorTableSize(header, 100);
    EndRecords(header);
    std::vector<uint8_t> bytes = header.Bytes();
    // The header chunk goes in before the declaration list, because the list loads a context and
    // fills an actor table that the header has declared.
    dictionary.ChunkComplete(bytes.data(), static_cast<uint32_t>(bytes.size()), ChunkInfo{OrderCode(kII), 0, 0});
    FieldWriter list(kII);
    BeginDeclarationList(list);
    WriteLoadContext(list, 7);
    WriteCreateActor(list, 7, 13, 40);
    WriteEndOfParameters(list);
    EndRecords(list);
    bytes = list.Bytes();
    dictionary.ChunkComplete(bytes.data(), static_cast<uint32_t>(bytes.size()), ChunkInfo{OrderCode(kII), 0, 0});
    Actor* actor = dictionary.GetActor(40);
    ASSERT_NE(actor, nullptr);

    EXPECT_FALSE(actor->RequestData(300));
    ASSERT_EQ(cache.requests.size(), 1u);
    const auto& request = cache.requests[0];
    EXPECT_EQ(request.source_stream_id, 300);
    EXPECT_EQ(request.file_id, dictionary.GetContextDeclaration(7)->file_id);
    EXPECT_NE(request.file_id, dictionary.GetContextDeclaration(6)->file_id);
    // Three prepared events travel with the request, one for each thing that can happen to the
    // copy: 37 when it starts, 36 when it completes and 35 when it fails. Each carries the actor's
    // id and serial, so an event that comes late can be told apart from one for a newer actor with
    // the same id.
    const std::pair<const std::unique_ptr<Event>*, uint32_t> events[] = {
        {&request.start, 37}, {&request.completion, 36}, {&request.failure, 35}};
    for (const auto& [event, id] : events) {
        const ActorEvent& sent = EventOf(*event);
        EXPECT_EQ(sent.EventId(), id);
        EXPECT_EQ(sent.ActorId(), 40);
        EXPECT_EQ(sent.ActorSerial(), actor->Serial());
        EXPECT_EQ(sent.Type(), kActorEventType);
    }
    EXPECT_EQ(actor->Data().GetState(), DataRequest::kCopyAvailable) << "the copy started at once";
    EXPECT_EQ(actor->Data().CopyStreamId(), request.copy_stream_id);

    // RequestData returns true for failure, so false here does not mean that stream 301 was
    // accepted. The request count stays at 1.
    EXPECT_FALSE(actor->RequestData(301)) << "a request in hand: ignored";
    EXPECT_EQ(cache.requests.size(), 1u);
}

TEST_F(DataRequestTest, StatesOfARequest) {
    Actor actor(40, nullptr);
    // A refused request has to put the state back to kNoRequest with copy id 0. Otherwise the
    // actor would count as busy and the next request would be ignored.
    cache.fail = true;
    EXPECT_TRUE(actor.RequestData(300));
    EXPECT_EQ(actor.Data().GetState(), DataRequest::kNoRequest);
    EXPECT_EQ(actor.Data().CopyStreamId(), 0);

    cache.fail = false;
    cache.wait = true;
    EXPECT_FALSE(actor.RequestData(300));
    EXPECT_EQ(actor.Data().GetState(), DataRequest::kWaiting) << "queued behind another copy";
    EXPECT_EQ(cache.requests.back().file_id, 0) << "no dictionary, no file";
    EXPECT_FALSE(actor.Data().IsCopyAvailable());
    // Taking the copy's stream id is what moves the request from waiting to available, and the id
    // is the one the service assigned when it was asked.
    const uint16_t copy = actor.Data().TakeCopyStreamId();
    EXPECT_EQ(copy, cache.requests.back().copy_stream_id);
    EXPECT_TRUE(actor.Data().IsCopyAvailable());
    actor.Data().MarkDone();
    EXPECT_EQ(actor.Data().GetState(), DataRequest::kDone);
    // Reset returns the id of the source stream, 300, and not that of the copy, then clears both
    // so that a new request can be made.
    EXPECT_EQ(actor.Data().Reset(), 300);
    EXPECT_EQ(actor.Data().GetState(), DataRequest::kNoRequest);
    EXPECT_EQ(actor.Data().CopyStreamId(), 0);
}

// The actor, the dictionary, the stream file cache and the event loop
// together: a small stream is copied at once, and the actor hears 37, then 36.
TEST(DataRequestThroughTheCacheTest, TheCopyGoesIntoTheContextsFileAndTheActorHearsOfIt) {
    platform::ManualClock manual{1'000'000};
    platform::ScopedClock scope{manual};
    test_support::TempRoot root;
    // Relative names are appended directly to the prefix, so it has to end in a slash. The prefix
    // is global and is cleared at the end of the test.
    SetDataPathPrefix((root.Path().string() + "/").c_str());
    ListenerRegistry listeners;
    EventLoop loop;
    Clock clock;
    clock.Register();
    StreamRegistry registry;
    const auto folder = platform::PosixTemporaryFolder::Open((root.Path() / "private").string());
    ASSERT_NE(folder, nullptr);
    {
        // The inner scope ends the cache while the registry and the folder it was given still
        // exist. Within the scope the dictionary is declared after the cache and so is destroyed
        // before it.
        StreamFileCache cache(registry, folder.get());
        EXPECT_EQ(CurrentStreamCopyService(), &cache);
        std::vector<std::string> log;
        TitleDictionary dictionary;
        dictionary.RegisterActorClass(13, RecordingActor::Factory(log));
        ActorEventListener events;

        FieldWriter header(kMM);
        BeginTitleHeader(header);
        WriteTitleRecord(header, "", 3, 7, 0);
        const std::vector<ContextDeclarationEntry> contexts = {{6, 106, "", {}}, {7, 107, "", {}}};
        WriteContextDeclarations(header, contexts);
        WriteActorTableSize(header, 100);
        EndRecords(header);
        FieldWriter list(kMM);
        BeginDeclarationList(list);
        WriteLoadContext(list, 7);
        WriteCreateActor(list, 7, 13, 40);
        WriteEndOfParameters(list);
        EndRecords(list);
        // The order of this list matters: the header declares context 7 and the size of the actor
        // table, and the declaration list then loads the one and fills the other.
        for (const FieldWriter* body : {&header, &list}) {
            std::vector<uint8_t> bytes = body->Bytes();
            dictionary.ChunkComplete(bytes.data(), static_cast<uint32_t>(bytes.size()), ChunkInfo{OrderCode(kMM), 0, 0});
        }
        const uint16_t file_id = dictionary.GetContextDeclaration(7)->file_id;
        std::string name;
        EXPECT_EQ(registry.Files().GetFileName(file_id, name, false), 0) << "the cache named the context's file";

        StreamFileBuilder source(kMM);
        source.Chunk("DATA", {1, 2, 3, 4});
        source.WriteTo(root.Path() / "movie.stm");
        registry.Files().AddFile(3, "movie.stm", true);
        // Stream 300 is placed at offset 0 of file 3, whose relative name leads through the prefix
        // to the file just written. The cache needs both entries to find its source.
        registry.Directory().AddStream(300, 3, 0);

        auto* actor = dynamic_cast<RecordingActor*>(dictionary.GetActor(40));
        ASSERT_NE(actor, nullptr);
        EXPECT_FALSE(actor->RequestData(300));
        // Events are queued while the copy runs and reach the actor only here. The start event was
        // posted first, so 37 comes before 36.
        loop.DispatchEvents();
        EXPECT_EQ(actor->events, (std::vector<uint32_t>{37, 36}));
        EXPECT_TRUE(actor->Data().IsCopyAvailable());
        uint32_t offset = 0;
        uint16_t copy_file = 0;
        // The copy has a stream id of its own in the directory, and that id must lead to the file
        // of context 7 and not to the source file 3.
        EXPECT_EQ(registry.Directory().Lookup(actor->Data().CopyStreamId(), offset, copy_file, name), 0);
        EXPECT_EQ(copy_file, file_id);
        cache.Shutdown();
    }
    EXPECT_EQ(CurrentStreamCopyService(), nullptr);
    SetDataPathPrefix(nullptr);
}

// With no copy service in place a request reports failure at once and leaves no state behind, so
// the actor can ask again later.
TEST(DataRequestWithoutCacheTest, EveryRequestFails) {
    Actor actor(40, nullptr);
    EXPECT_TRUE(actor.RequestData(300));
    EXPECT_EQ(actor.Data().GetState(), DataRequest::kNoRequest);
}

// ---- Handler tables ----

// Handlers whose scripts call function 40 with a number that tells them apart.
class HandlerTableTest : public ::testing::Test {
protected:
    HandlerTableTest() {
        // The scripts reach the test through this native function. It records the mark given as
        // the first argument, or -1 without arguments, along with the context the script ran in,
        // so ran and owners grow in step.
        fakes.functions.DefineNative(40, [this](LoadedContext* owner, ScriptValue&, uint16_t count,
                                                const ScriptValue* arguments) {
            ran.push_back(count > 0 ? static_cast<int>(arguments[0].GetFloat()) : -1);
            owners.push_back(owner);
        });
    }

    static std::unique_ptr<ScriptHandler> Handler(int event_id, const bc::ValueForm& value, int mark,
                                                  ByteOrder order = kII) {
        const test_support::Bytecode record(
            bc::HandlerRecord(event_id, value, bc::Block{bc::CallFunction(40, {bc::Float(mark)})}), order);
        DataReader reader = record.Reader();
        // The handler outlives both the record and the reader, so it must not depend on their
        // bytes once it is built.
        auto handler = std::make_unique<ScriptHandler>(reader);
        EXPECT_FALSE(reader.HasError());
        return handler;
    }

    ScriptFakes fakes;
    std::vector<int> ran;
    std::vector<LoadedContext*> owners;
    LoadedContext context{5};
};

TEST_F(HandlerTableTest, RunsTheHandlerOfTheExactKeyInItsContext) {
    HandlerTable table(&context);
    // This handler is stored in big-endian order and the next two in little-endian order. They
    // share a table, so each one has to be run in the byte order it was read in.
    table.Insert(Handler(6, bc::ValueForm::Float(2), 2, kMM));
    table.Insert(Handler(6, bc::ValueForm::Float(1), 1));
    table.Insert(Handler(7, bc::ValueForm::None(), 7));
    EXPECT_TRUE(table.Run(6, ScriptValue::OfFloat(2)));
    EXPECT_FALSE(table.Run(6, ScriptValue::OfFloat(3)));
    EXPECT_FALSE(table.Run(8, ScriptValue()));
    EXPECT_TRUE(table.Run(7, ScriptValue()));
    EXPECT_FALSE(table.Run(7, ScriptValue::OfFloat(0))) << "none and 0.0 are different keys";
    EXPECT_EQ(ran, (std::vector<int>{2, 7}));
    EXPECT_EQ(owners, (std::vector<LoadedContext*>{&context, &context}));
    EXPECT_TRUE(table.Has(6, ScriptValue::OfFloat(1)));
    // The type of the argument is part of the key: a boolean does not match the number 1, just as
    // none does not match 0.0 above.
    EXPECT_FALSE(table.Has(6, ScriptValue::OfBool(1)));
}

TEST_F(HandlerTableTest, KeysStayInOrderAndANewHandlerGoesBeforeItsEquals) {
    HandlerTable table(nullptr);
    table.Insert(Handler(7, bc::ValueForm::Float(1), 71));
    table.Insert(Handler(6, bc::ValueForm::Float(3), 63));
    table.Insert(Handler(6, bc::ValueForm::Float(1), 61));
    // After three insertions the marks stand as 61, 63, 71. This one has the key of 63 and goes in
    // front of it, giving 61, 64, 63, 71. Run therefore stops after 64, while RunAll runs 64 and
    // 63 and returns 2.
    table.Insert(Handler(6, bc::ValueForm::Float(3), 64));  // the same key as 63
    ASSERT_EQ(table.Count(), 4u);
    const std::pair<uint16_t, double> order[] = {{6, 1}, {6, 3}, {6, 3}, {7, 1}};
    for (size_t i = 0; i < table.Count(); ++i) {
        EXPECT_EQ(table.At(i).EventId(), order[i].first) << i;
        EXPECT_EQ(table.At(i).ArgumentValue(), ScriptValue::OfFloat(order[i].second)) << i;
    }
    EXPECT_TRUE(table.Run(6, ScriptValue::OfFloat(3)));
    EXPECT_EQ(ran, std::vector<int>{64}) << "the one inserted last stands first";
    ran.clear();
    EXPECT_EQ(table.RunAll(6, ScriptValue::OfFloat(3)), 2);
    EXPECT_EQ(ran, (std::vector<int>{64, 63}));

    // PopHandler takes from the end of the table, which is the handler with the greatest key, here
    // event 7 with mark 71. The caller owns what it returns.
    EXPECT_NE(table.PopHandler(), nullptr);
    EXPECT_EQ(table.Count(), 3u);
    EXPECT_FALSE(table.Has(7, ScriptValue::OfFloat(1))) << "the last one went";
}

TEST_F(HandlerTableTest, NextValueStaysWithinTheEventId) {
    HandlerTable table(nullptr);
    ScriptValue next;
    EXPECT_EQ(table.NextValue(29, ScriptValue::OfFloat(1.5), next), 1) << "empty table";
    // The values go in unsorted, and the search depends on the table sorting them. NextValue
    // returns 0 and writes the next greater value, or returns 1 and does not touch its output.
    for (int value : {3, 1, 2}) table.Insert(Handler(29, bc::ValueForm::Float(value), value));
    EXPECT_EQ(table.NextValue(29, ScriptValue::OfFloat(1.5), next), 0);
    EXPECT_EQ(next, ScriptValue::OfFloat(2));
    EXPECT_EQ(table.NextValue(29, ScriptValue::OfFloat(1), next), 0);
    EXPECT_EQ(next, ScriptValue::OfFloat(2)) << "strictly greater";
    EXPECT_EQ(table.NextValue(29, ScriptValue::OfFloat(3), next), 1);
    EXPECT_EQ(table.NextValue(28, ScriptValue::OfFloat(100), next), 1) << "the next key has another id";
    EXPECT_EQ(next, ScriptValue::OfFloat(2)) << "left as it was";

    HandlerTable two_ids(nullptr);
    two_ids.Insert(Handler(29, bc::ValueForm::Float(1), 1));
    two_ids.Insert(Handler(30, bc::ValueForm::Float(5), 5));
    // The first key greater than (29, 1.5) is (30, 5), which belongs to another event and must not
    // be returned. The value -1 is in neither handler, so any write to the output would show.
    next = ScriptValue::OfFloat(-1);
    EXPECT_EQ(two_ids.NextValue(29, ScriptValue::OfFloat(1.5), next), 1);
    EXPECT_EQ(next, ScriptValue::OfFloat(-1)) << "left as it was";

    HandlerTable cues(nullptr);
    for (double at : {0.5, 2.0, 1.25}) cues.Insert(Handler(5, bc::ValueForm::Time(at), 0));
    EXPECT_EQ(cues.NextValue(5, ScriptValue::OfTime(Time(0.5)), next), 0);
    EXPECT_EQ(next, ScriptValue::OfTime(Time(1.25)));
}

TEST_F(HandlerTableTest, AHandlerThatDeletesItsActorLetsTheOthersOfItsKeyRun) {
    std::vector<std::string> log;
    auto actor = std::make_unique<RecordingActor>(40, &context, log);
    // Running this function destroys the actor, and with it the handler table whose RunAll is
    // still in progress. The pointer is captured by reference so that the test can see it become
    // null.
    fakes.functions.DefineNative(41, [&actor](LoadedContext*, ScriptValue&, uint16_t, const ScriptValue*) {
        actor.reset();
    });
    const test_support::Bytecode deleting(
        bc::HandlerRecord(6, bc::ValueForm::None(), bc::Block{bc::CallFunction(41, {})}), kII);
    DataReader reader = deleting.Reader();
    actor->Handlers().Insert(Handler(6, bc::ValueForm::None(), 1));
    actor->Handlers().Insert(std::make_unique<ScriptHandler>(reader));  // stands first
    // The deleting handler runs first and the one with mark 1 runs after the actor is gone. RunAll
    // must therefore not go back to the table or the actor between handlers, and it still counts
    // both.
    EXPECT_EQ(actor->Handlers().RunAll(6, ScriptValue()), 2);
    EXPECT_EQ(actor, nullptr);
    EXPECT_EQ(ran, std::vector<int>{1});
    EXPECT_EQ(log.back(), "gone 40");
}

// ---- Actor events ----

TEST(ActorEventTest, ClonesCopyEveryFieldAndTheArgumentsList) {
    Collection list;
    list.AppendCopy(ScriptValue::OfFloat(1));
    const ActorEvent event(40, 7, 45, ScriptValue::OfCollection(list));
    const std::unique_ptr<Event> clone = event.Clone();
    const auto& copy = dynamic_cast<const ActorEvent&>(*clone);
    EXPECT_EQ(copy.Type(), kActorEventType);
    EXPECT_EQ(copy.EventId(), 45u);
    EXPECT_EQ(copy.ActorId(), 40);
    EXPECT_EQ(copy.ActorSerial(), 7u);
    // Equality compares the contents of the lists, while the next check compares their addresses.
    // Together they show a deep copy, so the clone does not depend on the list of the original
    // event.
    EXPECT_EQ(copy.Argument(), event.Argument());
    EXPECT_NE(&copy.Argument().GetCollection(), &event.Argument().GetCollection()) << "a list of its own";
    EXPECT_EQ(ActorEvent(1, 2, 3).Argument().GetType(), ScriptValueType::kNone);

    // The derived events have to override Clone. A copy made as a plain ActorEvent would lose the
    // extra numbers, and the reference casts below would throw.
    const ActorEventWithPair pair(1, 2, 19, 60, 1);
    const auto pair_clone = pair.Clone();
    const auto& pair_copy = dynamic_cast<const ActorEventWithPair&>(*pair_clone);
    EXPECT_EQ(pair_copy.First(), 60);
    EXPECT_EQ(pair_copy.Second(), 1);
    EXPECT_EQ(pair_copy.ActorSerial(), 2u);
    const ActorEventWithId segment(3, 4, 24, 9);
    const auto segment_clone = segment.Clone();
    EXPECT_EQ(dynamic_cast<const ActorEventWithId&>(*segment_clone).Value(), 9);
}

// A title header with room for 100 actors and nothing else, read as the feed
// would hand it over.
void ReadBareTitleHeader(TitleDictionary& dictionary) {
    FieldWriter header(kII);
    BeginTitleHeader(header);
    WriteTitleRecord(header, "", 3, 7, 0);
    WriteActorTableSize(header, 100);
    EndRecords(header);
    std::vector<uint8_t> bytes = header.Bytes();
    dictionary.ChunkComplete(bytes.data(), static_cast<uint32_t>(bytes.size()), ChunkInfo{OrderCode(kII), 0, 0});
}

// The declaration that destroys an actor, as a script's call has it done.
void DestroyByDeclaration(TitleDictionary& dictionary, uint16_t actor_id) {
    FieldWriter list(kII);
    BeginDeclarationList(list);
    // The record takes the id as a signed 16-bit field, hence the cast from the unsigned id.
    WriteDestroyActor(list, static_cast<int16_t>(actor_id));
    EndRecords(list);
    std::vector<uint8_t> bytes = list.Bytes();
    dictionary.ChunkComplete(bytes.data(), static_cast<uint32_t>(bytes.size()), ChunkInfo{OrderCode(kII), 0, 0});
}

// The hook is a free function with nowhere to keep a log, so it writes through this pointer. It
// does not check for null: a test has to set the pointer before dispatching events, and clears it
// at the end because it refers to a local log.
std::vector<std::string>* hook_log = nullptr;
void RecordHook(const ActorEvent& event, uint16_t actor_id, uint32_t actor_serial) {
    hook_log->push_back("hook " + std::to_string(event.EventId()) + " " + std::to_string(actor_id) + " serial " +
                        std::to_string(actor_serial));
}

TEST(ActorEventListenerTest, EventsReachLiveActorsThenTheHook) {
    std::vector<std::string> log;
    hook_log = &log;
    ListenerRegistry listeners;
    EventLoop loop;
    TitleDictionary dictionary;
    dictionary.RegisterActorClass(13, RecordingActor::Factory(log));
    ReadBareTitleHeader(dictionary);
    ActorEventListener listener;
    listener.SetScriptEventHook(&RecordHook);

    // The dictionary picks the id itself, so the test asks the actor for it. No context is given,
    // which the log shows as "in none".
    auto* first = dynamic_cast<RecordingActor*>(dictionary.CreateActor(13, nullptr));
    ASSERT_NE(first, nullptr);
    const uint16_t id = first->Id();
    loop.PostEvent(ActorEvent(id, first->Serial(), 15));
    loop.PostEvent(ActorEvent(id, first->Serial(), 28));  // not delivered
    loop.PostEvent(ActorEvent(id, first->Serial(), 38));  // not delivered
    loop.PostEvent(ActorEvent(id, 0, 50));                // serial 0: any actor of the id
    loop.DispatchEvents();
    EXPECT_EQ(first->events, (std::vector<uint32_t>{15, 50}));

    // An event for an actor that is gone is dropped, also when a newer
    // actor took its id.
    const uint32_t old_serial = first->Serial();
    // The event is queued for the first actor, which is destroyed before the dispatch. The new
    // actor gets the same id but another serial, and the mismatch is what keeps event 31 from it.
    loop.PostEvent(ActorEvent(id, old_serial, 31));
    DestroyByDeclaration(dictionary, id);
    auto* second = dynamic_cast<RecordingActor*>(dictionary.CreateActor(13, nullptr));
    ASSERT_EQ(second->Id(), id);
    loop.DispatchEvents();
    EXPECT_TRUE(second->events.empty());

    const std::string actor_name = std::to_string(id) + " serial " + std::to_string(old_serial);
    // The hook line for event 50 shows the real serial of the actor, although the event was posted
    // with 0. Events 28, 38 and 31 left no line, so the hook is not told of events that were not
    // delivered.
    const std::vector<std::string> expected = {"new " + std::to_string(id) + " in none", "hook 15 " + actor_name,
                                               "hook 50 " + actor_name, "gone " + std::to_string(id),
                                               "new " + std::to_string(id) + " in none"};
    EXPECT_EQ(log, expected);
    // These ids stand at the edges of the delivered ranges. 14 is out and 15 is in, 28 is a gap
    // between 27 and 29, 38 and 39 are a gap between 37 and 40, and 50 is the last one in.
    for (uint32_t event_id : {15u, 27u, 29u, 37u, 40u, 50u}) EXPECT_TRUE(ActorEventListener::IsDelivered(event_id));
    for (uint32_t event_id : {14u, 28u, 38u, 39u, 51u, 5u}) EXPECT_FALSE(ActorEventListener::IsDelivered(event_id));
    hook_log = nullptr;
}

// Destroys itself when it handles event 16, as a sound's script may delete
// its actor when the sound ends.
class SelfDestroyingActor final : public RecordingActor {
public:
    using RecordingActor::RecordingActor;
    void HandleEvent(const ActorEvent& event) override {
        // The base class records the event first, because the next step may destroy this object.
        // Nothing after that step may touch a member.
        RecordingActor::HandleEvent(event);
        if (event.EventId() == 16) DestroyByDeclaration(*TitleDictionary::Instance(), Id());
    }
};

TEST(ActorEventListenerTest, TheHookHearsOfEventsWhoseActorDestroyedItself) {
    std::vector<std::string> log;
    hook_log = &log;
    ListenerRegistry listeners;
    EventLoop loop;
    TitleDictionary dictionary;
    // The factory captures the log by reference, and the actors it makes write to it until they
    // are destroyed. The log is declared before the dictionary that owns them, so it is still
    // there when the dictionary ends.
    dictionary.RegisterActorClass(14, [&log](uint16_t id, LoadedContext* context) -> std::unique_ptr<Actor> {
        return std::make_unique<SelfDestroyingActor>(id, context, log);
    });
    ReadBareTitleHeader(dictionary);
    ActorEventListener listener;
    listener.SetScriptEventHook(&RecordHook);

    Actor* actor = dictionary.CreateActor(14, nullptr);
    ASSERT_NE(actor, nullptr);
    // The id and the serial are copied now, because the actor no longer exists when they are
    // compared after the dispatch.
    const uint16_t id = actor->Id();
    const uint32_t serial = actor->Serial();
    loop.PostEvent(ActorEvent(id, serial, 15));
    loop.PostEvent(ActorEvent(id, 0, 16));  // the handler destroys the actor
    loop.PostEvent(ActorEvent(id, serial, 17));  // to no one any more
    loop.DispatchEvents();
    EXPECT_EQ(dictionary.GetActor(id), nullptr);
    const std::string actor_name = std::to_string(id) + " serial " + std::to_string(serial);
    // "gone" comes before "hook 16", so the hook runs after the actor has destroyed itself. It
    // still reports the real serial although the event carried 0, which means the listener has to
    // note the serial before it calls the actor. Event 17 finds no actor and adds no line.
    EXPECT_EQ(log, (std::vector<std::string>{"new " + std::to_string(id) + " in none", "hook 15 " + actor_name,
                                             "gone " + std::to_string(id), "hook 16 " + actor_name}));
    hook_log = nullptr;
}

}  // namespace
}  // namespace vardo
