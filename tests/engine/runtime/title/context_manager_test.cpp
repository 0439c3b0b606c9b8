/*
 * Runs a real context manager against small stream files written to a temporary folder, with time
 * moved by hand, and checks what it does from the outside. Hooks, actors, media holders and posted
 * events write lines to one shared log, so a test can compare the order of things that reach it by
 * different routes. Most tests call Boot, note the log's size, drive the manager with requests or
 * switches, let passes deliver the posted events, and then compare the lines added since. Calls
 * made directly by the manager show up at once, while posted events show up in a later pass, and
 * many expected logs depend on that difference.
 */
#include "engine/runtime/title/context_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/runtime/title/actor_event.h"
#include "engine/runtime/events/clock.h"
#include "engine/runtime/title/device_channels.h"
#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/io/path_prefixes.h"
#include "engine/runtime/title/platform_hooks.h"
#include "engine/runtime/streams/stream_copy_service.h"
#include "engine/runtime/streams/stream_feed.h"
#include "engine/runtime/streams/stream_file_cache.h"
#include "engine/runtime/streams/stream_registry.h"
#include "engine/runtime/title/title_dictionary.h"
#include "platform/clock.h"
#include "platform/temporary_folder.h"
#include "tests/support/field_writer.h"
#include "tests/support/recording_actor.h"
#include "tests/support/stream_file_builder.h"
#include "tests/support/temp_root.h"
#include "tests/support/title_records.h"

namespace vardo {
namespace {

using Log = std::vector<std::string>;
using test_support::RecordingActor;

// Both the written chunks and the readers built by hand in the tests use this order, so the two
// sides must change together.
constexpr ByteOrder kII = ByteOrder::LittleEndian;
constexpr uint16_t kBootStream = 1;
constexpr uint16_t kScreenClass = 1;
constexpr uint16_t kActorClass = 13;
// Taken from the manager itself, so that AddFiller still pushes data out of the first block if the
// feed's block size changes.
constexpr uint32_t kBlock = ContextManager::kFeedBlockSize;

// The title of these tests. Context c is stream 100 + c in file "ctx<c>.stm".
//   screen 60 in context 5 (the first screen)
//   screen 61 in context 6, which needs 7 and 8 (actors 71 and 81)
//   screen 62 in context 9
//   actor 91 in context 10
//   screen 64 in context 12, whose stream lacks its declaration 16
//   screen 65 in context 13, which no declaration describes
//   screen 66 has no context at all
constexpr uint16_t kFirstScreen = 60;

// One row describes one context. Boot turns it into a context declaration and screen pairs in the
// boot stream, plus a stream file that creates the actors.
struct ContextContents {
    int16_t context_id;
    std::vector<int16_t> screens;
    std::vector<int16_t> actors;
    // Goes into the boot stream's context declaration, not into the context's own stream, so the
    // manager can know what 6 needs before it opens 106.
    std::vector<int16_t> needed;
    bool complete = true;  // ends with its declaration 16
};

// Context 13 must stay out of this table: Boot pairs screen 65 with it precisely because no
// declaration exists. Context 12 alone sets the last field to false.
const std::vector<ContextContents> kContexts = {
    {5, {60}, {}, {}},  {6, {61}, {}, {7, 8}}, {7, {}, {71}, {}},
    {8, {}, {81}, {}},  {9, {62}, {}, {}},     {10, {}, {91}, {}},
    {12, {64}, {}, {}, false},
};

// A screen actor that notes the events handed to it directly (the context
// manager's 28); posted events go to the test's recorder instead.
class ScreenActor final : public RecordingActor {
public:
    using RecordingActor::RecordingActor;
    // Writes its line before the base class handles the event, so "60 got 28" stands in the log
    // ahead of whatever the handling adds.
    void HandleEvent(const ActorEvent& event) override {
        log().push_back(std::to_string(Id()) + " got " + std::to_string(event.EventId()));
        RecordingActor::HandleEvent(event);
    }
    Log& log() { return *screen_log; }
    // Static because the inherited constructors have no parameter for it. log() dereferences it
    // unchecked, so the fixture sets it before any screen actor can be created.
    static inline Log* screen_log = nullptr;
};

// Turns each hook call into a log line at the moment of the call, which fixes its place relative
// to actor creation and event delivery.
class RecordingHooks final : public PlatformHooks {
public:
    explicit RecordingHooks(Log& log) : log_(log) {}
    void SwitchBegun(uint16_t screen, int32_t freeze) override {
        log_.push_back("SwitchBegun " + std::to_string(screen) + " " + std::to_string(freeze));
    }
    void ScreenEntered(uint16_t screen) override { log_.push_back("ScreenEntered " + std::to_string(screen)); }
    // The number is a screen, not the context that was loaded. For a load started by a plain
    // request the tests see "ContextLoaded 0", and a cancelled one gives "LoadCancelled 0".
    void ContextLoaded(uint16_t screen) override { log_.push_back("ContextLoaded " + std::to_string(screen)); }
    void LoadCancelled(uint16_t screen) override { log_.push_back("LoadCancelled " + std::to_string(screen)); }
    void ContextUnloaded(uint16_t context) override { log_.push_back("ContextUnloaded " + std::to_string(context)); }
    // Kept apart from the log, which the other tests read line by line.
    void RequestEnded(uint16_t context) override { ended.push_back(context); }

    // Context ids in the order their requests ended. Booting adds an entry for the first screen's
    // context, so tests that check the whole list clear it after Boot.
    std::vector<uint16_t> ended;

private:
    Log& log_;
};

// Takes every posted actor event as the actors would get it, noting whether
// it still reaches the actor it names (its id and serial).
class EventRecorder final : public Listener {
public:
    explicit EventRecorder(Log& log) : Listener(kActorEventType), log_(log) {}
    void HandleEvent(const Event& event) override {
        // The listener is registered for the actor event type alone. Casting by reference makes an
        // event of another class throw instead of being read as something it is not.
        const auto& actor_event = dynamic_cast<const ActorEvent&>(event);
        std::string line = "event " + std::to_string(actor_event.EventId()) + " to " +
                           std::to_string(actor_event.ActorId());
        // Answers to requests carry a context id here, giving "event 46 to 60: 5". An event with
        // another kind of argument gets no suffix, as in "event 18 to 60".
        if (actor_event.Argument().GetType() == ScriptValueType::kAid) {
            line += ": " + std::to_string(actor_event.Argument().GetActorId());
        }
        TitleDictionary* dictionary = TitleDictionary::Instance();
        // The lookup uses the serial as well as the id, because reloading a screen creates a new
        // actor under the same id. An event meant for the old one is then marked as undelivered
        // even though actor 60 exists again.
        const bool delivered = dictionary != nullptr &&
                               dictionary->GetActor(actor_event.ActorId(), actor_event.ActorSerial()) != nullptr;
        if (!delivered) line += " (no such actor)";
        log_.push_back(line);
    }

private:
    Log& log_;
};

// RecordHook is handed over as a plain function pointer and cannot capture the fixture, so it
// finds the log through this global. The fixture's constructor sets it for each test.
Log* hook_log = nullptr;

// The title's script-event hook.
void RecordHook(const ActorEvent& event, uint16_t actor_id, uint32_t actor_serial) {
    const Actor* actor = TitleDictionary::Instance()->GetActor(actor_id, actor_serial);
    // A null actor stays null through the cast, so a missing actor, or one of another class, ends
    // up in the "before the actor" branch below.
    const auto* screen = dynamic_cast<const RecordingActor*>(actor);
    // Looks for the event id in the actor's own record. Finding 28 there would mean the actor was
    // served first, and the switch tests expect the opposite order.
    const bool actor_had_it = screen != nullptr && std::count(screen->events.begin(), screen->events.end(),
                                                              event.EventId()) > 0;
    hook_log->push_back("hook " + std::to_string(event.EventId()) + " to " + std::to_string(actor_id) +
                        (actor_had_it ? " after the actor" : " before the actor"));
}

// Lends the cache's temporary files to the dictionary's context declarations.
class CacheCopyService final : public StreamCopyService {
public:
    // The previous service is saved in the initializer list, before the body binds this one.
    // Binding first would save this object as its own predecessor, and the destructor would then
    // leave a dangling service behind.
    explicit CacheCopyService(StreamFileCache& cache) : cache_(cache), previous_(CurrentStreamCopyService()) {
        BindStreamCopyService(this);
    }
    ~CacheCopyService() override { BindStreamCopyService(previous_); }
    uint16_t NewTempFile() override { return cache_.NewTempFile(); }
    // Ownership of the three events passes on to the cache, and the id of the copy comes back
    // through the last parameter.
    int RequestCopy(uint16_t source, uint16_t file_id, std::unique_ptr<Event> start, std::unique_ptr<Event> done,
                    std::unique_ptr<Event> failed, uint16_t& copy_stream_id) override {
        return cache_.RequestCopy(source, file_id, std::move(start), std::move(done), std::move(failed),
                                  copy_stream_id);
    }
    bool IsPending(uint16_t copy_stream_id) const override { return cache_.IsPending(copy_stream_id); }

private:
    StreamFileCache& cache_;
    StreamCopyService* previous_;
};

// Another user of a channel, one that gives way when asked. It lets the tests see the manager take
// channel 1 from someone else.
class MediaHolder final : public ChannelHolder {
public:
    explicit MediaHolder(Log& log) : log_(log) {}
    int YieldChannel(int channel) override {
        log_.push_back("media yields " + std::to_string(channel));
        // The channel is given back before the answer is returned, so the table no longer lists
        // this holder by the time the claimant learns that its claim was granted.
        ChannelTable::Instance()->Release(this, channel);
        return kClaimGranted;
    }

private:
    Log& log_;
};

// The engine around a context manager on a manual clock. A pass advances the
// time, ticks the clock (the feeds read their blocks) and delivers the
// posted events, as one pass of the main loop does. A slow stream has a
// second block, read one second after the first.
class ContextManagerTest : public ::testing::Test {
protected:
    // The order matters. The log pointers are set before any actor or hook can write, the cache
    // gets a registry and folder that exist already, and both actor classes are registered before
    // a stream can ask for an actor. The manager comes last, once the parts it works with are in
    // place.
    ContextManagerTest() {
        clock.Register();
        recorder.Register();
        ScreenActor::screen_log = &log;
        hook_log = &log;
        // AddStream registers files by bare name, such as "boot.stm", so the prefix has to lead to
        // the temporary root and end with a slash.
        SetDataPathPrefix((root.Path().string() + "/").c_str());
        folder = platform::PosixTemporaryFolder::Open((root.Path() / "private").string());
        cache = std::make_unique<StreamFileCache>(registry, folder.get());
        copy_service = std::make_unique<CacheCopyService>(*cache);
        dictionary.RegisterActorClass(kActorClass, RecordingActor::Factory(log, kActorClass));
        dictionary.RegisterActorClass(kScreenClass, [this](uint16_t id, LoadedContext* context) {
            return std::make_unique<ScreenActor>(id, context, log, kScreenClass);
        });
        manager = std::make_unique<ContextManager>();
        manager->SetScriptEventHook(&RecordHook);
    }
    // The manager goes first, while the registry, dictionary and channels it may still use are
    // alive. Resetting it again is harmless after a test that destroyed it already. The prefix is
    // process-wide and would otherwise keep naming a folder that is about to disappear.
    ~ContextManagerTest() override {
        manager.reset();
        cache->Shutdown();
        SetDataPathPrefix(nullptr);
    }

    // Without an argument the time stands still, but the clock still ticks and posted events are
    // still delivered. That flushes pending work without making a slow stream's second block due.
    void Pass(double seconds = 0.0) {
        manual.AdvanceSeconds(seconds);
        clock.Tick();
        loop.DispatchEvents();
    }

    static void AddFiller(StreamFileBuilder& stream) {
        stream.Rate(kBlock);  // one block a second
        // The filler alone is larger than one block, so a chunk written after it starts beyond the
        // first block and cannot be read until the second arrives.
        stream.Chunk("fill", std::vector<uint8_t>(kBlock + 1000, 0));
    }

    // The same number serves as stream id and file id, so each stream has a file of its own. The
    // file is written before anything can ask the registry for it.
    void AddStream(uint16_t stream_id, const std::string& name, const StreamFileBuilder& stream) {
        stream.WriteTo(root.Path() / name);
        registry.Files().AddFile(stream_id, name, true);
        registry.Directory().AddStream(stream_id, stream_id, 0);
    }

    // Writes the title's streams and starts the manager on the boot stream.
    void Boot(const std::set<int16_t>& slow = {}, bool slow_boot = false) {
        std::vector<ContextDeclarationEntry> declarations;
        std::vector<std::pair<int16_t, int16_t>> screens;
        for (const ContextContents& contents : kContexts) {
            // Context 6, for example, becomes a declaration with stream 106 and needed contexts 7
            // and 8. The empty name is just a filled field.
            declarations.push_back({contents.context_id, static_cast<int16_t>(100 + contents.context_id), "",
                                    contents.needed});
            for (const int16_t screen : contents.screens) screens.emplace_back(screen, contents.context_id);

            StreamFileBuilder stream(kII);
            FieldWriter list(kII);
            BeginDeclarationList(list);
            WriteLoadContext(list, contents.context_id);
            for (const int16_t screen : contents.screens) {
                WriteCreateActor(list, contents.context_id, kScreenClass, screen);
                WriteEndOfParameters(list);
            }
            for (const int16_t actor : contents.actors) {
                WriteCreateActor(list, contents.context_id, kActorClass, actor);
                WriteEndOfParameters(list);
            }
            EndRecords(list);
            stream.Chunk("igod", list);
            // The filler sits between the actors and declaration 16. A slow context therefore
            // creates its actors from the first block, yet counts as loading until the second one
            // is read a second later.
            if (slow.count(contents.context_id) != 0) AddFiller(stream);
            if (contents.complete) stream.Chunk("igod", Complete(contents.context_id));
            AddStream(static_cast<uint16_t>(100 + contents.context_id),
                      "ctx" + std::to_string(contents.context_id) + ".stm", stream);
        }
        // Gives screen 65 a context that is missing from the declarations. Screen 66 gets no pair,
        // which makes it a different kind of failed lookup.
        screens.emplace_back(65, 13);

        FieldWriter header(kII);
        BeginTitleHeader(header);
        WriteTitleRecord(header, "Vardo Speedline", 3, 7, 0);
        WriteContextDeclarations(header, declarations);
        // The highest actor id in kContexts is 91. Raise this size along with the table if a new
        // row uses an id of 100 or more.
        WriteActorTableSize(header, 100);
        WriteScreenContextPairs(header, screens);
        EndRecords(header);
        FieldWriter first(kII);
        BeginDeclarationList(first);
        // Two fields follow the tag, and the screen is the second of them.
        first.Int16(ContextManager::kFirstScreen).Int16(0).Int16(kFirstScreen);
        EndRecords(first);
        StreamFileBuilder boot(kII);
        boot.Chunk("igod", header);
        // Splits the boot stream after the title header, so the contexts are declared and can be
        // requested while the first screen is still unknown and the boot feed still open.
        if (slow_boot) AddFiller(boot);
        boot.Chunk("igod", first);
        AddStream(kBootStream, "boot.stm", boot);

        // With no slow streams involved, this start and the single pass are enough to enter screen
        // 60 and deliver its event 18, so tests begin on a settled first screen.
        manager->Start(kBootStream);
        Pass();
    }

    // Builds the chunk that ends a context. It is separate from Boot because one test also hands
    // it straight to the dictionary, without any stream.
    static FieldWriter Complete(int16_t context_id) {
        FieldWriter done(kII);
        BeginDeclarationList(done);
        done.Int16(ContextManager::kContextComplete).Int16(context_id);
        EndRecords(done);
        return done;
    }

    // What happened since the mark, without the actors' "loaded" lines.
    Log Since(size_t mark) const {
        Log out;
        for (size_t i = mark; i < log.size(); ++i) {
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a prefix test that does not scan the line.
            if (log[i].rfind("loaded ", 0) != 0) out.push_back(log[i]);
        }
        return out;
    }
    // Only the lines that start with the prefix.
    Log Only(const std::string& prefix, size_t mark = 0) const {
        Log out;
        for (size_t i = mark; i < log.size(); ++i) {
            if (log[i].rfind(prefix, 0) == 0) out.push_back(log[i]);
        }
        return out;
    }

    // Copies the manager's own queue type into a vector so that expectations can compare it with a
    // plain list and print both sides on failure.
    std::vector<int16_t> Queue() const {
        return std::vector<int16_t>(manager->Queue().begin(), manager->Queue().end());
    }

    // The document actor's release of a context.
    void Release(uint16_t context_id) {
        // A context that the dictionary reports as needed is left alone, without any answer. After
        // the switch to screen 61 that holds for 7 and 8.
        if (dictionary.IsContextNeeded(context_id)) return;
        if (dictionary.GetLoadedContext(context_id) != nullptr) {
            // A context still being loaded is already in the dictionary, so this branch covers it
            // too. The feed is cancelled before the unload so that it cannot go on filling a
            // context that is gone. Cancelling also lets the queue move on, so the next context
            // may load before this one is unloaded.
            if (manager->LoadingContext() == context_id) manager->CancelContextLoad();
            dictionary.UnloadContext(context_id);
            manager->PostContextReleased(context_id);
        } else if (manager->IsQueued(context_id)) {
            // Nothing has been created for a queued context, so taking it out of the queue is
            // enough, and the answer is the same as for a loaded one.
            manager->Dequeue(context_id);
            manager->PostContextReleased(context_id);
        } else {
            manager->PostContextNotLoaded(context_id);
        }
    }

    // Nothing fed, no switch pending, channel 1 free.
    void ExpectIdle() const {
        EXPECT_FALSE(manager->IsFeeding());
        EXPECT_EQ(manager->FedStream(), 0);
        EXPECT_EQ(manager->LoadingContext(), 0);
        EXPECT_EQ(manager->PendingScreen(), 0);
        EXPECT_EQ(channels.Holder(1), nullptr);
        // The count is checked as well as the holder, so that a claim left behind by a feed shows
        // up here and not in a later switch.
        EXPECT_EQ(channels.ClaimCount(1), 0);
    }

    // Members are destroyed in reverse order of declaration, so the order below decides what
    // outlives what. The manual clock and its scope come first and stay in force until everything
    // that may read the time is gone.
    platform::ManualClock manual{10'000'000};
    platform::ScopedClock scope{manual};
    Log log;  // outlives the actors
    test_support::TempRoot root;
    ListenerRegistry listeners;
    EventLoop loop;
    Clock clock;
    EventRecorder recorder{log};
    DeviceChannels channels;
    StreamRegistry registry;
    // The cache is given a raw pointer to this folder and must be declared after it, so that it is
    // destroyed first.
    std::unique_ptr<platform::PosixTemporaryFolder> folder;
    std::unique_ptr<StreamFileCache> cache;
    std::unique_ptr<CacheCopyService> copy_service;
    // Declared ahead of the dictionary and the manager so that calls made while those two shut
    // down still find a live object.
    RecordingHooks hooks{log};
    TitleDictionary dictionary;
    // Held by pointer so that the constructor can create it last and a test can destroy it early
    // to watch what that does.
    std::unique_ptr<ContextManager> manager;
};

// ---- Boot and switches ----

TEST_F(ContextManagerTest, BootFeedsTheTitleThenEntersTheFirstScreenFrozen) {
    // Read before Boot, so these are the values a newly made manager starts with.
    EXPECT_EQ(manager->PreloadFeedRate(), 256000u);
    EXPECT_EQ(manager->PlayFeedRate(), 256000u);
    EXPECT_EQ(manager->DataRateCeiling(), 204800u);
    Boot();
    EXPECT_EQ(Since(0), (Log{"SwitchBegun 60 1", "new 60 in 5", "ScreenEntered 60", "event 18 to 60"}));
    EXPECT_EQ(manager->BootStream(), kBootStream);
    EXPECT_EQ(manager->FirstScreen(), kFirstScreen);
    EXPECT_EQ(manager->CurrentScreen(), kFirstScreen);
    ExpectIdle();
    registry.PurgeFinishedFeeds();
    EXPECT_EQ(registry.FeedCount(), 0u) << "every feed closed";
}

// Context 7 enters the queue before the boot stream has named the first screen, so it stands ahead
// of context 5. That is why actor 71 appears before screen 60 in the expected log. No 45 follows
// for 7, since no screen was current when it loaded.
TEST_F(ContextManagerTest, ContextsAskedForWhileTheBootStreamIsFedWaitTheirTurn) {
    Boot({}, /*slow_boot=*/true);
    EXPECT_EQ(manager->FedStream(), kBootStream);
    manager->RequestContext(7);
    EXPECT_EQ(manager->FedStream(), kBootStream) << "no second feed";
    EXPECT_EQ(Queue(), std::vector<int16_t>{7});
    Pass(1.0);
    Pass();  // the events posted by the feed's block
    EXPECT_EQ(Since(0), (Log{"SwitchBegun 60 1", "new 71 in 7", "new 60 in 5", "ScreenEntered 60", "event 18 to 60"}));
    ExpectIdle();
}

// Event 28 is handed to the old screen directly, first to the hook and then to the actor, and so
// has no "event 28" line from the loop. The needed contexts 7 and 8 load before 6, which lets
// screen 61 find their actors when it is entered.
TEST_F(ContextManagerTest, SwitchLeavesTheOldScreenThenLoadsTheNeededContextsInOrder) {
    Boot();
    const size_t mark = log.size();
    manager->GoToScreen(61, 0);
    Pass();
    EXPECT_EQ(Since(mark), (Log{"SwitchBegun 61 0", "hook 28 to 60 before the actor", "60 got 28", "gone 60",
                                "ContextUnloaded 5", "new 71 in 7", "new 81 in 8", "new 61 in 6", "ScreenEntered 61",
                                "event 18 to 61"}));
    EXPECT_EQ(manager->CurrentScreen(), 61);
    EXPECT_TRUE(dictionary.IsContextNeeded(7));
    EXPECT_TRUE(dictionary.IsContextNeeded(8));
    EXPECT_EQ(dictionary.GetLoadedContext(5), nullptr);
    ExpectIdle();
}

TEST_F(ContextManagerTest, SwitchToTheCurrentScreenReloadsItsContext) {
    Boot();
    const uint32_t old_serial = dictionary.GetActor(kFirstScreen)->Serial();
    const size_t mark = log.size();
    manager->GoToScreen(kFirstScreen, 1);
    Pass();
    EXPECT_EQ(Since(mark), (Log{"SwitchBegun 60 1", "hook 28 to 60 before the actor", "60 got 28", "gone 60",
                                "ContextUnloaded 5", "new 60 in 5", "ScreenEntered 60", "event 18 to 60"}))
        << "18 reaches the new screen actor";
    // The id is the same before and after, so the serial is what proves that the actor was
    // replaced and not kept.
    EXPECT_NE(dictionary.GetActor(kFirstScreen)->Serial(), old_serial);
    ExpectIdle();
}

TEST_F(ContextManagerTest, ASecondSwitchWhileOneIsPendingIsIgnored) {
    Boot({6});
    manager->GoToScreen(61, 0);
    EXPECT_EQ(manager->PendingScreen(), 61);
    // No pass has run yet. Contexts 7 and 8 each fit in one block and were loaded inside
    // GoToScreen, so the feed has already reached 6, which now waits for its second block.
    EXPECT_EQ(manager->LoadingContext(), 6);
    manager->GoToScreen(62, 1);
    Pass(1.0);
    EXPECT_EQ(Only("SwitchBegun"), (Log{"SwitchBegun 60 1", "SwitchBegun 61 0"}));
    EXPECT_EQ(manager->CurrentScreen(), 61);
    ExpectIdle();
    // Once it is over, the next switch is taken.
    manager->GoToScreen(62, 1);
    EXPECT_EQ(manager->CurrentScreen(), 62);
}

// Context 9 is loaded before the mark, which is why the expected log has no "new 62" line. With
// nothing left to load, the switch has to finish by itself inside GoToScreen.
TEST_F(ContextManagerTest, ScreenWhoseContextIsLoadedAlreadyIsEnteredAtOnce) {
    Boot();
    manager->RequestContext(9);
    Pass();
    const size_t mark = log.size();
    manager->GoToScreen(62, 0);
    EXPECT_EQ(manager->CurrentScreen(), 62) << "no declaration 16 will come for it";
    Pass();
    EXPECT_EQ(Since(mark), (Log{"SwitchBegun 62 0", "hook 28 to 60 before the actor", "60 got 28", "gone 60",
                                "ContextUnloaded 5", "ScreenEntered 62", "event 18 to 62"}));
    ExpectIdle();
}

TEST_F(ContextManagerTest, AScreenWhoseContextIsLoadedWaitsForTheContextsItNeeds) {
    Boot();
    // Requesting 6 by itself does not bring in the contexts it needs: actors 71 and 81 are created
    // after the mark, by the switch.
    manager->RequestContext(6);
    Pass();
    const size_t mark = log.size();
    manager->GoToScreen(61, 0);
    Pass();
    EXPECT_EQ(Since(mark), (Log{"SwitchBegun 61 0", "hook 28 to 60 before the actor", "60 got 28", "gone 60",
                                "ContextUnloaded 5", "new 71 in 7", "new 81 in 8", "ScreenEntered 61",
                                "event 18 to 61"}));
    EXPECT_EQ(manager->CurrentScreen(), 61);
    ExpectIdle();
}

// The screen's context completes while a context it needs is still to
// come: it was loading when the switch came, or waited in the queue ahead of
// the contexts the switch added.
enum class ScreenContextBefore { kLoading, kQueued };

class ContextManagerSwitchTest : public ContextManagerTest,
                                 public ::testing::WithParamInterface<ScreenContextBefore> {};

TEST_P(ContextManagerSwitchTest, AScreenWhoseContextCompletesFirstWaitsForTheContextsItNeeds) {
    const bool queued = GetParam() == ScreenContextBefore::kQueued;
    Boot({6, 9});
    // In the queued case slow context 9 takes the feed, so 6 waits and the switch adds 7 and 8
    // behind it. In the other case slow 6 is itself being fed when the switch comes. Either way 6
    // completes before 7 and 8 have loaded.
    if (queued) manager->RequestContext(9);
    manager->RequestContext(6);
    Pass();
    EXPECT_EQ(manager->LoadingContext(), queued ? 9 : 6);
    const size_t mark = log.size();
    manager->GoToScreen(61, 0);
    // More passes than needed: at most two slow contexts, 9 and 6, each wait about a second for
    // their second block.
    for (int i = 0; i < 5; ++i) Pass(1.0);
    const Log steps = Since(mark);
    const auto at = [&](const std::string& line) {
        // A line that is missing gives the size of the log. The assertion below uses this to prove
        // that the screen was entered, and a missing "new 71" would then fail its comparison as
        // well.
        return std::distance(steps.begin(), std::find(steps.begin(), steps.end(), line));
    };
    ASSERT_LT(at("ScreenEntered 61"), std::ssize(steps));
    EXPECT_LT(at("new 71 in 7"), at("ScreenEntered 61"));
    EXPECT_LT(at("new 81 in 8"), at("ScreenEntered 61"));
    EXPECT_EQ(Only("event", mark), (Log{"event 18 to 61"})) << "no 45 or 46 at the new screen";
    EXPECT_EQ(Only("ContextLoaded", mark), Log{});
    EXPECT_EQ(manager->CurrentScreen(), 61);
    EXPECT_TRUE(manager->Queue().IsEmpty());
    ExpectIdle();
}

INSTANTIATE_TEST_SUITE_P(ScreenContext, ContextManagerSwitchTest,
                         ::testing::Values(ScreenContextBefore::kLoading, ScreenContextBefore::kQueued));

TEST_F(ContextManagerTest, SwitchesThatCanNeverCompleteAreIgnoredAndDamagedContextsStillEnter) {
    Boot();
    // 65's context is not declared, 66 has none, 0 names no screen.
    for (const uint16_t screen : {65, 66, 0}) {
        // The refusal has to come before the old screen is left, otherwise the title would end up
        // with no screen at all. Hence both the pending and the current screen are checked.
        manager->GoToScreen(screen, 0);
        EXPECT_EQ(manager->PendingScreen(), 0) << screen;
        EXPECT_EQ(manager->CurrentScreen(), kFirstScreen) << screen;
    }
    EXPECT_EQ(Only("SwitchBegun"), Log{"SwitchBegun 60 1"});
    // 64's stream ends without its declaration 16: the end completes it.
    manager->GoToScreen(64, 0);
    Pass();
    EXPECT_EQ(manager->CurrentScreen(), 64);
    EXPECT_EQ(Only("event 18"), (Log{"event 18 to 60", "event 18 to 64"}));
    ExpectIdle();
    manager->GoToScreen(kFirstScreen, 0);
    EXPECT_EQ(manager->CurrentScreen(), kFirstScreen) << "later switches still work";
}

// ---- Requests and releases ----

TEST_F(ContextManagerTest, RequestOfALoadedContextAnswers46AndStartsNothing) {
    Boot();
    const size_t mark = log.size();
    // The answer is posted to the current screen with the context id as its argument, so it
    // appears in the log after the pass and not during the call.
    manager->RequestContext(5);
    EXPECT_FALSE(manager->IsFeeding());
    Pass();
    EXPECT_EQ(Since(mark), Log{"event 46 to 60: 5"});
}

TEST_F(ContextManagerTest, RequestsWhileOneLoadsAreQueuedOnceEachAndLoadInOrder) {
    Boot({7});
    const size_t mark = log.size();
    manager->RequestContext(7);
    EXPECT_EQ(manager->LoadingContext(), 7);
    // 8 and 10 are queued, the second 8 is dropped as a duplicate, 9 is queued, and 7 is dropped
    // because it is being loaded. That leaves 8, 10, 9.
    for (const uint16_t id : {8, 10, 8, 9, 7}) manager->RequestContext(id);
    EXPECT_EQ(Queue(), (std::vector<int16_t>{8, 10, 9}));
    Pass();
    EXPECT_EQ(Since(mark), Log{"new 71 in 7"}) << "7 waits for its second block";
    Pass(1.0);
    Pass();
    EXPECT_EQ(Only("event", mark), (Log{"event 45 to 60: 7", "event 45 to 60: 8", "event 45 to 60: 10",
                                        "event 45 to 60: 9"}));
    EXPECT_EQ(Only("ContextLoaded", mark).size(), 4u);
    EXPECT_TRUE(Queue().empty());
    ExpectIdle();
    // Asked for again, each answers that it is loaded.
    manager->RequestContext(10);
    Pass();
    EXPECT_EQ(log.back(), "event 46 to 60: 10");
}

TEST_F(ContextManagerTest, ReleasesAnswer47ForQueuedOrLoadedContextsAnd48ForOthers) {
    Boot({7});
    // 7 starts loading at once and keeps the feed, since it is slow, so 8 and 10 are left in the
    // queue.
    for (const uint16_t id : {7, 8, 10}) manager->RequestContext(id);
    const size_t mark = log.size();
    Release(8);      // queued
    Release(999);    // unknown
    EXPECT_EQ(Queue(), std::vector<int16_t>{10});
    Release(7);      // loading: the load stops and the queue goes on
    Pass();
    // Direct calls are logged during the releases and posted events in the pass, so the two groups
    // do not mix. Within the events, 45 for 10 comes before 47 for 7, because Release cancels
    // first, which loads 10, and posts its own answer last.
    EXPECT_EQ(Since(mark), (Log{"LoadCancelled 0", "new 91 in 10", "ContextLoaded 0", "gone 71", "event 47 to 60: 8",
                                "event 48 to 60: 999", "event 45 to 60: 10", "event 47 to 60: 7"}));
    ExpectIdle();
}

TEST_F(ContextManagerTest, ARequestThatGetsNoLoadOfItsOwnIsEndedToTheHooks) {
    // Whatever froze the stage for a request must hear when the request is
    // over; a load's own end (45, ContextLoaded) answers only the request
    // that started or queued it.
    Boot({7, 9});
    hooks.ended.clear();  // the first screen's context, loaded before any screen was current
    manager->RequestContext(7);  // starts the load
    ASSERT_EQ(manager->LoadingContext(), 7);
    manager->RequestContext(7);   // the context being loaded
    manager->RequestContext(8);   // queued
    manager->RequestContext(8);   // queued already
    manager->RequestContext(10);  // queued, then taken out
    manager->RequestContext(5);   // loaded
    manager->RequestContext(13);  // not declared
    Release(10);
    Release(999);  // neither loaded nor queued: no request to end
    // The first 7 and the first 8 are answered by their loads and are absent. The entries are the
    // repeated 7, the repeated 8, the loaded 5, the undeclared 13, and finally 10, which ends when
    // it is released from the queue.
    EXPECT_EQ(hooks.ended, (std::vector<uint16_t>{7, 8, 5, 13, 10}));
    const size_t mark = log.size();
    Pass(1.0);
    Pass();
    EXPECT_EQ(Only("ContextLoaded", mark).size(), 2u) << "7 and 8";
    EXPECT_EQ(hooks.ended.size(), 5u);
    // A cancelled load is answered by its cancel alone.
    manager->RequestContext(9);
    ASSERT_EQ(manager->LoadingContext(), 9);
    manager->CancelContextLoad();
    EXPECT_EQ(Only("LoadCancelled", mark).size(), 1u);
    EXPECT_EQ(hooks.ended.size(), 5u);
    ExpectIdle();
}

TEST_F(ContextManagerTest, ARequestLoadedDuringASwitchIsEndedToTheHooks) {
    // No screen is current to hear of the load, so its request ends instead.
    Boot({10});
    hooks.ended.clear();
    manager->RequestContext(10);
    ASSERT_EQ(manager->LoadingContext(), 10);
    // The switch leaves screen 60 while 10 is still being fed, so when that load completes, screen
    // 62 is pending and no screen is current. Context 9 follows it on the feed.
    manager->GoToScreen(62, 1);
    ASSERT_EQ(manager->PendingScreen(), 62);
    Pass(1.0);
    Pass();
    EXPECT_EQ(manager->CurrentScreen(), 62);
    EXPECT_EQ(hooks.ended, (std::vector<uint16_t>{10, 9})) << "the request's load, then the screen's own";
    ExpectIdle();
}

TEST_F(ContextManagerTest, CancelWithoutAFeedDoesNothing) {
    Boot();
    // Enqueue just adds to the queue, unlike RequestContext, which would open a feed here. That
    // gives a waiting context with nothing being fed.
    manager->Enqueue(7);
    const size_t mark = log.size();
    manager->CancelContextLoad();
    EXPECT_EQ(Since(mark), Log{});
    EXPECT_EQ(Queue(), std::vector<int16_t>{7}) << "the queue does not start";
    EXPECT_FALSE(manager->IsFeeding());
}

// ---- Feeds and channels ----

TEST_F(ContextManagerTest, HoldsChannelOneWhileItFeedsAndNeverYieldsIt) {
    Boot({7});
    MediaHolder media(log);
    ASSERT_EQ(channels.Claim(&media, 1), kClaimGranted);
    // The manager's claim makes the media holder yield within this call, so the channel has
    // changed hands before any pass runs.
    manager->RequestContext(7);
    EXPECT_EQ(Only("media yields"), Log{"media yields 1"});
    EXPECT_EQ(manager->LoadingContext(), 7);
    EXPECT_EQ(channels.Holder(1), manager.get());

    MediaHolder late(log);
    EXPECT_EQ(channels.Claim(&late, 1), kClaimRefused);
    EXPECT_EQ(channels.Holder(1), manager.get());
    Pass(1.0);
    ExpectIdle();
    EXPECT_EQ(channels.Claim(&late, 1), kClaimGranted);
    // The holder is a local that dies at the end of the test while the channel table lives on in
    // the fixture, so it must give the channel back itself.
    channels.Release(&late, 1);
}

TEST_F(ContextManagerTest, FeedClosedFromElsewhereIsOnlyForgotten) {
    Boot({7});
    manager->RequestContext(7);
    manager->RequestContext(8);
    ASSERT_NE(manager->Feed(), nullptr);
    // Closed through the registry and not through the manager's cancel, so the manager learns of
    // it from the feed's side. It has to drop its pointer and channel 1 without closing the feed a
    // second time.
    EXPECT_NO_THROW(registry.CloseFeed(manager->Feed()));
    EXPECT_FALSE(manager->IsFeeding());
    EXPECT_EQ(channels.Holder(1), nullptr);
    EXPECT_EQ(Queue(), std::vector<int16_t>{8}) << "the queue is left alone";
    Pass(1.0);
    registry.PurgeFinishedFeeds();
    EXPECT_EQ(registry.FeedCount(), 0u);
}

TEST_F(ContextManagerTest, DestroyedWhileLoadingItCancelsAndOpensNoOtherFeed) {
    Boot({7});
    manager->RequestContext(7);
    manager->RequestContext(8);
    const size_t mark = log.size();
    // A cancel in mid-life goes on with the queue. During destruction it must not, or context 8
    // would open a feed whose owner is disappearing; the log would then show actor 81.
    manager.reset();
    EXPECT_EQ(Since(mark), Log{"LoadCancelled 0"});
    registry.PurgeFinishedFeeds();
    EXPECT_EQ(registry.FeedCount(), 0u);
    EXPECT_EQ(channels.Holder(1), nullptr);
    EXPECT_EQ(channels.ClaimCount(1), 0);
    EXPECT_EQ(ContextManager::Instance(), nullptr);
    // The dictionary no longer offers it declaration 16.
    FieldWriter body = Complete(8);
    // The reader is given a bare pointer into these bytes, so they are kept in a local that
    // outlives it.
    const std::vector<uint8_t> bytes = body.Bytes();
    DataReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()), OrderCode(kII));
    EXPECT_NO_FATAL_FAILURE(dictionary.ReadChunkBody(reader));
}

// ---- The stream file cache ----

TEST_F(ContextManagerTest, LeavingAScreenForgetsTheCopiesOfItsContext) {
    Boot();
    StreamFileBuilder media(kII);
    media.RawData(std::vector<uint8_t>(1000, 7));
    AddStream(200, "media.stm", media);
    // The declaration's file id names the temporary file that copies made for this context go
    // into. It ties the copy below to context 5, which the switch unloads.
    const uint16_t file_id = dictionary.GetContextDeclaration(5)->file_id;
    ASSERT_NE(file_id, 0);
    uint16_t copy = 0;
    ASSERT_EQ(cache->RequestCopy(200, file_id, nullptr, nullptr, nullptr, copy), 0);
    ASSERT_TRUE(cache->HoldsCopy(copy));
    // Saved before the switch, so that the file itself can be checked on disk afterwards and not
    // just the cache's record of it.
    const std::filesystem::path copy_file = *cache->TempFilePath(file_id);
    ASSERT_TRUE(std::filesystem::exists(copy_file));

    // No pass follows: the copy and its file must be gone by the time the call returns, as part of
    // unloading context 5.
    manager->GoToScreen(61, 0);
    EXPECT_FALSE(cache->HoldsCopy(copy));
    EXPECT_FALSE(std::filesystem::exists(copy_file));
}

TEST_F(ContextManagerTest, CopiesArePacedAtThePlayFeedRate) {
    Boot();
    // The rate is in bytes per second, so setting it to one copy block makes each further block
    // due a second after the last.
    manager->SetPlayFeedRate(StreamCopier::kBlockSize);  // a block a second
    StreamFileBuilder media(kII);
    media.RawData(std::vector<uint8_t>(5 * StreamCopier::kBlockSize, 7));
    AddStream(200, "media.stm", media);
    uint16_t copy = 0;
    ASSERT_EQ(cache->RequestCopy(200, dictionary.GetContextDeclaration(5)->file_id, nullptr, nullptr, nullptr, copy),
              0);
    Pass();  // two blocks at the start, the next on the first clock pass
    const uint32_t three_blocks = 36 + 3 * StreamCopier::kBlockSize;
    EXPECT_EQ(cache->BytesCopiedSoFar(copy), three_blocks);
    // Half a second is too short for another block. The next pass brings the total to 1.1 seconds,
    // and exactly one more block is copied.
    Pass(0.5);
    EXPECT_EQ(cache->BytesCopiedSoFar(copy), three_blocks);
    Pass(0.6);
    EXPECT_EQ(cache->BytesCopiedSoFar(copy), three_blocks + StreamCopier::kBlockSize);
}

// ---- Declarations ----

TEST(ContextManagerDeclarationTest, ReadsOnlyItsOwnTagsAndKeepsTheFirstScreenOnDamagedData) {
    // Built without the fixture, so reading declarations must work with no dictionary, channels or
    // feeds around it.
    ContextManager manager;
    struct Case {
        uint16_t tag;
        FieldWriter fields;
        int answer;
        uint16_t first_screen;
    };
    // The rows run in order on the same manager. The first sets screen 60, and the rest must leave
    // it alone, including the truncated one and tag 17, which carries a 61. An answer of 0 means
    // the tag was taken, 1 that it belongs to someone else.
    const Case cases[] = {
        {46, FieldWriter(kII).Int16(3).Int16(60), 0, 60},
        {46, FieldWriter(kII).Int16(3), 0, 60},  // the second field is missing
        {16, FieldWriter(kII).Int16(5), 0, 60},
        {17, FieldWriter(kII).Int16(61), 1, 60},
        {53, FieldWriter(kII).Byte(1), 1, 60},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = c.fields.Bytes();
        DataReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()), OrderCode(kII));
        EXPECT_EQ(manager.ReadDeclaration(reader, c.tag), c.answer) << c.tag;
        EXPECT_EQ(manager.FirstScreen(), c.first_screen) << c.tag;
    }
    // Refused even though this manager feeds nothing and holds no channel, so the answer does not
    // depend on a load being under way.
    EXPECT_EQ(manager.YieldChannel(1), kClaimRefused);
}

}  // namespace
}  // namespace vardo
