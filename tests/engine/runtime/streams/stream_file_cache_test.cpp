/*
 * Drives StreamFileCache through whole copies and checks the files on disk, the stream directory
 * and the events the requesting actor hears. The fixture writes source streams below a temporary
 * root, asks for copies through Request, and moves time on with Pass or RunUntilIdle. A request
 * can finish, fail or queue before it returns, but its events reach the listener only in a later
 * pass, so tests pass once more before they compare Outcomes. Pauses are caused by opening feeds
 * on a source stream, failures by cutting source files short or limiting file size. Expected file
 * contents are built again with the builder that made the source, plus one zero byte for each
 * copy.
 */
#include "engine/runtime/streams/stream_file_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/runtime/title/actor_event.h"
#include "engine/runtime/streams/audio_pump.h"
#include "engine/runtime/events/clock.h"
#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/io/path_prefixes.h"
#include "engine/runtime/streams/stream_feed.h"
#include "engine/runtime/streams/stream_registry.h"
#include "platform/clock.h"
#include "platform/temporary_folder.h"
#include "tests/support/recording_chunk_handler.h"
#include "tests/support/recording_feed_listener.h"
#include "tests/support/recording_listener.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/stream_file_builder.h"
#include "tests/support/manual_clock_engine.h"
#include "tests/support/temp_root.h"

namespace vardo {
namespace {

using Bytes = std::vector<uint8_t>;
using test_support::ChunkCall;
using test_support::FeedNotice;
using test_support::FileSizeLimit;

// Request puts these ids into the three events it hands to the cache, and Outcomes reads them back
// from the events delivered. They tell the outcomes apart, while the actor id tells which request
// an outcome belongs to.
constexpr uint32_t kFailed = 35;
constexpr uint32_t kCompleted = 36;
constexpr uint32_t kStarted = 37;
// Data lengths are given in the copier's own blocks, because the tests reason in blocks: two are
// copied within the request, the others on the clock.
constexpr uint32_t kBlock = StreamCopier::kBlockSize;

// An outcome as the requesting actor receives it.
struct Outcome {
    uint32_t event_id;
    uint16_t actor_id;
    // EXPECT_EQ on whole vectors of outcomes needs this comparison, so a test checks order, count
    // and addressee in one step.
    bool operator==(const Outcome&) const = default;
};

// Lets a failed comparison print event ids and actors instead of raw bytes. It has to stay in the
// namespace of Outcome for GoogleTest to find it.
std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << "{" << o.event_id << ", actor " << o.actor_id << "}";
}

// The i * 7 part alone repeats after 256 bytes, so i >> 9 shifts the pattern by one every 512
// bytes; a block copied to the wrong place then shows up as a mismatch. With seed 1, byte 0 is 1,
// byte 1 is 8, and byte 512 is 1 + 3584 + 1 = 3586, cut to 2.
Bytes Pattern(size_t size, uint8_t seed) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 9));
    return bytes;
}

Bytes FileBytes(const std::filesystem::path& path) {
    const std::string text = test_support::TempRoot::Read(path);
    return Bytes(text.begin(), text.end());
}

// from + count must not exceed the size of the vector, since the iterators are not checked here.
Bytes Slice(const Bytes& bytes, size_t from, size_t count) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                 bytes.begin() + static_cast<std::ptrdiff_t>(from + count));
}

class CountingPump final : public AudioPump {
public:
    void Pump(uint32_t milliseconds) override {
        // Counted before the hook runs, so the hook sees 1 for the first pump. Tests that act on
        // the second pump depend on this, and setting calls to 0 starts the numbering again.
        ++calls;
        last_milliseconds = milliseconds;
        if (on_pump) on_pump(calls);
    }
    int calls = 0;
    uint32_t last_milliseconds = 0;
    std::function<void(int call)> on_pump;
};

struct FixedRate final : CopyRateSource {
    // With the rate equal to one block, seconds on the manual clock count blocks: Pass(1.0) makes
    // one block due, Pass(0.25) a quarter of one.
    uint32_t PlayFeedRate() const override { return rate; }
    uint32_t rate = kBlock;  // one block a second
};

// A started feed on a copy, its DATA chunks taken by a recording handler.
class CopyReader {
public:
    // Handler and listener are in place before Start, so no chunk or notice of the feed can be
    // missed. Opening the feed happens in the initialiser list, after the log and the handler
    // exist.
    CopyReader(StreamRegistry& registry, uint16_t copy, uint32_t block_size)
        : registry_(registry), handler_("DATA", log_), feed_(registry.OpenFeed(copy, 0, block_size)) {
        registry_.RegisterChunkHandler(&handler_);
        feed_->Listeners().Subscribe(&listener_);
        feed_->Start();
    }
    // The listener is taken off while the feed still exists, then the feed is closed, and the
    // handler goes last, when this feed can no longer bring it chunks. Afterwards neither the feed
    // nor the registry points to a member of this object.
    ~CopyReader() {
        feed_->Listeners().Unsubscribe(&listener_);
        registry_.CloseFeed(feed_);
        registry_.UnregisterChunkHandler(&handler_);
    }
    // The registry and the feed hold the addresses of handler_ and listener_, so a copied reader
    // would share a feed it does not own and close it twice.
    CopyReader(const CopyReader&) = delete;
    CopyReader& operator=(const CopyReader&) = delete;

    // Stays true once a kEnded notice has been recorded, which makes it fit to end a loop of
    // passes.
    bool Ended() const { return listener_.Count(FeedNotice::Kind::kEnded) > 0; }
    std::vector<Bytes> Bodies() const { return test_support::CompleteBodies(log_); }

private:
    StreamRegistry& registry_;
    // Must be declared before handler_, which is given this log in its constructor; members are
    // built in the order of their declaration.
    std::vector<ChunkCall> log_;
    test_support::RecordingChunkHandler handler_;
    test_support::RecordingFeedListener listener_;
    StreamFeed* feed_;
};

// The engine around a cache, on a manual clock: a pass advances the time,
// ticks the clock and delivers the events, as one pass of the main loop does.
// Source streams are files of the data folder; the cache's files go to a
// private folder of the test.
class StreamFileCacheTest : public ::testing::Test, protected test_support::ManualClockEngine {
protected:
    // The listener is registered before a cache exists, so it hears the events from the first
    // request on. The cache gets only a raw pointer to the folder, which the fixture goes on
    // owning.
    StreamFileCacheTest() : ManualClockEngine(10'000'000) {
        outcomes_listener.Register();
        folder = platform::PosixTemporaryFolder::Open((root.Path() / "private").string());
        MakeCache();
    }
    // The cache goes first, while the registry, the folder and the rate source it was given still
    // exist.
    ~StreamFileCacheTest() override { cache.reset(); }

    // Call it with `cache` empty: make_unique would finish building the new cache before the
    // assignment destroys the old one, and both would be known to the registry for a while. The
    // rate source has to be set on every new cache.
    void MakeCache() {
        cache = std::make_unique<StreamFileCache>(registry, folder.get());
        cache->SetCopyRateSource(&rate);
    }

    // Passes of a second until the cache is idle and its events delivered.
    void RunUntilIdle(int limit = 100) {
        // The limit turns a cache that never gets idle into a failed check in the caller instead
        // of an endless loop. When the cache is idle from the start the loop makes no pass, and
        // the single pass after it delivers the events still waiting.
        for (int i = 0; i < limit && cache->State() != StreamFileCache::kIdle; ++i) Pass(1.0);
        Pass();
    }

    // A stream whose data are `data_length` raw bytes.
    static StreamFileBuilder Source(uint32_t data_length, uint8_t seed = 1) {
        // The tests count on 36 bytes of header before the data, so Source(100) gives a file of
        // 136 bytes. Different seeds keep the contents of two sources apart, which shows a copy
        // made from the wrong one.
        StreamFileBuilder stream(ByteOrder::LittleEndian);
        stream.RawData(Pattern(data_length, seed));
        return stream;
    }

    // A stream of `count` DATA chunks of growing sizes; their bodies go to `bodies`.
    static StreamFileBuilder DataChunks(ByteOrder order, size_t count, size_t first_size, size_t growth,
                                        uint8_t& seed, std::vector<Bytes>& bodies) {
        StreamFileBuilder stream(order);
        for (size_t i = 0; i < count; ++i) {
            // The seed is raised before each body and belongs to the caller, so bodies differ
            // within a stream and between calls. Sizes grow evenly: 7 chunks from 45000 with
            // growth 3001 run from 45000 to 63006 bytes. Bodies are appended, so the caller passes
            // an empty vector for each stream.
            bodies.push_back(Pattern(first_size + i * growth, ++seed));
            stream.Chunk("DATA", bodies.back());
        }
        return stream;
    }

    // Writes the file, gives it the next file id and puts one stream at its offset 0. The id is
    // part of the name, and tests use this: the first source of a test is file 1, "source1.stm".
    uint16_t AddSource(const StreamFileBuilder& stream) {
        const uint16_t file_id = next_file_id_++;
        const std::string name = "source" + std::to_string(file_id) + ".stm";
        stream.WriteTo(root.Path() / name);
        registry.Files().AddFile(file_id, name, true);
        const uint16_t stream_id = registry.Directory().NextStreamId();
        registry.Directory().AddStream(stream_id, file_id, 0);
        return stream_id;
    }

    // The host path of a source stream's file.
    std::filesystem::path SourcePath(uint16_t stream_id) {
        uint32_t offset = 0;
        uint16_t file_id = 0;
        std::string name;
        // Lookup answers 0 when the stream is known and fills in the name with the path that can
        // be opened on the host; Placed reads the answer the same way.
        EXPECT_EQ(registry.Directory().Lookup(stream_id, offset, file_id, name), 0);
        return name;
    }

    // The result is 0 when the copy was started or queued, even if it failed after its start, and
    // 1 when the request was refused. A refused request has copy stream id 0.
    struct Answer {
        int result;
        uint16_t copy_stream_id;
    };

    // A request as an actor makes it: its three outcome events addressed to itself.
    Answer Request(uint16_t source, uint16_t file_id, uint16_t actor) {
        // The id is preset to 0xFFFF so that a refusal which left it unwritten would not pass for
        // the 0 the tests expect.
        Answer answer{0, 0xFFFF};
        // The events are handed over in the order started, completed, failed. All three have the
        // same type, so the compiler would not notice two of them exchanged; the tests would see
        // the wrong ids.
        answer.result = cache->RequestCopy(source, file_id, std::make_unique<ActorEvent>(actor, 1, kStarted),
                                           std::make_unique<ActorEvent>(actor, 1, kCompleted),
                                           std::make_unique<ActorEvent>(actor, 1, kFailed), answer.copy_stream_id);
        return answer;
    }

    // Gives what was delivered since `received` was last cleared, in order of delivery. The cast
    // to a reference throws if an event of another class got into the list.
    std::vector<Outcome> Outcomes() const {
        std::vector<Outcome> out;
        for (const auto& event : outcomes_listener.received) {
            const auto& actor_event = dynamic_cast<const ActorEvent&>(*event);
            out.push_back({actor_event.EventId(), actor_event.ActorId()});
        }
        return out;
    }

    // The id must be one that NewTempFile gave out, because the result is dereferenced unchecked.
    // The path stays available after Shutdown, where a test uses it to see that the files are
    // gone.
    std::filesystem::path PathOf(uint16_t file_id) const { return *cache->TempFilePath(file_id); }

    // Where the directory puts the stream: (file id, offset), or nothing.
    std::optional<std::pair<uint16_t, uint32_t>> Placed(uint16_t stream_id) {
        // No value means the directory does not know the id: the copy is still queued, has failed,
        // or its file was forgotten.
        uint32_t offset = 0;
        uint16_t file_id = 0;
        std::string name;
        if (registry.Directory().Lookup(stream_id, offset, file_id, name) != 0) return std::nullopt;
        return std::make_pair(file_id, offset);
    }

    test_support::RecordingListener outcomes_listener{kActorEventType};
    std::unique_ptr<platform::PosixTemporaryFolder> folder;
    CountingPump pump;
    FixedRate rate;
    std::unique_ptr<StreamFileCache> cache;

private:
    uint16_t next_file_id_ = 1;
};

TEST_F(StreamFileCacheTest, ACopyOfAtMostTwoBlocksIsDoneWithinItsRequestStartAnnouncedFirst) {
    struct Case {
        uint32_t data_length;
        int pumps;  // one as the copy starts, one per block
    };
    // The pump runs once at the start and once for each block: no data gives 1, 100 bytes are one
    // short block and give 2, two full blocks give 3.
    const Case cases[] = {{0, 1}, {100, 2}, {2 * kBlock, 3}};
    uint16_t actor = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data_length);
        // All cases share one fixture, so the events and pump calls of the case before must go
        // first.
        outcomes_listener.received.clear();
        pump.calls = 0;
        const StreamFileBuilder stream = Source(c.data_length, static_cast<uint8_t>(actor));
        const uint16_t source = AddSource(stream);
        const uint16_t file = cache->NewTempFile();

        // Taken before the request, which itself raises the highest stream id.
        const uint16_t expected_id = static_cast<uint16_t>(registry.Directory().HighestStreamId() + 1);
        const Answer answer = Request(source, file, actor);
        EXPECT_EQ(answer.result, 0);
        EXPECT_EQ(answer.copy_stream_id, expected_id);
        // The request has already returned with the copy complete; no pass has run yet. The pass
        // below only delivers the two events.
        EXPECT_EQ(cache->State(), StreamFileCache::kIdle);
        EXPECT_FALSE(cache->IsPending(answer.copy_stream_id));
        EXPECT_EQ(pump.calls, c.pumps);
        EXPECT_EQ(pump.last_milliseconds, 1200u);
        Pass();
        EXPECT_EQ(Outcomes(), (std::vector<Outcome>{{kStarted, actor}, {kCompleted, actor}}));

        // The copy is the source stream, then the byte that claimed its room.
        const Bytes source_bytes = stream.Build();
        Bytes expected = source_bytes;
        expected.push_back(0);
        EXPECT_EQ(FileBytes(PathOf(file)), expected);
        // The offset is 0 because each case copies into a temporary file of its own.
        EXPECT_EQ(Placed(answer.copy_stream_id), std::make_pair(file, 0u));
        EXPECT_TRUE(cache->HoldsCopy(answer.copy_stream_id));
        EXPECT_FALSE(cache->HoldsCopy(source));
        ++actor;
    }
}

TEST_F(StreamFileCacheTest, LongerCopiesGoOnBlockByBlockOnTheClock) {
    // Four blocks, the last of 100 bytes: two go within the request, the third on the next pass,
    // the fourth once a full second has gone by.
    const StreamFileBuilder stream = Source(3 * kBlock + 100);
    const uint16_t source = AddSource(stream);
    const uint16_t file = cache->NewTempFile();
    const Answer answer = Request(source, file, 7);
    ASSERT_EQ(answer.result, 0);
    const uint16_t copy = answer.copy_stream_id;

    EXPECT_EQ(cache->State(), StreamFileCache::kCopying);
    EXPECT_EQ(cache->CopyStreamId(), copy);
    // The count includes the 36 header bytes, and it is known only under the id of the copy, not
    // under that of the source.
    EXPECT_EQ(cache->BytesCopiedSoFar(copy), 36 + 2 * kBlock) << "two blocks at once";
    EXPECT_EQ(cache->BytesCopiedSoFar(source), std::nullopt);

    Pass();  // the copier's first block goes on the next pass
    EXPECT_EQ(cache->BytesCopiedSoFar(copy), 36 + 3 * kBlock);
    EXPECT_EQ(Outcomes(), (std::vector<Outcome>{{kStarted, 7}}));
    Pass(0.9);
    EXPECT_EQ(cache->BytesCopiedSoFar(copy), 36 + 3 * kBlock) << "32767 bytes a second";
    // 0.9 and 0.1 make up the second that one block costs at this rate, so the last 100 bytes go
    // now and not a pass earlier.
    Pass(0.1);
    EXPECT_EQ(cache->State(), StreamFileCache::kIdle);
    Pass();
    EXPECT_EQ(Outcomes(), (std::vector<Outcome>{{kStarted, 7}, {kCompleted, 7}}));

    Bytes expected = stream.Build();
    expected.push_back(0);
    EXPECT_EQ(FileBytes(PathOf(file)), expected);
}

TEST_F(StreamFileCacheTest, QueuedRequestsHaveTheirIdsAtOnceAndRunInTurn) {
    // The second copy ends within its first blocks, inside the completion of
    // the first; the third then starts and must be left running.
    const StreamFileBuilder a = Source(3 * kBlock, 1), b = Source(2 * kBlock, 2), c = Source(3 * kBlock + 5, 3);
    const uint16_t source_a = AddSource(a), source_b = AddSource(b), source_c = AddSource(c);
    const uint16_t file_a = cache->NewTempFile(), file_bc = cache->NewTempFile();

    const Answer copy_a = Request(source_a, file_a, 1);
    const Answer copy_b = Request(source_b, file_bc, 2);
    const Answer copy_c = Request(source_c, file_bc, 3);
    EXPECT_EQ(copy_b.result, 0);
    // Ids are reserved when a request is queued, so the caller can keep them although the
    // directory has no such stream until the copy starts.
    EXPECT_EQ(copy_b.copy_stream_id, copy_a.copy_stream_id + 1);
    EXPECT_EQ(copy_c.copy_stream_id, copy_a.copy_stream_id + 2);
    EXPECT_TRUE(cache->IsPending(copy_b.copy_stream_id));
    EXPECT_TRUE(cache->IsPending(copy_c.copy_stream_id));
    EXPECT_EQ(Placed(copy_b.copy_stream_id), std::nullopt) << "no stream before the copy starts";

    // This one pass copies the third block of the first copy, runs the whole second copy, and
    // starts the third one with its first two blocks.
    Pass();  // the first copy's last block
    EXPECT_EQ(cache->State(), StreamFileCache::kCopying);
    EXPECT_EQ(cache->CopyStreamId(), copy_c.copy_stream_id);
    EXPECT_EQ(cache->BytesCopiedSoFar(copy_c.copy_stream_id), 36 + 2 * kBlock);
    Pass();
    EXPECT_EQ(Outcomes(), (std::vector<Outcome>{{kStarted, 1}, {kCompleted, 1}, {kStarted, 2}, {kCompleted, 2},
                                                {kStarted, 3}}));
    RunUntilIdle();
    EXPECT_EQ(Outcomes().back(), (Outcome{kCompleted, 3}));
    EXPECT_EQ(Outcomes().size(), 6u);

    // The file holds both copies one after the other, each a stream at its offset.
    const Bytes both = FileBytes(PathOf(file_bc));
    const Bytes bytes_b = b.Build(), bytes_c = c.Build();
    // A copy begins right behind the zero byte that ends the one before it, hence the 1.
    const uint32_t offset_c = static_cast<uint32_t>(bytes_b.size() + 1);
    EXPECT_EQ(Placed(copy_b.copy_stream_id), std::make_pair(file_bc, 0u));
    EXPECT_EQ(Placed(copy_c.copy_stream_id), std::make_pair(file_bc, offset_c));
    // Must be an ASSERT: the slices below would run past the end of a shorter file.
    ASSERT_EQ(both.size(), offset_c + bytes_c.size() + 1);
    EXPECT_EQ(Slice(both, 0, bytes_b.size()), bytes_b);
    EXPECT_EQ(Slice(both, offset_c, bytes_c.size()), bytes_c);
}

TEST_F(StreamFileCacheTest, EveryRefusedRequestHearsThatItFailed) {
    const StreamFileBuilder long_one = Source(4 * kBlock, 1);
    const uint16_t running = AddSource(long_one), waiting = AddSource(Source(10, 2)), last = AddSource(Source(10, 3));
    const uint16_t file = cache->NewTempFile(), other = cache->NewTempFile();
    const uint16_t not_a_cache_file = 1;  // a source file of the title: never written

    // Four blocks keep this copy in progress while the requests below arrive, so they are queued
    // or refused rather than started.
    ASSERT_EQ(Request(running, file, 1).result, 0);
    EXPECT_EQ(Request(waiting, file, 2).result, 0);
    const Answer again = Request(waiting, other, 3);
    EXPECT_EQ(again.result, 1) << "the same source is waiting already";
    EXPECT_EQ(again.copy_stream_id, 0);
    EXPECT_EQ(Request(last, not_a_cache_file, 4).result, 0) << "queued: its file is opened when it starts";
    const Answer after = Request(last, other, 5);  // the same source as the one just queued
    EXPECT_EQ(after.result, 1);
    // Only the requests of actors 2 and 4 wait; the refused ones left nothing in the queue.
    EXPECT_EQ(cache->PendingCount(), 2);

    RunUntilIdle();
    // Actors 3 and 5 are refused at the request and hear it while the first copy is still going.
    // Actor 4 was accepted into the queue and hears of the failure only when its turn comes, after
    // the copy for actor 2.
    EXPECT_EQ(Outcomes(), (std::vector<Outcome>{{kStarted, 1},
                                                {kFailed, 3},
                                                {kFailed, 5},
                                                {kCompleted, 1},
                                                {kStarted, 2},
                                                {kCompleted, 2},
                                                {kFailed, 4}}));
    EXPECT_EQ(FileBytes(root.Path() / "source1.stm"), long_one.Build()) << "the title's file is untouched";

    // When idle: a request that cannot start answers 1 and hears 35 as well.
    outcomes_listener.received.clear();
    // The earlier request for this source failed at its start and left no copy, so the target file
    // that cannot be opened is what refuses this one.
    const Answer unopenable = Request(last, 999, 6);
    EXPECT_EQ(unopenable.result, 1);
    EXPECT_EQ(unopenable.copy_stream_id, 0);
    // A source that has a copy already would make a second entry that loses its events.
    const Answer copied = Request(waiting, other, 7);
    EXPECT_EQ(copied.result, 1);
    Pass();
    EXPECT_EQ(Outcomes(), (std::vector<Outcome>{{kFailed, 6}, {kFailed, 7}}));
    EXPECT_EQ(cache->State(), StreamFileCache::kIdle);
}

TEST_F(StreamFileCacheTest, ACopyThatDoesNotFitFailsAtOnce) {
    // The limit counts the whole copy, header included; "fits" means less than
    // the free room. The sources are sparse: only the header is written.
    const auto sparse_source = [&](uint32_t data_length) {
        StreamFileBuilder stream(ByteOrder::LittleEndian);
        // The builder gets no data; the header alone claims them, as a list size of the data
        // length plus 4. The file is then stretched to the length claimed, so that the source
        // really has that many bytes.
        stream.OverrideListSize(data_length + 4);
        const uint16_t id = AddSource(stream);
        std::filesystem::resize_file(root.Path() / ("source" + std::to_string(id) + ".stm"), 36 + data_length);
        return id;
    };
    // With its 36 header bytes this source has exactly 40,960,000 bytes, which is not less than
    // the free room. The next one has 40,959,999 and fits; its closing zero byte then brings the
    // file to 40,960,000, as checked below.
    const uint16_t too_big = sparse_source(40'959'964);
    const uint16_t just_fits = sparse_source(40'959'963);
    const uint16_t file = cache->NewTempFile();

    const Answer refused = Request(too_big, file, 1);
    EXPECT_EQ(refused.result, 1);
    EXPECT_EQ(refused.copy_stream_id, 0);
    EXPECT_EQ(std::filesystem::file_size(PathOf(file)), 0u);
    EXPECT_EQ(cache->CopyCount(), 0);

    const Answer fits = Request(just_fits, file, 2);
    EXPECT_EQ(fits.result, 0);
    EXPECT_EQ(cache->State(), StreamFileCache::kCopying);
    EXPECT_EQ(std::filesystem::file_size(PathOf(file)), 40'960'000u);
    // Stops the copy, so the test need not run through about 40 MB. A forgotten copy sends neither
    // a completed nor a failed event.
    cache->ForgetFile(file);
    Pass();
    EXPECT_EQ(Outcomes(), (std::vector<Outcome>{{kFailed, 1}, {kStarted, 2}}));
}

TEST_F(StreamFileCacheTest, FeedsReadingTheCdPauseTheCopyUntilTheLastCloses) {
    const uint16_t source = AddSource(Source(6 * kBlock));
    const uint16_t cd = AddSource(Source(1000, 9));
    const Answer answer = Request(source, cache->NewTempFile(), 1);
    const uint16_t copy = answer.copy_stream_id;
    Pass();
    // Three blocks by now: two from the request and one from the pass. Three of the six are left
    // for the time after the pause.
    const auto copied = cache->BytesCopiedSoFar(copy);

    StreamFeed* one = registry.OpenFeed(cd, 0, 4096);
    // Two feeds on the same stream count as two, and the copy waits for both to close. Opening a
    // feed is enough, it need not be started.
    StreamFeed* two = registry.OpenFeed(cd, 0, 4096);
    EXPECT_EQ(cache->State(), StreamFileCache::kPaused);
    EXPECT_EQ(cache->PauseCount(), 2);
    StreamFeed* on_copy = registry.OpenFeed(copy, 0, 4096);
    EXPECT_EQ(cache->PauseCount(), 2) << "a feed on a copy reads the disk";
    registry.CloseFeed(on_copy);
    // Five blocks would fall due in these five seconds if the copy were running.
    for (int i = 0; i < 5; ++i) Pass(1.0);
    EXPECT_EQ(cache->BytesCopiedSoFar(copy), copied) << "nothing copied while paused";

    registry.CloseFeed(one);
    EXPECT_EQ(cache->State(), StreamFileCache::kPaused);
    // Read just before the last close, so that the difference is the one pump made on resuming.
    // The block itself follows on the next pass.
    const int pumps = pump.calls;
    registry.CloseFeed(two);
    EXPECT_EQ(cache->State(), StreamFileCache::kCopying);
    EXPECT_EQ(pump.calls, pumps + 1) << "the sound is refilled before copying goes on";
    Pass();
    EXPECT_GT(*cache->BytesCopiedSoFar(copy), *copied) << "the next block at once";
    RunUntilIdle();
    EXPECT_EQ(Outcomes(), (std::vector<Outcome>{{kStarted, 1}, {kCompleted, 1}}));

    // Idle, the feed is counted all the same.
    StreamFeed* late = registry.OpenFeed(cd, 0, 4096);
    // The count has to be kept while idle too, since a copy requested now would have to start
    // paused.
    EXPECT_EQ(cache->PauseCount(), 1);
    EXPECT_EQ(cache->State(), StreamFileCache::kIdle);
    registry.CloseFeed(late);
    EXPECT_EQ(cache->PauseCount(), 0);
}

TEST_F(StreamFileCacheTest, EveryCopyStartsPausedWhileAFeedReadsTheCd) {
    const uint16_t first = AddSource(Source(5 * kBlock, 1)), second = AddSource(Source(4 * kBlock, 2));
    const uint16_t cd = AddSource(Source(1000, 9));
    const uint16_t file = cache->NewTempFile(), other = cache->NewTempFile();

    // A copy requested from idle while a feed reads.
    StreamFeed* one = registry.OpenFeed(cd, 0, 4096);
    // A copy that starts paused still gets its id and announces its start, but skips the two
    // blocks that otherwise go within the request.
    const uint16_t copy_first = Request(first, file, 1).copy_stream_id;
    EXPECT_EQ(cache->State(), StreamFileCache::kPaused);
    EXPECT_EQ(cache->BytesCopiedSoFar(copy_first), 36u) << "only the header";
    StreamFeed* two = registry.OpenFeed(cd, 0, 4096);
    const uint16_t copy_second = Request(second, other, 2).copy_stream_id;
    EXPECT_EQ(cache->PauseCount(), 2);

    // The next copy, started when the running one is forgotten.
    cache->ForgetFile(file);
    EXPECT_EQ(cache->CopyStreamId(), copy_second);
    EXPECT_EQ(cache->State(), StreamFileCache::kPaused);
    EXPECT_EQ(cache->PauseCount(), 2);
    for (int i = 0; i < 5; ++i) Pass(1.0);
    EXPECT_EQ(cache->BytesCopiedSoFar(copy_second), 36u) << "nothing copied while the feeds read";

    // The count goes from 2 to 3, then to 1 and 0. The two feeds closed first were opened before
    // the second copy started, and their closing must still be counted.
    StreamFeed* three = registry.OpenFeed(cd, 0, 4096);
    registry.CloseFeed(one);
    registry.CloseFeed(two);
    EXPECT_EQ(cache->State(), StreamFileCache::kPaused) << "one feed still reads the CD";
    EXPECT_EQ(cache->PauseCount(), 1);
    registry.CloseFeed(three);
    EXPECT_EQ(cache->State(), StreamFileCache::kCopying);
    RunUntilIdle();
    // Actor 1 hears only of the start, because its copy was forgotten and neither completed nor
    // failed.
    EXPECT_EQ(Outcomes(), (std::vector<Outcome>{{kStarted, 1}, {kStarted, 2}, {kCompleted, 2}}));
    Bytes expected = Source(4 * kBlock, 2).Build();
    expected.push_back(0);
    EXPECT_EQ(FileBytes(PathOf(other)), expected);
}

TEST_F(StreamFileCacheTest, AFeedOnTheCopyInProgressReadsItAsItIsWritten) {
    // Blocks smaller and larger than the copier's, and of sizes that make a
    // read begin with bytes left in the feed's buffer and run past it: the
    // room beyond the bytes copied is still a gap of zeros in the cache file.
    const uint32_t block_sizes[] = {4096, 16384, 40000, 131072};
    // Shared by all block sizes, so each round has bodies of its own and bytes left from an
    // earlier round cannot match.
    uint8_t seed = 0;
    for (const uint32_t block_size : block_sizes) {
        SCOPED_TRACE(block_size);
        std::vector<Bytes> bodies;
        const uint16_t source = AddSource(DataChunks(ByteOrder::BigEndian, 7, 45000, 3001, seed, bodies));
        const uint16_t copy = Request(source, cache->NewTempFile(), 1).copy_stream_id;
        // The copy must still be going on when the reader opens its feed, otherwise the feed would
        // only read a finished file.
        ASSERT_EQ(cache->State(), StreamFileCache::kCopying);

        CopyReader reader(registry, copy, block_size);
        for (int i = 0; i < 200 && !reader.Ended(); ++i) {
            // In quarter seconds the copier writes a block about every fourth pass, which lets the
            // feed catch up with it and wait at the edge of the bytes copied.
            Pass(0.25);
            EXPECT_EQ(cache->PauseCount(), 0);
        }
        // Compared whole and in order: a feed reading ahead into the gap would deliver zeros or a
        // wrong chunk header here.
        EXPECT_EQ(reader.Bodies(), bodies);
        EXPECT_EQ(cache->State(), StreamFileCache::kIdle);
    }
}

TEST_F(StreamFileCacheTest, AFeedOnACopyThatStartedPausedReadsItsHeaderAndWaitsForTheData) {
    // Only the header is on the disk while the CD feed reads.
    uint8_t seed = 0;
    std::vector<Bytes> bodies;
    const uint16_t source = AddSource(DataChunks(ByteOrder::LittleEndian, 3, 30000, 1001, seed, bodies));
    StreamFeed* cd = registry.OpenFeed(AddSource(Source(1000, 9)), 0, 4096);
    const uint16_t copy = Request(source, cache->NewTempFile(), 1).copy_stream_id;
    ASSERT_EQ(cache->State(), StreamFileCache::kPaused);

    // An optional keeps the reader alive after the macro that builds it, and emplace is needed as
    // a reader cannot be copied. Its constructor starts the feed, which must not throw although no
    // data are there yet.
    std::optional<CopyReader> reader;
    ASSERT_NO_THROW(reader.emplace(registry, copy, 16384));
    for (int i = 0; i < 3; ++i) Pass(1.0);
    EXPECT_TRUE(reader->Bodies().empty()) << "nothing copied yet";

    registry.CloseFeed(cd);
    for (int i = 0; i < 20 && !reader->Ended(); ++i) Pass(0.25);
    EXPECT_EQ(reader->Bodies(), bodies);
}

TEST_F(StreamFileCacheTest, AFailedBlockEndsTheCopyAndGivesBackItsRoom) {
    const StreamFileBuilder first = Source(100, 1), failing = Source(4 * kBlock, 2), next = Source(50, 3);
    const uint16_t source_first = AddSource(first), source_failing = AddSource(failing), source_next = AddSource(next);
    const uint16_t file = cache->NewTempFile(), other = cache->NewTempFile();

    ASSERT_EQ(Request(source_first, file, 1).result, 0);
    // 36 header bytes, 100 of data and the closing zero byte, 137 in all. The failing copy starts
    // at this offset, and the file must return to this length.
    const uint64_t first_length = std::filesystem::file_size(PathOf(file));
    const uint16_t copy = Request(source_failing, file, 2).copy_stream_id;
    Request(source_next, other, 3);
    ASSERT_EQ(cache->State(), StreamFileCache::kCopying);
    EXPECT_EQ(std::filesystem::file_size(PathOf(file)), first_length + 36 + 4 * kBlock + 1) << "room claimed";
    {
        // The disk fills up just after the blocks written so far.
        FileSizeLimit limit(first_length + 36 + 2 * kBlock + 10);
        Pass();
    }
    EXPECT_EQ(std::filesystem::file_size(PathOf(file)), first_length) << "back to its length before the copy";
    EXPECT_EQ(Placed(copy), std::nullopt);
    EXPECT_FALSE(cache->HoldsCopy(copy));
    Pass();
    EXPECT_EQ(Outcomes(), (std::vector<Outcome>{{kStarted, 1}, {kCompleted, 1}, {kStarted, 2}, {kFailed, 2},
                                                {kStarted, 3}, {kCompleted, 3}}));
    Bytes expected = first.Build();
    expected.push_back(0);
    EXPECT_EQ(FileBytes(PathOf(file)), expected) << "the earlier copy is kept";
}

TEST_F(StreamFileCacheTest, PumpingStopsAtTheFirstFailedBlock) {
    const uint16_t source = AddSource(Source(4 * kBlock));
    const uint16_t file = cache->NewTempFile();
    // Held by pointer because the limit is set inside the pump callback and has to last until the
    // request returns.
    std::unique_ptr<FileSizeLimit> limit;
    // The first pump is the one of the start; the second comes before the
    // first block is written.
    pump.on_pump = [&](int call) {
        // The room is claimed by then, or the 46 bytes allowed would have made the start itself
        // fail. The first block is larger than the 10 bytes left behind the header.
        if (call == 2) limit = std::make_unique<FileSizeLimit>(36 + 10);
    };
    const Answer answer = Request(source, file, 1);
    limit.reset();
    EXPECT_EQ(answer.result, 0) << "the copy had started";
    // A second block would have brought a third pump.
    EXPECT_EQ(pump.calls, 2) << "no second block after the failed one";
    EXPECT_EQ(cache->State(), StreamFileCache::kIdle);
    EXPECT_EQ(std::filesystem::file_size(PathOf(file)), 0u);
    EXPECT_EQ(Placed(answer.copy_stream_id), std::nullopt);
    Pass();
    EXPECT_EQ(Outcomes(), (std::vector<Outcome>{{kStarted, 1}, {kFailed, 1}}));
}

TEST_F(StreamFileCacheTest, AClaimBeyondTheSourceFilesEndCopiesWhatTheFileHolds) {
    // The copy's header tells the length copied, so the copy is a valid
    // stream even with later copies behind it.
    const StreamFileBuilder whole = Source(100, 1);
    StreamFileBuilder claiming = Source(100, 1);
    // The header now claims three blocks more than the 100 bytes that follow it, and the file
    // really ends after those 100.
    claiming.OverrideListSize(100 + 4 + 3 * kBlock);
    const uint16_t file = cache->NewTempFile();
    const Answer answer = Request(AddSource(claiming), file, 1);
    EXPECT_EQ(answer.result, 0);
    const Answer after = Request(AddSource(Source(50, 2)), file, 2);
    EXPECT_EQ(after.result, 0);
    EXPECT_EQ(cache->State(), StreamFileCache::kIdle);
    Pass();
    EXPECT_EQ(Outcomes(), (std::vector<Outcome>{{kStarted, 1}, {kCompleted, 1}, {kStarted, 2}, {kCompleted, 2}}));
    // Compared with the honest stream, not with the claiming one: the header of the copy has to
    // state 100 data bytes. Only the front of the file is compared, since the second copy lies
    // behind it.
    Bytes expected = whole.Build();
    expected.push_back(0);
    EXPECT_EQ(Slice(FileBytes(PathOf(file)), 0, expected.size()), expected);
}

TEST_F(StreamFileCacheTest, ASourceThatFailsEndsOnlyItsCopy) {
    // The source file loses its tail after the copy has begun: in the first
    // blocks pumped at the start, or in one of the blocks on the clock.
    // An unreadable header fails the request at once.
    enum class Failure { kInFirstPump, kOnTheClock, kBadHeader };
    for (const Failure failure : {Failure::kInFirstPump, Failure::kOnTheClock, Failure::kBadHeader}) {
        SCOPED_TRACE(static_cast<int>(failure));
        outcomes_listener.received.clear();
        pump.calls = 0;
        StreamFileBuilder stream = Source(5 * kBlock, 3);
        // The request is refused before a copy starts, so the actor hears of a failure without a
        // start.
        if (failure == Failure::kBadHeader) stream.OverrideListType("dat!");
        const uint16_t source = AddSource(stream);
        const std::filesystem::path source_path = SourcePath(source);
        const uint16_t file = cache->NewTempFile(), other = cache->NewTempFile();
        // The second pump comes after the first block was read.
        pump.on_pump = [&](int call) {
            if (failure == Failure::kInFirstPump && call == 2) {
                // Leaves one full block and 10 bytes, so the second block cannot be read in full.
                std::filesystem::resize_file(source_path, 36 + kBlock + 10);
            }
        };

        Answer answer{};
        ASSERT_NO_THROW(answer = Request(source, file, 1));
        const StreamFileBuilder next = Source(20, 4);
        // Queued behind the copy still running in the clock case; in the other two the first copy
        // is over and this one starts at once.
        const uint16_t copy_next = Request(AddSource(next), other, 2).copy_stream_id;
        if (failure == Failure::kOnTheClock) {
            EXPECT_EQ(cache->State(), StreamFileCache::kCopying);
            // Two blocks were copied within the request; the file is now 5 bytes short of the
            // third.
            std::filesystem::resize_file(source_path, 36 + 3 * kBlock - 5);
            ASSERT_NO_THROW(RunUntilIdle());
        }
        // The callback refers to locals of this round of the loop, so it must be gone before the
        // round ends.
        pump.on_pump = nullptr;
        Pass();

        EXPECT_EQ(answer.result, failure == Failure::kBadHeader ? 1 : 0);
        EXPECT_EQ(cache->State(), StreamFileCache::kIdle);
        EXPECT_EQ(std::filesystem::file_size(PathOf(file)), 0u) << "the room is given back";
        EXPECT_FALSE(cache->HoldsCopy(answer.copy_stream_id));
        // A refused request has id 0, which names no stream to look up.
        if (answer.copy_stream_id != 0) {
            EXPECT_EQ(Placed(answer.copy_stream_id), std::nullopt);
        }
        const std::vector<Outcome> expected =
            failure == Failure::kBadHeader
                ? std::vector<Outcome>{{kFailed, 1}, {kStarted, 2}, {kCompleted, 2}}
                : std::vector<Outcome>{{kStarted, 1}, {kFailed, 1}, {kStarted, 2}, {kCompleted, 2}};
        EXPECT_EQ(Outcomes(), expected);
        // The title goes on: the next copy is made whole.
        EXPECT_EQ(Placed(copy_next), std::make_pair(other, 0u));
        Bytes whole = next.Build();
        whole.push_back(0);
        EXPECT_EQ(FileBytes(PathOf(other)), whole);
    }
}

TEST_F(StreamFileCacheTest, ForgettingTheFileOfTheCopyInProgressStopsItAndStartsTheNext) {
    const uint16_t done = AddSource(Source(10, 1)), running = AddSource(Source(5 * kBlock, 2)),
                   same_file = AddSource(Source(10, 3)), elsewhere = AddSource(Source(10, 4));
    const uint16_t file = cache->NewTempFile(), other = cache->NewTempFile();
    const uint16_t copy_done = Request(done, file, 1).copy_stream_id;
    const uint16_t copy_running = Request(running, file, 2).copy_stream_id;
    // Waits for the file that is about to be forgotten. The request is dropped with it, and actor
    // 3 hears nothing at all.
    Request(same_file, file, 3);
    const uint16_t copy_elsewhere = Request(elsewhere, other, 4).copy_stream_id;
    const std::filesystem::path path = PathOf(file);
    ASSERT_TRUE(std::filesystem::exists(path));

    // One call deletes the file, takes both its streams out of the directory, drops the waiting
    // request and starts the copy for the other file, which is small enough to end within the
    // call.
    cache->ForgetFile(file);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(Placed(copy_done), std::nullopt);
    EXPECT_EQ(Placed(copy_running), std::nullopt);
    EXPECT_FALSE(cache->HoldsCopy(copy_done));
    EXPECT_EQ(cache->PendingCount(), 0);
    EXPECT_EQ(cache->State(), StreamFileCache::kIdle) << "the next one was small and is done";
    EXPECT_EQ(Placed(copy_elsewhere), std::make_pair(other, 0u));
    RunUntilIdle();
    EXPECT_EQ(Outcomes(), (std::vector<Outcome>{{kStarted, 1}, {kCompleted, 1}, {kStarted, 2}, {kStarted, 4},
                                                {kCompleted, 4}}));

    // The file is made anew by its next copy.
    const StreamFileBuilder again = Source(20, 5);
    // The file id stays valid after ForgetFile and keeps its path, and the new copy starts at
    // offset 0 again.
    const uint16_t copy_again = Request(AddSource(again), file, 5).copy_stream_id;
    EXPECT_EQ(Placed(copy_again), std::make_pair(file, 0u));
    Bytes expected = again.Build();
    expected.push_back(0);
    EXPECT_EQ(FileBytes(path), expected);
}

TEST_F(StreamFileCacheTest, ForgettingAnotherFileKeepsTheCopyPausedForTheOpenFeeds) {
    const uint16_t earlier = AddSource(Source(10, 1)), running = AddSource(Source(4 * kBlock, 2));
    const uint16_t cd = AddSource(Source(100, 3));
    const uint16_t forgotten = cache->NewTempFile(), kept = cache->NewTempFile();
    Request(earlier, forgotten, 1);
    Request(running, kept, 2);
    StreamFeed* one = registry.OpenFeed(cd, 0, 4096);
    StreamFeed* two = registry.OpenFeed(cd, 0, 4096);

    // This file holds only a finished copy, so the running one must go on as it was: still paused,
    // with both feeds counted. A count lost here would let the copy resume when the first feed
    // closes.
    cache->ForgetFile(forgotten);
    EXPECT_EQ(cache->State(), StreamFileCache::kPaused);
    EXPECT_EQ(cache->PauseCount(), 2);
    registry.CloseFeed(one);
    EXPECT_EQ(cache->State(), StreamFileCache::kPaused) << "one feed still reads the CD";
    registry.CloseFeed(two);
    EXPECT_EQ(cache->State(), StreamFileCache::kCopying);
    RunUntilIdle();
    EXPECT_EQ(Outcomes().back(), (Outcome{kCompleted, 2}));
}

TEST_F(StreamFileCacheTest, ShutdownStopsCopyingAndDeletesEveryFile) {
    const uint16_t small = AddSource(Source(10, 1)), running = AddSource(Source(4 * kBlock, 2)),
                   waiting = AddSource(Source(10, 3));
    const uint16_t file = cache->NewTempFile(), other = cache->NewTempFile(), unused = cache->NewTempFile();
    const uint16_t copy_small = Request(small, file, 1).copy_stream_id;
    const uint16_t copy_running = Request(running, other, 2).copy_stream_id;
    Request(waiting, file, 3);

    // Ends a finished, a running and a waiting copy together, and deletes the files in use along
    // with one that no copy went to.
    cache->Shutdown();
    EXPECT_EQ(cache->State(), StreamFileCache::kIdle);
    EXPECT_EQ(cache->CopyCount(), 0);
    EXPECT_EQ(cache->PendingCount(), 0);
    EXPECT_EQ(Placed(copy_small), std::nullopt);
    EXPECT_EQ(Placed(copy_running), std::nullopt);
    for (const uint16_t id : {file, other, unused}) EXPECT_FALSE(std::filesystem::exists(PathOf(id)));
    // Gives a block or event left behind five seconds to appear. The running copy ends without a
    // completed or failed event, and the waiting one is not heard of.
    for (int i = 0; i < 5; ++i) Pass(1.0);
    EXPECT_EQ(Outcomes(), (std::vector<Outcome>{{kStarted, 1}, {kCompleted, 1}, {kStarted, 2}}));
}

TEST_F(StreamFileCacheTest, LeftoversGoAtStartAndAFirstCopyStartsFromAnEmptyFile) {
    EXPECT_EQ(registry.StreamCache(), cache.get());
    EXPECT_EQ(StreamFileCache::Instance(), cache.get());
    // Destroying the cache has to clear both ways of reaching it, or they would point to a dead
    // object until the next cache is made.
    cache.reset();
    EXPECT_EQ(registry.StreamCache(), nullptr);
    EXPECT_EQ(StreamFileCache::Instance(), nullptr);

    const std::filesystem::path private_folder = folder->Path();
    root.Write("private/qkw1.tmp", "left by a run that died");
    // Upper case on purpose: leftovers are recognised whatever the case of their name, while the
    // text file beside them must stay.
    root.Write("private/QKW2.TMP", "this one too");
    root.Write("private/notes.txt", "not ours");
    MakeCache();
    EXPECT_FALSE(std::filesystem::exists(private_folder / "qkw1.tmp"));
    EXPECT_FALSE(std::filesystem::exists(private_folder / "QKW2.TMP"));
    EXPECT_TRUE(std::filesystem::exists(private_folder / "notes.txt"));

    const uint16_t file = cache->NewTempFile();
    EXPECT_GE(file, FileNameTable::kFirstDynamicFileId);
    // Numbering starts at 1 for the new cache, which is possible because the leftover of that name
    // was deleted first.
    EXPECT_EQ(PathOf(file), private_folder / "qkw1.tmp");
    std::string name;
    ASSERT_EQ(registry.Files().GetFileName(file, name, true), 0);
    EXPECT_EQ(name, (private_folder / "qkw1.tmp").string()) << "a host path, not relative to the data folder";
    EXPECT_EQ(PathOf(cache->NewTempFile()), private_folder / "qkw2.tmp");

    // Something under the name before the first copy is not appended to.
    root.Write("private/qkw1.tmp", "appeared meanwhile");
    const StreamFileBuilder stream = Source(30);
    const uint16_t copy = Request(AddSource(stream), file, 1).copy_stream_id;
    // Offset 0 shows that the bytes found under the name were dropped, not kept in front of the
    // copy.
    EXPECT_EQ(Placed(copy), std::make_pair(file, 0u));
    Bytes expected = stream.Build();
    expected.push_back(0);
    EXPECT_EQ(FileBytes(PathOf(file)), expected);
    // Only the owner may read and write the file, even though something else had already stood
    // under its name. The mask leaves out the special mode bits.
    EXPECT_EQ(std::filesystem::status(PathOf(file)).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace
}  // namespace vardo
