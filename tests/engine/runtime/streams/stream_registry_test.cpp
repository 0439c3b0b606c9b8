/*
 * Exercises the registry that ties chunk handlers, file names, stream positions and feeds
 * together, and the listener list through which a feed reports. Handlers are found by a four-byte
 * id or by the number given at registration, and the live registry is reached through static
 * accessors and free functions. The listener tests log their calls to pin the order and the effect
 * of changing the list in the middle of a notification. The last test ends a registry that still
 * owns its feeds.
 */
#include "engine/runtime/streams/stream_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/streams/stream_feed.h"
#include "tests/support/recording_chunk_handler.h"
#include "tests/support/recording_feed_listener.h"
#include "tests/support/stream_file_builder.h"
#include "tests/support/temp_root.h"

namespace vardo {
namespace {

using test_support::ChunkCall;
using test_support::FeedNotice;
using test_support::RecordingChunkHandler;
using test_support::RecordingFeedListener;

TEST(StreamRegistryTest, HandlerNumbersGrowAndAreNeverReused) {
    StreamRegistry registry;
    std::vector<ChunkCall> log;
    RecordingChunkHandler a("igod", log), b("igod", log), c("snd1", log), upper("IGOD", log);
    registry.RegisterChunkHandler(&a);
    registry.RegisterChunkHandler(&b);
    EXPECT_EQ(registry.FindHandlerNumber(FourCC("igod")), 1u);  // the first registered gets the chunks
    registry.UnregisterChunkHandler(&a);
    EXPECT_EQ(registry.FindHandlerNumber(FourCC("igod")), 2u);  // then the next one
    registry.RegisterChunkHandler(&c);
    EXPECT_EQ(registry.FindHandlerNumber(FourCC("snd1")), 3u);
    EXPECT_EQ(registry.FindHandlerNumber(FourCC("IGOD")), 0u) << "ids compare byte for byte";
    registry.RegisterChunkHandler(&upper);
    EXPECT_EQ(registry.FindHandlerNumber(FourCC("IGOD")), 4u);

    // The output starts as the wrong handler, so both lookups have to write it: number 2 gives b
    // with result 0, and the retired number 1 gives null with result 1.
    ChunkHandler* found = &a;
    EXPECT_EQ(registry.GetHandler(2, found), 0);
    EXPECT_EQ(found, &b);
    EXPECT_EQ(registry.GetHandler(1, found), 1) << "unregistered";
    EXPECT_EQ(found, nullptr);
    registry.UnregisterChunkHandler(&a);  // absent: nothing changes
    // Four handlers were registered and one was removed. The second removal of a must not take
    // another handler with the same id.
    EXPECT_EQ(registry.Handlers().Count(), 3u);
}

TEST(StreamRegistryTest, FreeFunctionsReachTheOneRegistry) {
    std::vector<ChunkCall> log;
    RecordingChunkHandler handler("abcd", log);
    RegisterChunkHandler(&handler);  // no registry: nothing happens
    {
        StreamRegistry registry;
        EXPECT_EQ(StreamRegistry::Instance(), &registry);
        EXPECT_EQ(FileNameTable::Instance(), &registry.Files());
        EXPECT_EQ(StreamDirectory::Instance(), &registry.Directory());
        RegisterChunkHandler(&handler);
        EXPECT_EQ(registry.FindHandlerNumber(FourCC("abcd")), 1u);
        UnregisterChunkHandler(&handler);
        EXPECT_EQ(registry.FindHandlerNumber(FourCC("abcd")), 0u);
    }
    // The end of the registry also withdraws the static pointers, so later callers see null
    // instead of a destroyed object.
    EXPECT_EQ(StreamRegistry::Instance(), nullptr);
    EXPECT_EQ(FileNameTable::Instance(), nullptr);
}

class FeedListenerListTest : public ::testing::Test {
protected:
    // Logs its name for every notification it gets.
    class Named final : public RecordingFeedListener {
    public:
        // The callback captures this and a reference to calls, so a Named has to stay at its
        // address and the vector has to outlive it.
        Named(std::string name, std::vector<std::string>& calls) {
            on_notice = [this, name, &calls](const FeedNotice&) {
                calls.push_back(name);
                if (also) also();
            };
        }
        std::function<void()> also;
    };

    std::vector<std::string> calls;
    FeedListenerList list;
};

TEST_F(FeedListenerListTest, MostRecentFirstAndChangesDuringANotificationAreHonoured) {
    Named first("first", calls), second("second", calls), third("third", calls), late("late", calls);
    list.Subscribe(&first);
    list.Subscribe(&second);
    list.Subscribe(&third);
    list.Subscribe(&second);  // already there
    list.NotifyBlockStarted(1, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"third", "second", "first"}));

    calls.clear();
    // The list stands as third, second, first when this runs. Removing second takes it out of the
    // round under way, while late goes in at the front, which the round has already passed.
    third.also = [&] {
        list.Unsubscribe(&second);  // not called in this notification
        list.Subscribe(&late);      // nor this one
    };
    list.NotifyEnded(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"third", "first"}));
    EXPECT_EQ(second.SubscribedList(), nullptr);

    calls.clear();
    third.also = nullptr;
    list.NotifyClosed(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"late", "third", "first"}));
}

TEST_F(FeedListenerListTest, ListenersAndListsMayGoInEitherOrder) {
    auto listener = std::make_unique<Named>("gone", calls);
    Named stays("stays", calls);
    list.Subscribe(listener.get());
    list.Subscribe(&stays);
    // The listener stays subscribed last, so it is called first and destroys the very listener the
    // round would visit next. The list must not go on through a pointer it saved before the call.
    stays.also = [&] { listener.reset(); };  // destroyed during a notification
    list.NotifyOpened(1, 100, 10);
    EXPECT_EQ(calls, (std::vector<std::string>{"stays"}));
    EXPECT_EQ(list.Count(), 1u);

    // A listener moving to another list leaves the first one.
    FeedListenerList other;
    other.Subscribe(&stays);
    EXPECT_EQ(list.Count(), 0u);
    {
        // At this point stays belongs to other, so subscribing moves it once more. The inner scope
        // then destroys a list that still has a listener, which must not keep a pointer to it.
        FeedListenerList short_lived;
        short_lived.Subscribe(&stays);
    }
    EXPECT_EQ(stays.SubscribedList(), nullptr);  // the list went first
}

TEST(StreamRegistryFeedTest, RegistryEndDeletesEveryFeedFinishedOrNot) {
    test_support::TempRoot root;
    Clock clock;
    {
        StreamRegistry registry;
        StreamFileBuilder(ByteOrder::LittleEndian).Chunk("ABCD", {1, 2, 3}).WriteTo(root.Path() / "s.stm");
        registry.Files().AddFile(1, (root.Path() / "s.stm").string(), false);
        registry.Directory().AddStream(1, 1, 0);
        StreamFeed* left_open = registry.OpenFeed(1, 0, 64);
        StreamFeed* closing = registry.OpenFeed(1, 0, 64);
        RecordingFeedListener closer;
        // The feed is closed from inside its own notification. Deleting it on the spot would take
        // away the listener list in use, so the object has to stay until later, and the count
        // below is still 2.
        closer.on_notice = [&](const FeedNotice& n) {
            if (n.kind == FeedNotice::Kind::kBlockStarted) registry.CloseFeed(closing);
        };
        closing->Listeners().Subscribe(&closer);
        closing->Start();
        left_open->Start();
        EXPECT_EQ(registry.FeedCount(), 2u);
        EXPECT_TRUE(left_open->Stream().IsFileOpen());
    }
    // Nothing leaks (the sanitizer checks) and nothing dangles.
    SUCCEED();
}

}  // namespace
}  // namespace vardo
