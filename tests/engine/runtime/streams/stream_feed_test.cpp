/*
 * Runs StreamFeed against real files in a temporary directory under a clock moved by hand. A
 * stream is written, entered in the registry's tables and opened as a feed; Start reads the first
 * block itself, and later passes read the rest as they fall due. Chunk bodies go through the
 * registry to the "DATA" handler and end up in log, while block, end and close notices go to a
 * listener. A test therefore subscribes and registers before Start, or it misses the first block.
 * Other tests cover closing from inside a callback, a cache still writing its copy, and rate
 * measurement.
 */
#include "engine/runtime/streams/stream_feed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/runtime/io/path_prefixes.h"
#include "engine/runtime/streams/data_rate_meter.h"
#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/core/exceptions.h"
#include "engine/runtime/events/headless_pump.h"
#include "engine/runtime/streams/stream_cache_hooks.h"
#include "engine/runtime/streams/stream_registry.h"
#include "platform/clock.h"
#include "tests/support/multi_stream_file_builder.h"
#include "tests/support/recording_chunk_handler.h"
#include "tests/support/recording_feed_listener.h"
#include "tests/support/stream_file_builder.h"
#include "tests/support/manual_clock_engine.h"
#include "tests/support/temp_root.h"

namespace vardo {
namespace {

using test_support::ChunkCall;
using test_support::FeedNotice;
using test_support::RecordingChunkHandler;
using test_support::RecordingFeedListener;
using Bytes = std::vector<uint8_t>;
using Notice = FeedNotice::Kind;

// The seed shifts the whole pattern, so two bodies of equal size but different seed differ and a
// mix-up of chunks is noticed.
Bytes Pattern(size_t size, uint8_t seed) {
    Bytes body(size);
    for (size_t i = 0; i < size; ++i) body[i] = static_cast<uint8_t>(seed + i * 3);
    return body;
}

// The engine with a manual clock: a pass advances the time, ticks the clock
// and delivers the timer events, as one pass of the main loop does.
class StreamFeedTest : public ::testing::Test, protected test_support::ManualClockEngine {
protected:
    StreamFeedTest() : ManualClockEngine(50'000'000) {}

    // Writes the stream as a file of its own and enters it in the tables.
    uint16_t AddStream(const StreamFileBuilder& stream) {
        // Each call takes a new file id and so a new file name, which lets one test open several
        // streams. Tests that add files by hand use ids far from this counter, 40 and 10000.
        const uint16_t file_id = next_file_id_++;
        const std::string name = "stream" + std::to_string(file_id) + ".stm";
        stream.WriteTo(root.Path() / name);
        registry.Files().AddFile(file_id, name, true);
        const uint16_t stream_id = registry.Directory().NextStreamId();
        registry.Directory().AddStream(stream_id, file_id, 0);
        return stream_id;
    }

    // Chunks of "DATA" filling about `total` bytes, of mixed sizes, and now
    // and then a chunk "SKIP" that nobody handles.
    static StreamFileBuilder DataStream(ByteOrder order, uint32_t rate, size_t total) {
        StreamFileBuilder stream(order);
        stream.Rate(rate);
        // Seven sizes run against a "SKIP" at every fourth chunk, so the pairing only repeats
        // after 28 chunks. The 9999-byte size is "DATA" at i = 0 but "SKIP" at i = 7, and the
        // empty size is "SKIP" at i = 3 but "DATA" at i = 10.
        const size_t sizes[] = {9999, 1, 20000, 0, 4097, 30002, 777};
        size_t written = 0;
        for (size_t i = 0; written < total; ++i) {
            const size_t size = sizes[i % std::size(sizes)];
            stream.Chunk(i % 4 == 3 ? "SKIP" : "DATA", Pattern(size, static_cast<uint8_t>(i)));
            // Counts what the chunk takes up in the file: 8 bytes of id and size, the body, and a
            // pad byte after an odd body. A body of 9999 takes 10008. The loop stops at the first
            // chunk that reaches the total, so even a total of 100 gives one chunk of that size.
            written += size + 8 + (size & 1);
        }
        return stream;
    }

    // Cuts the expected bodies out of the built file itself, 8 bytes past each chunk's start.
    // Empty "DATA" chunks are left out because they lead to no handler calls, so they cannot
    // appear among the completed bodies either.
    static std::vector<Bytes> BodiesOf(const StreamFileBuilder& stream, const Bytes& all) {
        std::vector<Bytes> bodies;
        for (const ChunkPlacement& at : stream.Placements()) {
            if (at.id == "DATA" && at.body_size > 0) {
                bodies.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(at.start + 8),
                                    all.begin() + static_cast<std::ptrdiff_t>(at.start + 8 + at.body_size));
            }
        }
        return bodies;
    }

    // Passes of the given length until the feed's stream has ended (or a limit).
    void RunToEnd(const RecordingFeedListener& listener, double step, int limit = 10000) {
        // Reaching the limit is not an error here; the loop just stops, and the caller's own
        // checks have to notice that the end never came.
        for (int i = 0; i < limit && listener.Count(Notice::kEnded) == 0; ++i) Pass(step);
    }

    // Must be declared before the handler, which is built with a reference to it.
    std::vector<ChunkCall> log;
    RecordingChunkHandler data{"DATA", log};
    RecordingFeedListener listener;

private:
    uint16_t next_file_id_ = 1;
};

TEST_F(StreamFeedTest, BlocksArePacedAtTheHeaderRate) {
    // 131072-byte blocks at 153600 bytes per second: one block every 0.853 s.
    const StreamFileBuilder stream = DataStream(ByteOrder::LittleEndian, 153600, 1'000'000);
    const uint16_t id = AddStream(stream);
    registry.RegisterChunkHandler(&data);
    StreamFeed* feed = registry.OpenFeed(id, 0, 131072);
    EXPECT_NEAR(feed->Interval().seconds, 131072.0 / 153600.0, 1e-12);

    std::vector<double> starts;
    // Block 0 is announced from within Start, so its time is only caught because the listener is
    // subscribed first.
    listener.on_notice = [&](const FeedNotice& n) {
        if (n.kind == Notice::kBlockStarted) starts.push_back(clock.Now().seconds);
    };
    feed->Listeners().Subscribe(&listener);
    feed->Start();
    RunToEnd(listener, 0.01);

    // Rounds up, as the last block is usually a part of one. The data here ends at byte 1004102,
    // which makes 8 blocks of 131072.
    const size_t blocks = (stream.DataEnd() + 131071) / 131072;
    ASSERT_EQ(starts.size(), blocks);
    // The tolerance is the same for every k, so lateness must not add up. If each block were timed
    // from the pass that read the one before, the interval would grow from 0.8533 s to 0.86 s, and
    // block 7 would be about 0.047 s late.
    for (size_t k = 0; k < starts.size(); ++k) {
        // Each block is due k intervals after the start; a pass comes every 10 ms.
        EXPECT_NEAR(starts[k], starts[0] + static_cast<double>(k) * 0.85333, 0.012) << "block " << k;
    }
    std::vector<uint32_t> numbers;
    for (const FeedNotice& n : listener.notices) {
        if (n.kind == Notice::kBlockStarted) numbers.push_back(n.value);
    }
    EXPECT_EQ(numbers.front(), 0u);
    EXPECT_EQ(numbers.back(), blocks - 1);
    // Blocks are cut without regard to chunks, so equal bodies also show that a chunk spread over
    // two blocks is put together correctly.
    EXPECT_EQ(CompleteBodies(log), BodiesOf(stream, stream.Build()));
}

TEST_F(StreamFeedTest, RateZeroReadsOneBlockPerClockPass) {
    const StreamFileBuilder stream = DataStream(ByteOrder::BigEndian, 0, 200'000);
    const uint16_t id = AddStream(stream);
    registry.RegisterChunkHandler(&data);
    StreamFeed* feed = registry.OpenFeed(id, 0, 16384);
    EXPECT_EQ(feed->Interval().seconds, 0.0);
    feed->Listeners().Subscribe(&listener);
    feed->Start();
    // Start has read block 0 before any pass, which is why the loop expects one block more than
    // the number of passes made.
    EXPECT_EQ(listener.Count(Notice::kBlockStarted), 1u);
    for (size_t pass = 1; listener.Count(Notice::kEnded) == 0 && pass < 100; ++pass) {
        Pass();  // no time passes at all
        EXPECT_EQ(listener.Count(Notice::kBlockStarted), pass + 1);
    }
    // The data ends at byte 204852, so the end must come with the 13th block; the loop's bound of
    // 100 passes only guards against a feed that never ends.
    EXPECT_EQ(listener.Count(Notice::kBlockStarted), (stream.DataEnd() + 16383) / 16384);
    EXPECT_EQ(CompleteBodies(log), BodiesOf(stream, stream.Build()));
}

TEST_F(StreamFeedTest, ShortIntervalsFromARateKeepTheIntervalInForce) {
    // The feed is never opened: the interval comes from the block size and the rate alone. Before
    // a rate is set it is the block size times the default seconds per byte.
    StreamFeed feed(registry, 131072);
    const double initial = 131072.0 * StreamFeed::kDefaultSecondsPerByte;
    EXPECT_DOUBLE_EQ(feed.Interval().seconds, initial);
    feed.SetRate(131072 * 100);  // 0.01 s: too short, kept as it was
    EXPECT_DOUBLE_EQ(feed.Interval().seconds, initial);
    feed.SetRate(131072 * 10);
    EXPECT_DOUBLE_EQ(feed.Interval().seconds, 0.1);
    // Zero is not treated as a too short interval. It is taken over at once and means that every
    // pass reads a block.
    feed.SetRate(0);
    EXPECT_EQ(feed.Interval().seconds, 0.0);
}

TEST_F(StreamFeedTest, StartAfterPauseReadsAtOnce) {
    const uint16_t id = AddStream(DataStream(ByteOrder::LittleEndian, 153600, 600'000));
    StreamFeed* feed = registry.OpenFeed(id, 0, 131072);
    feed->Listeners().Subscribe(&listener);
    feed->Start();
    Pass(0.3);
    feed->Pause();
    EXPECT_EQ(feed->State(), StreamFeed::kPaused);
    // Five seconds pass here, enough for five more blocks at 0.853 s each. Only one is read on the
    // restart, so missed blocks are not caught up.
    for (int i = 0; i < 50; ++i) Pass(0.1);
    EXPECT_EQ(listener.Count(Notice::kBlockStarted), 1u) << "no block while paused";
    feed->Start();
    EXPECT_EQ(listener.Count(Notice::kBlockStarted), 2u);
    // The interval counts from the restart, not from the first Start: 0.8 s is short of 0.853 s,
    // and 0.86 s is past it.
    Pass(0.8);
    EXPECT_EQ(listener.Count(Notice::kBlockStarted), 2u);
    Pass(0.06);
    EXPECT_EQ(listener.Count(Notice::kBlockStarted), 3u) << "the next one an interval after the restart";
}

TEST_F(StreamFeedTest, StartPositionInsideTheDataStartsAtThatChunk) {
    StreamFileBuilder stream(ByteOrder::LittleEndian);
    stream.Chunk("DATA", {1}).Chunk("DATA", {2, 2}).Chunk("DATA", {3, 3, 3});
    const uint16_t id = AddStream(stream);
    registry.RegisterChunkHandler(&data);
    // The first chunk starts behind the 36-byte header and takes 8 + 1 + 1 pad = 10 bytes, so this
    // is 46. Start positions count from the beginning of the stream, header included.
    const uint32_t second = static_cast<uint32_t>(stream.Placements()[1].start);

    struct Case {
        uint32_t start;
        std::vector<Bytes> bodies;
    };
    const Case cases[] = {
        {second, {{2, 2}, {3, 3, 3}}},
        {stream.DataEnd(), {{1}, {2, 2}, {3, 3, 3}}},  // at the end: ignored
        {stream.DataEnd() + 100, {{1}, {2, 2}, {3, 3, 3}}},
        {10, {{1}, {2, 2}, {3, 3, 3}}},  // inside the header: ignored
    };
    for (const Case& c : cases) {
        log.clear();
        StreamFeed* feed = registry.OpenFeed(id, c.start, 4096);
        // One block of 4096 holds the whole 68-byte stream, so Start alone delivers every body and
        // the clock need not move.
        feed->Start();
        EXPECT_EQ(CompleteBodies(log), c.bodies) << "start " << c.start;
        registry.CloseFeed(feed);
    }
}

TEST_F(StreamFeedTest, EndIsAnnouncedOnceAndNothingIsReadAfterIt) {
    // The header's 36 bytes and the chunk's 8 + 99 + 1 put the data end at 144. In blocks of 64
    // the third one would run on to 192 and take in the trailing bytes if it were not cut at the
    // data end.
    const StreamFileBuilder stream =
        StreamFileBuilder(ByteOrder::LittleEndian).Chunk("DATA", Pattern(99, 1)).TrailingBytes(Bytes{1, 2, 3});
    const uint16_t id = AddStream(stream);
    registry.RegisterChunkHandler(&data);
    StreamFeed* feed = registry.OpenFeed(id, 0, 64);
    feed->Listeners().Subscribe(&listener);
    feed->Start();
    RunToEnd(listener, 0.5);
    EXPECT_EQ(feed->Position(), stream.DataEnd());
    for (int i = 0; i < 20; ++i) Pass(1.0);
    // Pause is accepted here, so reaching the end leaves the feed in its reading state. Starting
    // it again must neither read on nor announce the end a second time.
    feed->Pause();
    feed->Start();
    for (int i = 0; i < 20; ++i) Pass(1.0);
    EXPECT_EQ(listener.Count(Notice::kEnded), 1u);
    EXPECT_EQ(feed->Position(), stream.DataEnd()) << "the trailing bytes are not the stream's";
    EXPECT_EQ(feed->State(), StreamFeed::kReading);
    EXPECT_EQ(CompleteBodies(log), (std::vector<Bytes>{Pattern(99, 1)}));

    // A stream without chunks ends on its first block.
    RecordingFeedListener empty_listener;
    StreamFeed* empty = registry.OpenFeed(AddStream(StreamFileBuilder(ByteOrder::BigEndian)), 0, 64);
    empty->Listeners().Subscribe(&empty_listener);
    // No pass follows: the end has to be announced from within Start, as there is nothing to read
    // after the header.
    empty->Start();
    EXPECT_EQ(empty_listener.Count(Notice::kEnded), 1u);
}

TEST_F(StreamFeedTest, NotificationsFromOpenToClose) {
    // A total of 100 still gives one chunk of 9999 bytes, so the data ends at 10044 and takes 40
    // blocks of 256. Pausing after the first block thus happens well before the end.
    const StreamFileBuilder stream = DataStream(ByteOrder::LittleEndian, 0, 100);
    const uint16_t id = AddStream(stream);
    EXPECT_THROW(StreamFeed(registry, 256).Start(), EX_StreamFeedStateCantHappen) << "never opened";
    StreamFeed feed(registry, 256);
    feed.Listeners().Subscribe(&listener);
    feed.Open(id, 0);
    EXPECT_EQ(feed.State(), StreamFeed::kStopped);
    EXPECT_EQ(feed.OrderCode(), 0x4949);
    feed.Start();
    feed.Pause();
    EXPECT_THROW(feed.Pause(), EX_StreamFeedStateCantHappen) << "already paused";
    feed.Start();
    RunToEnd(listener, 0.0);
    // The feed still names the stream while its listeners hear of the close.
    uint16_t id_while_closing = 0;
    // The id has to be taken during the notice, because after Close it is 0. A listener that
    // serves several feeds can still tell which stream is closing.
    listener.on_notice = [&](const FeedNotice& notice) {
        if (notice.kind == Notice::kClosed) id_while_closing = feed.StreamId();
    };
    feed.Close();
    EXPECT_EQ(id_while_closing, id);
    EXPECT_TRUE(feed.IsFinished());
    EXPECT_EQ(feed.StreamId(), 0);
    EXPECT_FALSE(feed.Stream().IsFileOpen());

    ASSERT_GE(listener.notices.size(), 4u);
    // The opening notice carries the data end and the block size; for a block notice the value is
    // the block number, here 0.
    EXPECT_EQ(listener.notices.front(), (FeedNotice{Notice::kOpened, id, stream.DataEnd(), 256}));
    EXPECT_EQ(listener.notices[1], (FeedNotice{Notice::kBlockStarted, id, 0, 0}));
    EXPECT_EQ(listener.notices.back(), (FeedNotice{Notice::kClosed, id, 0, 0}));
    EXPECT_EQ(listener.Count(Notice::kEnded), 1u);
    feed.Close();  // a second close changes nothing
}

TEST_F(StreamFeedTest, ClosedFromItsOwnNotificationTheFeedFinishesAfterItAndIsDeletedLater) {
    const uint16_t id = AddStream(DataStream(ByteOrder::LittleEndian, 0, 50'000));
    registry.RegisterChunkHandler(&data);
    // The three cases close the feed at different depths: inside Start, inside a block read, which
    // for 50,000 bytes in blocks of 8192 is a later pass, and inside a close already under way.
    for (const Notice when : {Notice::kBlockStarted, Notice::kEnded, Notice::kClosed}) {
        RecordingFeedListener closer;
        StreamFeed* feed = registry.OpenFeed(id, 0, 8192);
        bool held_during_close = false;
        closer.on_notice = [&](const FeedNotice& n) {
            if (n.kind != when) return;
            registry.CloseFeed(feed);
            // Recorded inside the notice, since the feed is already finished when control returns
            // to the test. HoldsFeed is asked first so that the pointer is only followed while the
            // registry still owns the feed.
            held_during_close = registry.HoldsFeed(feed) && !feed->IsFinished();
        };
        feed->Listeners().Subscribe(&closer);
        feed->Start();
        // Only the end case needs passes: the block case has closed the feed during Start, and the
        // closing case is triggered below from outside.
        if (when == Notice::kEnded) RunToEnd(closer, 0.0);
        EXPECT_EQ(closer.Count(Notice::kClosed), when == Notice::kClosed ? 0u : 1u);
        if (when == Notice::kClosed) {
            // Closed from outside, and closed again by its listener meanwhile:
            // the second close changes nothing, and the first deletes it.
            registry.CloseFeed(feed);
            EXPECT_TRUE(held_during_close);
            EXPECT_EQ(closer.Count(Notice::kClosed), 1u);
            EXPECT_EQ(registry.FeedCount(), 0u);
            continue;
        }
        EXPECT_TRUE(held_during_close);
        // The feed's own methods were still running when its listener closed it, so the object has
        // to outlive that call. It can still be asked for its state here, finished and with its
        // file shut.
        EXPECT_TRUE(feed->IsFinished());
        EXPECT_FALSE(feed->Stream().IsFileOpen());
        EXPECT_TRUE(registry.HoldsFeed(feed)) << "deleted only once it is safe";
        // The next open deletes it.
        registry.CloseFeed(registry.OpenFeed(id, 0, 8192));
        // The pointer is now only compared, not followed, as the feed behind it is gone.
        EXPECT_FALSE(registry.HoldsFeed(feed));
        EXPECT_EQ(registry.FeedCount(), 0u);
        for (int i = 0; i < 5; ++i) Pass(1.0);  // no timer of a deleted feed fires
    }
}

TEST_F(StreamFeedTest, ChunkHandlerMayCloseTheFeedItIsFedBy) {
    const uint16_t id = AddStream(DataStream(ByteOrder::BigEndian, 0, 100'000));
    registry.RegisterChunkHandler(&data);
    StreamFeed* feed = registry.OpenFeed(id, 0, 65536);
    // Closes the feed in the middle of its first block. That block of 65536 holds further "DATA"
    // chunks behind the first 9999-byte one, and none of them may reach the handler any more.
    data.on_complete = [&](const ChunkInfo&) { registry.CloseFeed(feed); };
    feed->Start();
    EXPECT_TRUE(feed->IsFinished());
    EXPECT_EQ(CompleteBodies(log).size(), 1u);
    // The end call still follows for the chunk during which the feed was closed, so a handler can
    // rely on it to release what it set up at the beginning.
    EXPECT_EQ(log.back().kind, ChunkCall::Kind::kEnd);
}

TEST_F(StreamFeedTest, BothByteOrdersGiveTheSameChunks) {
    std::vector<std::vector<Bytes>> bodies;
    for (const ByteOrder order : {ByteOrder::LittleEndian, ByteOrder::BigEndian}) {
        log.clear();
        const StreamFileBuilder stream = DataStream(order, 0, 70'000);
        StreamFeed* feed = registry.OpenFeed(AddStream(stream), 0, 4096);
        registry.RegisterChunkHandler(&data);
        feed->Listeners().Subscribe(&listener);
        // The same listener serves both rounds. Without this the end notice of the first round
        // would still be counted, and RunToEnd would return at once in the second with only the
        // first block read.
        listener.notices.clear();
        feed->Start();
        RunToEnd(listener, 0.0);
        for (const ChunkCall& call : log) {
            if (call.kind == ChunkCall::Kind::kComplete) {
                EXPECT_EQ(call.info.order_code, OrderCode(order));
            }
        }
        bodies.push_back(CompleteBodies(log));
        // Paired with the registration at the top of the round, so the handler is entered once at
        // a time.
        registry.UnregisterChunkHandler(&data);
        registry.CloseFeed(feed);
    }
    // Two empty lists would also compare equal, so at least one must be known to hold something.
    EXPECT_FALSE(bodies[0].empty());
    EXPECT_EQ(bodies[0], bodies[1]);
}

TEST_F(StreamFeedTest, TwoStreamsOfOneFileEachReadTheirOwnChunks) {
    MultiStreamFileBuilder file;
    // Filler in front of each stream means the offsets given to the directory really matter: a
    // feed that read from the start of the file would find no valid header.
    file.Filler(3);
    const uint32_t a = file.AddStream(StreamFileBuilder(ByteOrder::LittleEndian).Chunk("DATA", {1, 1, 1}));
    file.Filler(7);
    const uint32_t b = file.AddStream(StreamFileBuilder(ByteOrder::BigEndian).Chunk("DATA", {2, 2}));
    file.WriteTo(root.Path() / "pack.stm");
    registry.Files().AddFile(40, "pack.stm", true);
    registry.Directory().AddStream(41, 40, a);
    registry.Directory().AddStream(42, 40, b);
    registry.RegisterChunkHandler(&data);

    StreamFeed* first = registry.OpenFeed(41, 0, 4096);
    StreamFeed* second = registry.OpenFeed(42, 0, 4096);
    second->Start();
    first->Start();
    // The second feed is started first, so its body comes first. Each stream fits in one block, so
    // each Start delivers its stream whole, and each feed reads in its own byte order.
    EXPECT_EQ(CompleteBodies(log), (std::vector<Bytes>{{2, 2}, {1, 1, 1}}));
    // Counted from the stream's own header rather than from the start of the file: 36 for the
    // header, then 8 + 3 + 1 pad for the chunk.
    EXPECT_EQ(first->EndPosition(), 36u + 12u);
}

// A stream file cache as the feeds see it.
class FakeCache final : public StreamCacheHooks {
public:
    bool HoldsCopy(uint16_t stream_id) const override { return copies.count(stream_id) != 0; }
    void Pause() override { ++pauses; }
    void Resume() override { ++resumes; }
    // No value means that this stream is not being written now, so a feed need not hold back. That
    // differs from a value of 0, which would say that a copy is under way with nothing to read
    // yet.
    std::optional<uint32_t> BytesCopiedSoFar(uint16_t stream_id) const override {
        if (copying && stream_id == copying_id) return copied;
        return std::nullopt;
    }

    std::set<uint16_t> copies;
    int pauses = 0;
    int resumes = 0;
    bool copying = false;
    uint16_t copying_id = 0;
    uint32_t copied = 0;
};

TEST_F(StreamFeedTest, BadHeaderOrMissingStreamIsRefusedAndNothingIsKept) {
    FakeCache cache;
    registry.SetStreamCache(&cache);
    const uint16_t bad = AddStream(StreamFileBuilder(ByteOrder::LittleEndian).OverrideFormType("XXXX"));
    EXPECT_THROW(registry.OpenFeed(bad, 0, 4096), EX_StreamHeaderInvalidHeader);
    EXPECT_THROW(registry.OpenFeed(999, 0, 4096), EX_CdRomStreamFailure);
    EXPECT_EQ(registry.FeedCount(), 0u);
    // The copying is paused before the open can fail, for the bad header and for the missing
    // stream alike, so each failure has to undo its own pause.
    EXPECT_EQ(cache.pauses, 2);
    EXPECT_EQ(cache.resumes, 2) << "a feed that failed to open does not keep the copying paused";
    // The cache is a local of this test while the registry belongs to the fixture and outlives it,
    // so the registry must let go of it first.
    registry.SetStreamCache(nullptr);
}

TEST_F(StreamFeedTest, FeedsReadingTheCdPauseTheCacheUntilTheyClose) {
    FakeCache cache;
    registry.SetStreamCache(&cache);
    const uint16_t cd = AddStream(DataStream(ByteOrder::LittleEndian, 0, 1000));
    const uint16_t copy = AddStream(DataStream(ByteOrder::LittleEndian, 0, 1000));
    cache.copies.insert(copy);

    StreamFeed* one = registry.OpenFeed(cd, 0, 4096);
    StreamFeed* two = registry.OpenFeed(cd, 0, 4096);
    StreamFeed* on_copy = registry.OpenFeed(copy, 0, 4096);
    // Only the two feeds on the uncopied stream count. The third reads from the cache's copy, so
    // it neither pauses the copying when opened nor resumes it when closed.
    EXPECT_EQ(cache.pauses, 2);
    registry.CloseFeed(on_copy);
    registry.CloseFeed(one);
    EXPECT_EQ(cache.resumes, 1);
    // A feed has to remember whether it paused the cache when it opened. Asking again at the close
    // would now find a copy and leave one pause without its resume.
    cache.copies.insert(cd);  // the answer changing meanwhile does not unbalance the count
    registry.CloseFeed(two);
    registry.CloseFeed(two);  // already gone: ignored
    EXPECT_EQ(cache.resumes, 2);
    registry.SetStreamCache(nullptr);
}

TEST_F(StreamFeedTest, FeedOnACopyStillBeingWrittenReadsOnlyWhatIsWritten) {
    FakeCache cache;
    registry.SetStreamCache(&cache);
    registry.RegisterChunkHandler(&data);
    const StreamFileBuilder stream = DataStream(ByteOrder::BigEndian, 0, 120'000);
    const Bytes all = stream.Build();
    const std::filesystem::path path = root.Path() / "qkw1.tmp";
    // Entered by its full path and with false as the last argument, unlike the other files here,
    // which are given by a name under the root.
    registry.Files().AddFile(10000, path.string(), false);
    registry.Directory().AddStream(70, 10000, 0);
    cache.copies.insert(70);
    cache.copying = true;
    cache.copying_id = 70;

    // The cache has written the header and the first 20000 bytes.
    size_t written = 20000;
    // Less than one block of 32768, so the feed meets the limit on its very first read. The header
    // must be there already, because opening the feed reads it.
    WriteBytesToFile(path, Bytes(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(written)));
    cache.copied = static_cast<uint32_t>(written);

    StreamFeed* feed = registry.OpenFeed(70, 0, 32768);
    // Pausing here would stop the very writing this feed is waiting for.
    EXPECT_EQ(cache.pauses, 0);
    feed->Listeners().Subscribe(&listener);
    feed->Start();
    for (int i = 0; i < 10; ++i) Pass(0.1);
    EXPECT_LT(feed->Position(), written) << "never at or past what is written";

    while (written < all.size()) {
        const size_t more = std::min<size_t>(7777, all.size() - written);
        // The temporary stream is closed at the end of this statement, so the bytes are in the
        // file before copied is raised. In the other order the feed could be told of bytes that it
        // cannot read yet.
        std::ofstream(path, std::ios::binary | std::ios::app)
            .write(reinterpret_cast<const char*>(all.data() + written), static_cast<std::streamsize>(more));
        written += more;
        cache.copied = static_cast<uint32_t>(written);
        for (int i = 0; i < 3; ++i) Pass(0.1);
        EXPECT_LT(feed->Position(), written);
    }
    // While a count is given the feed stays short of it and so cannot reach the end, even with the
    // whole file written. Taking the count away lifts the limit, and the last bytes are read.
    cache.copying = false;  // the copy is complete
    RunToEnd(listener, 0.1);
    // Receiving every body also shows that the end of the stream was not fixed at the 20000 bytes
    // the file held when the feed was opened.
    EXPECT_EQ(CompleteBodies(log), BodiesOf(stream, all));
    registry.SetStreamCache(nullptr);
}

TEST_F(StreamFeedTest, DataRateMeterTimesAStreamWhileTheLoopRuns) {
    const StreamFileBuilder stream = DataStream(ByteOrder::LittleEndian, 153600, 400'000);
    const uint16_t id = AddStream(stream);
    DataRateMeter meter;
    meter.SetChunkId(FourCC("DATA"));
    registry.RegisterChunkHandler(&meter);
    EXPECT_EQ(DataRateMeter::Instance(), &meter);
    EXPECT_EQ(meter.Rate(), 0.0);

    StreamFeed feed(registry, 131072);
    // The meter needs both roles: as a chunk handler it is given the stream's "DATA" chunks, and
    // as a listener it hears of the open and the end, between which it measures.
    feed.Listeners().Subscribe(&meter);
    HeadlessPump pump;
    pump.SetIdleSleep([] {});
    int passes = 0;
    // This callback is what moves the time, 10 ms on each pass of the pump, and the empty idle
    // sleep keeps the loop from really waiting. The bound on passes stops the loop if the meter
    // never does.
    pump.SetSoundService([&] {
        manual.AdvanceSeconds(0.01);
        if (++passes > 100000) loop.Stop();
    });
    feed.Open(id, 0);
    feed.Start();
    loop.Run();  // until the meter stops it
    ASSERT_LT(passes, 100000);
    // Blocks 0..3 at 0.853 s intervals: the last one starts about 2.56 s after the open.
    const double seconds = 3.0 * 131072.0 / 153600.0;
    // About 419678 bytes in 2.56 s, or some 164,000 per second. That is above the header's 153600
    // because the first block is read at time zero and the last is not full. The 2 percent allows
    // about 0.05 s, several passes of 10 ms.
    EXPECT_NEAR(meter.Rate(), stream.DataEnd() / seconds, stream.DataEnd() / seconds * 0.02);
    registry.UnregisterChunkHandler(&meter);
}

TEST(DataRateMeterTest, AStreamEndingAtOnceGivesNoMeasurement) {
    platform::ManualClock manual{1'000'000};
    platform::ScopedClock scope{manual};
    Clock clock;
    DataRateMeter meter;
    meter.StreamOpened(1, 5000, 100);
    // No time has passed since the open, so there is nothing to divide by and the rate stays 0.
    meter.StreamEnded(1);
    EXPECT_EQ(meter.Rate(), 0.0);
    meter.StreamOpened(1, 5000, 100);
    manual.AdvanceSeconds(2.0);
    meter.StreamEnded(1);
    // 5000 bytes in 2 s. The second open starts a new measurement, and the earlier one without a
    // result does not affect it.
    EXPECT_DOUBLE_EQ(meter.Rate(), 2500.0);
}

}  // namespace
}  // namespace vardo

namespace vardo {
namespace {

// A few bytes of file whose header claims far more data, and a chunk that
// claims most of it: the data end is the file's end, so no handler is asked
// for a buffer of the claimed size and the stream simply ends.
TEST_F(StreamFeedTest, AHeaderClaimingMoreThanItsFileHoldsEndsAtTheFilesEnd) {
    registry.RegisterChunkHandler(&data);
    const Bytes tail = {1, 2, 3};
    StreamFileBuilder stream(ByteOrder::LittleEndian);
    // The chunk's claim, just under 2 GB, fits inside the list's claim of nearly 4 GB, so a check
    // against the header alone would let it through. Only the real length of the file, well under
    // 100 bytes, shows that the chunk is too long.
    stream.Chunk("DATA", Pattern(10, 1))
        .ChunkDeclaringSize("DATA", 0x7FFFFFF0u, tail)
        .OverrideListSize(0xFFFFFF00u);
    StreamFeed* feed = registry.OpenFeed(AddStream(stream), 0, 4096);
    // The end is already cut to the file's size when the feed is opened, before any chunk is
    // looked at.
    EXPECT_EQ(feed->EndPosition(), stream.Build().size());
    feed->Listeners().Subscribe(&listener);
    feed->Start();
    RunToEnd(listener, 0.05, 100);
    EXPECT_EQ(listener.Count(Notice::kEnded), 1);
    // The first chunk's 10 bytes are the largest size a handler may see here; the second chunk
    // must lead to no call that carries its declared size.
    for (const ChunkCall& call : log) EXPECT_LE(call.size, 10u) << "a handler was asked for the claimed size";
    registry.CloseFeed(feed);
    registry.UnregisterChunkHandler(&data);
}

}  // namespace
}  // namespace vardo
