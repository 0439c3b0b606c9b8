// The stand-in screens' fixture title read back by the engine's own readers:
// its files feed to their ends, and the title header and the declarations
// say what the title data formats say.
#include "tests/support/fixture_titles/stand_in_title.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "engine/runtime/events/clock.h"
#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/events/events.h"
#include "engine/runtime/core/exceptions.h"
#include "engine/runtime/io/path_prefixes.h"
#include "engine/runtime/streams/stream_feed.h"
#include "engine/runtime/title/context_manager.h"
#include "engine/runtime/streams/stream_registry.h"
#include "engine/runtime/io/typed_stream.h"
#include "platform/clock.h"
#include "platform/profile.h"
#include "tests/support/recording_chunk_handler.h"
#include "tests/support/stream_feed_to_end.h"
#include "tests/support/temp_root.h"
#include "title/framework/screens/root_document.h"

namespace vardo {
namespace {

using namespace stand_in_title;
using namespace stand_in_title::title_data;
using test_support::ChunkCall;

class SampleTitleTest : public ::testing::Test {
protected:
    // The test fills the file table and the stream directory by hand, so a stream can be fed
    // without the boot header having been carried out. The handler is registered before a feed
    // opens, because it is what collects the chunks.
    SampleTitleTest() {
        clock_.Register();
        registry_.RegisterChunkHandler(&handler_);
        SetDataPathPrefix(String(std::string_view((root_.Path() / "title").string() + "/")));
        // Where the title header puts the title's streams.
        registry_.Files().AddFile(kBootFileId, kBootFileName, true);
        registry_.Files().AddFile(kProfileFileId, kProfileFileName, true);
        registry_.Files().AddFile(kContextFileId, kContextFileName, true);
        registry_.Directory().AddStream(kBootStreamId, kBootFileId, 0);
        registry_.Directory().AddStream(kProfileStreamId, kProfileFileId, 0);
        registry_.Directory().AddStream(kFirstScreenStreamId, kContextFileId, 0);
    }
    // The body runs before the members are destroyed, so the handler leaves the registry while
    // both still exist. The path prefix is shared by the whole program and is emptied for the next
    // test.
    ~SampleTitleTest() override {
        registry_.UnregisterChunkHandler(&handler_);
        SetDataPathPrefix(String());
    }

    // Feeds the stream to its end (the feed closes itself) and answers the
    // bodies of its "igod" chunks.
    std::vector<std::vector<uint8_t>> Feed(uint16_t stream_id) {
        return test_support::CompleteBodies(FeedCalls(stream_id));
    }
    // The same, with where each chunk lies in its file.
    std::vector<ChunkCall> FeedCalls(uint16_t stream_id) {
        // A test may feed more than one stream. Without clearing, the chunks of the stream before
        // would be answered again.
        log_.clear();
        test_support::StreamFeedToEnd feed(stream_id);
        // At most 1000 passes of 0.05 s, 50 s of manual time; a feed that never closes is reported
        // below instead of looping for ever.
        for (int pass = 0; pass < 1000 && feed.IsOpen(); ++pass) {
            manual_.AdvanceSeconds(0.05);
            clock_.Tick();
            loop_.DispatchEvents();
        }
        // An expectation rather than an assertion: a fatal assertion returns without a value,
        // which a function answering a vector cannot do.
        EXPECT_FALSE(feed.IsOpen()) << "the stream did not end";
        std::vector<ChunkCall> complete;
        for (const ChunkCall& call : log_) {
            if (call.kind == ChunkCall::Kind::kComplete) complete.push_back(call);
        }
        return complete;
    }

    // The reader is given a pointer and a length, so callers keep the bodies in a local variable
    // while they read.
    static DataReader Reader(const std::vector<uint8_t>& body) {
        return DataReader(body.data(), static_cast<uint32_t>(body.size()), 0x4949);
    }
    // Starting from -1 keeps a read that stores nothing from looking like a 0. Each call consumes
    // one 16-bit value, so a bare call steps over a field that is not checked.
    static int16_t Int(DataReader& reader) {
        int16_t value = -1;
        reader.ReadInt16(value);
        return value;
    }
    // A declarations record that activates the actors in order; what follows
    // is left to read.
    static void ExpectActivates(DataReader& reader, std::span<const int16_t> ids) {
        // One tag, then two values an actor: three ids take seven values. The reader then stands
        // on whatever follows in the same record.
        EXPECT_EQ(Int(reader), kDeclarations);
        for (const int16_t id : ids) {
            EXPECT_EQ(Int(reader), kActivateActor);
            EXPECT_EQ(Int(reader), id);
        }
    }
    static std::string Text(DataReader& reader) {
        String value;
        reader.ReadString(value);
        return value.ToStdString();
    }

    // The order of the members matters: the clock is in scope before the engine's objects are
    // made, and log_ exists before the handler that writes to it.
    platform::ManualClock manual_{1'000'000};
    platform::ScopedClock scope_{manual_};
    ListenerRegistry listeners_;
    EventLoop loop_;
    Clock clock_;
    test_support::TempRoot root_;
    StreamRegistry registry_;
    std::vector<ChunkCall> log_;
    test_support::RecordingChunkHandler handler_{kChunkId, log_};
};

TEST_F(SampleTitleTest, TheBootStreamCarriesACompleteTitleHeaderTheSharedActorsAndTheFirstScreen) {
    WriteSampleTitle(root_.Path() / "title");
    // The calls are kept beside their bodies because only they tell where a chunk ends in the
    // file.
    const auto calls = FeedCalls(kBootStreamId);
    const auto bodies = test_support::CompleteBodies(calls);
    // The four are the title header, the shared actors, their activation and the first screen. The
    // count is asserted because the bodies are indexed below.
    ASSERT_EQ(bodies.size(), 4u);
    // The shared actors are declared and activated within the block the
    // player reads before the title's document is made.
    EXPECT_LE(calls[2].info.end, ContextManager::kFeedBlockSize);

    // The header is read strictly in sequence by one reader. A field read too often or left out
    // would shift the ones after it, so unchecked fields are still read.
    DataReader header = Reader(bodies[0]);
    EXPECT_EQ(Int(header), kTitleHeader);
    EXPECT_EQ(Int(header), kTitleRecord);
    EXPECT_EQ(Text(header), "Vardo Speedline");
    Version version;
    header.ReadVersion(version);
    EXPECT_EQ(version, (Version{3, 7, 0}));
    // Two strings follow the version; they are only stepped over.
    Text(header);
    Text(header);
    EXPECT_EQ(Int(header), kActorTable);
    EXPECT_EQ(Int(header), kDeclaredActorCount);
    EXPECT_EQ(Int(header), kFunctionTable);
    EXPECT_EQ(Int(header), kFunctionCount);
    EXPECT_EQ(Int(header), kGlobals);
    EXPECT_EQ(Int(header), kGlobalCount);

    // The file table and the stream directory, read as the engine reads them.
    FileNameTable files;
    EXPECT_EQ(Int(header), kFileTable);
    // The engine's own table reads on from the same reader, and must stop exactly where the stream
    // directory begins for the next tag to match.
    files.ReadFileTable(header);
    std::string name;
    for (const auto& [id, expected] :
         {std::pair{kBootFileId, kBootFileName}, std::pair{kProfileFileId, kProfileFileName},
          std::pair{kContextFileId, kContextFileName}, std::pair{kSecondContextFileId, kSecondContextFileName},
          std::pair{kFirstAmbientFileId, kFirstAmbientFileName},
          std::pair{kSecondAmbientFileId, kSecondAmbientFileName}, std::pair{kHubContextFileId, kHubContextFileName}}) {
        ASSERT_EQ(files.GetFileName(id, name, false), 0);
        EXPECT_EQ(name, expected);
    }
    // The directory is built on the file table just read, so a lookup can turn a stream into a
    // file id and that file's name.
    StreamDirectory directory(files);
    EXPECT_EQ(Int(header), kStreamDirectory);
    directory.ReadStreamDirectory(header);
    // Starts at 1 so that the first 0 found below must have been stored by the lookup.
    uint32_t offset = 1;
    uint16_t file_id = 0;
    for (const auto& [stream, file] : {std::pair{kFirstScreenStreamId, kContextFileId},
                                       std::pair{kSecondScreenStreamId, kSecondContextFileId},
                                       std::pair{kFirstAmbientStreamId, kFirstAmbientFileId},
                                       std::pair{kSecondAmbientStreamId, kSecondAmbientFileId},
                                       std::pair{kHubStreamId, kHubContextFileId}}) {
        ASSERT_EQ(directory.Lookup(stream, offset, file_id, name), 0);
        EXPECT_EQ(file_id, file);
        EXPECT_EQ(offset, 0u);
    }

    // A context declaration for each screen, named, needing nothing; each
    // screen's pair.
    EXPECT_EQ(Int(header), kContextDeclarations);
    EXPECT_NE(Int(header), 0) << "count marker";
    // The marker before the first declaration is read outside the loop; the last line of a turn
    // reads the one before the next. The first two contexts are thus followed by 1, the hub by the
    // end of the list.
    for (const auto& [context, stream, context_name] :
         {std::tuple{kFirstScreenContextId, kFirstScreenStreamId, kFirstScreenContextName},
          std::tuple{kSecondScreenContextId, kSecondScreenStreamId, kSecondScreenContextName},
          std::tuple{kHubContextId, kHubStreamId, kHubContextName}}) {
        Int(header);
        EXPECT_EQ(Int(header), context);
        Int(header);
        EXPECT_EQ(Int(header), stream);
        EXPECT_EQ(Int(header), kContextName);
        EXPECT_EQ(Text(header), context_name);
        EXPECT_EQ(Int(header), context == kHubContextId ? kEnd : 1) << "another declaration, or the end";
    }
    EXPECT_EQ(Int(header), kScreenContextPairs);
    // A pair takes five values, of which the third is the screen and the fifth its context. Both
    // are compared with one number, so a screen's actor and its context share an id in this title.
    for (const int16_t screen : {kFirstScreenActorId, kSecondScreenActorId, kHubScreenActorId}) {
        EXPECT_NE(Int(header), 0) << "marker";
        Int(header);
        EXPECT_EQ(Int(header), screen);
        Int(header);
        EXPECT_EQ(Int(header), screen) << "its own context";
    }
    // The first end closes the list of pairs and the second the header itself. The error flag is
    // asked once, after the last read.
    EXPECT_EQ(Int(header), kEnd);
    EXPECT_EQ(Int(header), kEnd) << "the header ends";
    EXPECT_FALSE(header.HasError());

    // The shared actors, of no context, the keyboard cover first by its
    // name; then their activation.
    DataReader shared = Reader(bodies[1]);
    EXPECT_EQ(Int(shared), kDeclarations);
    EXPECT_EQ(Int(shared), kCreateActor);
    EXPECT_EQ(Int(shared), 0) << "no context";
    Int(shared);
    EXPECT_EQ(Int(shared), kKeyboardCoverId);
    EXPECT_EQ(Int(shared), kContextName);
    EXPECT_EQ(Text(shared), RootDocument::kKeyboardCoverName);
    // Only the start of this body is read, up to the cover's name, so the flag speaks for that
    // part alone.
    EXPECT_FALSE(shared.HasError());
    DataReader activation = Reader(bodies[2]);
    ExpectActivates(activation, kSharedActivated);
    EXPECT_EQ(Int(activation), kEnd);
    EXPECT_FALSE(activation.HasError());

    DataReader declarations = Reader(bodies[3]);
    EXPECT_EQ(Int(declarations), kDeclarations);
    EXPECT_EQ(Int(declarations), kFirstScreen);
    Int(declarations);
    EXPECT_EQ(Int(declarations), kFirstScreenActorId);
    // The cursors: the range, the system arrow, the hand and none by name.
    EXPECT_EQ(Int(declarations), 12);
    EXPECT_EQ(Int(declarations), kArrowCursorId);
    EXPECT_EQ(Int(declarations), kNoCursorId);
    // The value after 21 tells the two forms apart: 0 is followed by the cursor's id and a system
    // number, 1 by an id and a name.
    for (const int expected : {21, 0, int(kArrowCursorId), int(int16_t(kSystemArrow))}) {
        EXPECT_EQ(Int(declarations), expected);
    }
    for (const auto& [id, cursor_name] : {std::pair{kHandCursorId, kHandCursorName}, std::pair{kNoCursorId, kNoCursorName}}) {
        EXPECT_EQ(Int(declarations), 21);
        EXPECT_EQ(Int(declarations), 1) << "a cursor by name";
        EXPECT_EQ(Int(declarations), id);
        // The length is stored ahead of the name and does not count a terminator. The name is then
        // read into 32 bytes, which it must fit with its terminator.
        EXPECT_EQ(Int(declarations), static_cast<int16_t>(std::string_view(cursor_name).size()));
        char read[32] = {};
        declarations.ReadCString(read);
        EXPECT_STREQ(read, cursor_name);
    }
    // The display's longest fade, and its target palette: 768 bytes as they stand.
    EXPECT_EQ(Int(declarations), 1403);
    Time longest;
    declarations.ReadTime(longest);
    EXPECT_DOUBLE_EQ(longest.seconds, kLongestFadeSeconds);
    EXPECT_EQ(Int(declarations), 1450);
    uint8_t colours[768];
    // 256 entries of three bytes make 768. They are taken from the stream beneath the reader, as
    // plain bytes without a conversion.
    ASSERT_TRUE(declarations.Stream().Read(colours, sizeof colours));
    EXPECT_EQ(colours[0] + colours[1] + colours[2], 0) << "entry 0 black";
    // Entry 255 starts at byte 255 * 3 = 765. The AND is 255 only if the three bytes are, just as
    // the sum above is 0 only if its three are.
    EXPECT_EQ(colours[765] & colours[766] & colours[767], 255) << "entry 255 white";
    EXPECT_EQ(Int(declarations), kEnd);
    EXPECT_FALSE(declarations.HasError());
}

TEST_F(SampleTitleTest, TheContextStreamLoadsTheFirstScreensContextAndEndsWithItsCompletion) {
    WriteSampleTitle(root_.Path() / "title");
    const auto bodies = Feed(kFirstScreenStreamId);
    // The first chunk loads the context and declares the actors; the second activates them and
    // reports the context complete.
    ASSERT_EQ(bodies.size(), 2u);
    DataReader opening = Reader(bodies[0]);
    EXPECT_EQ(Int(opening), kDeclarations);
    EXPECT_EQ(Int(opening), kLoadContext);
    EXPECT_EQ(Int(opening), kFirstScreenContextId);
    EXPECT_EQ(Int(opening), kNameLoadedContext);
    EXPECT_EQ(Int(opening), kFirstScreenContextId);
    EXPECT_EQ(Text(opening), kFirstScreenContextName);
    // The display's target palette: the screen's colours, which its fade-in
    // brings in.
    EXPECT_EQ(Int(opening), 1450);
    std::vector<uint8_t> colours(768);
    ASSERT_TRUE(opening.Stream().Read(colours.data(), colours.size()));
    EXPECT_EQ(colours, FirstScreenColours());
    // Then the screen actor: its own context's id and name, the arrow.
    for (const int expected : {int(kCreateActor), int(kFirstScreenContextId), 1, int(kFirstScreenActorId), 34, int(kArrowCursorId)}) {
        EXPECT_EQ(Int(opening), expected);
    }
    EXPECT_EQ(Int(opening), kContextName);
    EXPECT_EQ(Text(opening), kFirstScreenContextName);
    // (its entered handler, and the other actors, follow)
    DataReader closing = Reader(bodies[1]);
    // The completion must come after the activations, in the same record, so the context is not
    // reported complete before its actors are active.
    ExpectActivates(closing, kFirstScreenActivated);
    EXPECT_EQ(Int(closing), kContextComplete);
    EXPECT_EQ(Int(closing), kFirstScreenContextId);
    EXPECT_EQ(Int(closing), kEnd);
    EXPECT_FALSE(opening.HasError() || closing.HasError());

    // An empty stream must still reach its end, since Feed also checks that it closed. The list is
    // empty because the log of the feed before was cleared.
    EXPECT_TRUE(Feed(kProfileStreamId).empty()) << "the profile stream holds no chunks yet";
}

TEST_F(SampleTitleTest, TheWritersOptionsAndTheInstallSetting) {
    SampleTitleOptions options;
    // One digit away from the 3.7.0 found with the default options, so the version read back must
    // have come from these options.
    options.version = {3, 7, 1};
    WriteSampleTitle(root_.Path() / "title", options);
    const auto bodies = Feed(kBootStreamId);
    ASSERT_FALSE(bodies.empty());
    DataReader header = Reader(bodies[0]);
    Int(header);
    Int(header);
    Text(header);
    Version version;
    header.ReadVersion(version);
    EXPECT_EQ(version, (Version{3, 7, 1}));

    // The title is written again over the same folder. The damage shows as an exception out of the
    // feed while its events are dispatched, not as an empty list of chunks.
    options.damaged_boot_header = true;
    WriteSampleTitle(root_.Path() / "title", options);
    EXPECT_THROW(Feed(kBootStreamId), EX_StreamHeaderInvalidHeader);

    const std::string installed = (root_.Path() / "title" / kContextFileName).string();
    const std::string settings = WriteInstallSetting(installed);
    EXPECT_EQ(settings, (root_.DriveC() / "WINDOWS" / "Vardo_Speedline.INI").string());
    // The file's name has an underscore where the section's has a space. Reading the setting back
    // by name shows that the path answered above is the file that the profile functions use.
    EXPECT_EQ(platform::ReadProfileString("Vardo_Speedline.INI", "Vardo Speedline", "INSTALL"), installed);
}

}  // namespace
}  // namespace vardo
