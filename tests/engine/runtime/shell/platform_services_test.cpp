#include "engine/runtime/shell/platform_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/events/clock.h"
#include "engine/runtime/streams/data_rate_meter.h"
#include "engine/runtime/title/device_channels.h"
#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/core/exceptions.h"
#include "engine/runtime/events/events.h"
#include "engine/runtime/events/headless_pump.h"
#include "engine/runtime/streams/stream_registry.h"
#include "engine/runtime/core/string_resources.h"
#include "engine/runtime/io/typed_stream.h"
#include "engine/runtime/title/context_manager.h"
#include "engine/runtime/title/title_dictionary.h"
#include "platform/output_gain.h"
#include "tests/support/field_writer.h"
#include "tests/support/recording_listener.h"
#include "tests/support/title_records.h"

namespace vardo {
namespace {

using Trace = std::vector<std::string>;

// The runtime's own singletons, by name, in a fixed order.
std::string AliveSingletons() {
    std::string alive;
    const auto add = [&alive](bool exists, const char* name) {
        if (!exists) return;
        if (!alive.empty()) alive += ' ';
        alive += name;
    };
    add(DeviceChannels::Instance() != nullptr, "DeviceChannels");
    add(EventLoop::Instance() != nullptr, "EventLoop");
    add(ListenerRegistry::Instance() != nullptr, "ListenerRegistry");
    add(Clock::Instance() != nullptr, "Clock");
    add(StreamRegistry::Instance() != nullptr, "StreamRegistry");
    add(DataRateMeter::Instance() != nullptr, "DataRateMeter");
    return alive;
}

// Records each step it sees, and before it which of the runtime's own
// singletons have come or gone since the step before: "[DeviceChannels Clock]".
class StepRecorder {
public:
    void Step(const std::string& name) {
        Snapshot();
        trace.push_back(name);
    }
    void Snapshot() {
        const std::string alive = AliveSingletons();
        if (alive != last_alive_) trace.push_back("[" + alive + "]");
        last_alive_ = alive;
    }

    Trace trace;

private:
    std::string last_alive_;
};

// Every service of the seam records its call; the three listeners are
// stand-ins that accept every category, so the registration order shows.
class RecordingServices final : public EngineServices {
public:
    explicit RecordingServices(StepRecorder& recorder) : recorder_(recorder) {}

    void CreateStreamFileCache() override { Step("CreateStreamFileCache"); }
    void CreateTitleDictionary() override { Step("CreateTitleDictionary"); }
    void RegisterChannelDeclarations(DeviceChannels& channels) override {
        Step(&channels == DeviceChannels::Instance() ? "RegisterChannelDeclarations" : "wrong channels");
    }
    void CreateFunctionTable() override { Step("CreateFunctionTable"); }
    void CreateStageRefresher() override {
        Step("CreateStageRefresher");
        refresher = MakeListener();
    }
    void CreateDisplay() override { Step("CreateDisplay"); }
    void CreatePrinterDevice() override { Step("CreatePrinterDevice"); }
    void RegisterActorClasses() override { Step("RegisterActorClasses"); }
    void CreateContextManager() override { Step("CreateContextManager"); }
    void CreateDocumentActor() override { Step("CreateDocumentActor"); }
    void CreateCursorManager() override { Step("CreateCursorManager"); }
    void CreateMouseRouter() override {
        Step("CreateMouseRouter");
        router = MakeListener();
    }
    void CreateActorEventListener() override {
        Step("CreateActorEventListener");
        actor_events = MakeListener();
    }

    void UnloadAllContexts() override { Step("UnloadAllContexts"); }
    void StopStreamFileCache() override { Step("StopStreamFileCache"); }
    void DestroyActorEventListener() override {
        Step("DestroyActorEventListener");
        actor_events.reset();
    }
    void DestroyMouseRouter() override {
        Step("DestroyMouseRouter");
        router.reset();
    }
    void DestroyCursorManager() override { Step("DestroyCursorManager"); }
    void DestroyDocumentActor() override { Step("DestroyDocumentActor"); }
    void DestroyContextManager() override { Step("DestroyContextManager"); }
    void DestroyDisplay() override { Step("DestroyDisplay"); }
    void DestroyStageRefresher() override {
        Step("DestroyStageRefresher");
        refresher.reset();
    }
    void DestroyFunctionTable() override { Step("DestroyFunctionTable"); }
    void DestroyPrinterDevice() override { Step("DestroyPrinterDevice"); }
    void DestroyTitleDictionary() override { Step("DestroyTitleDictionary"); }
    void DestroyStreamFileCache() override { Step("DestroyStreamFileCache"); }

    void StartContextManager(uint16_t boot_stream_id) override {
        Step("StartContextManager " + std::to_string(boot_stream_id));
        if (on_start) on_start();
    }
    // As the stage refresher does: a resume counts only for the latest suspension.
    RedrawToken SuspendRedraw() override {
        Step("SuspendRedraw");
        suspended_ = true;
        return ++last_token;
    }
    void ResumeRedraw(RedrawToken token) override {
        Step("ResumeRedraw " + std::to_string(token));
        if (token == last_token) suspended_ = false;
    }
    bool RedrawSuspended() const { return suspended_; }

    std::unique_ptr<test_support::RecordingListener> refresher, router, actor_events;
    std::function<void()> on_start;
    RedrawToken last_token = 0;

private:
    bool suspended_ = false;
    void Step(const std::string& name) { recorder_.Step(name); }
    static std::unique_ptr<test_support::RecordingListener> MakeListener() {
        auto listener = std::make_unique<test_support::RecordingListener>(0xFE);
        listener->Register();
        return listener;
    }

    StepRecorder& recorder_;
};

// The host's own overridable steps record themselves too.
class RecordingHost final : public PlatformServices {
public:
    RecordingHost(EngineServices& services, StepRecorder& recorder)
        : PlatformServices(services), recorder_(recorder) {}

    double CurrentTime() override { return 0.0; }
    int PrepareWindow() override {
        recorder_.Step("PrepareWindow");
        return window_answer;
    }
    void Shutdown() override { recorder_.Step("Shutdown"); }
    void ReadLanguage() override {
        recorder_.Step("ReadLanguage");
        PlatformServices::ReadLanguage();
    }
    void RegisterStreamFiles(int32_t flag) override { recorder_.Step("RegisterStreamFiles " + std::to_string(flag)); }
    void StartPeriodicWork() override { recorder_.Step("StartPeriodicWork"); }
    void StopPeriodicWork() override { recorder_.Step("StopPeriodicWork"); }

    int window_answer = 0;

private:
    StepRecorder& recorder_;
};

// A claimant that records being asked to give its channel up, and gives it
// up as a playing medium does.
class RecordingHolder final : public ChannelHolder {
public:
    explicit RecordingHolder(StepRecorder& recorder) : recorder_(recorder) {}
    int YieldChannel(int channel) override {
        recorder_.Step("channel " + std::to_string(channel) + " yielded");
        if (ChannelTable* channels = ChannelTable::Instance()) channels->Release(this, channel);
        return 0;
    }

private:
    StepRecorder& recorder_;
};

class PlatformServicesTest : public ::testing::Test {
protected:
    void TearDown() override { platform::SetProgramOutputGain({}); }

    StepRecorder recorder_;
    RecordingServices services_{recorder_};
    RecordingHost host_{services_, recorder_};
};

TEST_F(PlatformServicesTest, BringsTheEngineUpInItsOrder) {
    EXPECT_EQ(host_.BringUpEngine(), 0);
    EXPECT_EQ(host_.IsEngineUp(), 1);
    const Trace expected = {
        "ReadLanguage",
        "[DeviceChannels EventLoop ListenerRegistry Clock StreamRegistry]",
        "CreateStreamFileCache",
        "[DeviceChannels EventLoop ListenerRegistry Clock StreamRegistry DataRateMeter]",
        "RegisterStreamFiles 1",
        "CreateTitleDictionary",
        "RegisterChannelDeclarations",
        "CreateFunctionTable",
        "CreateStageRefresher",
        "CreateDisplay",
        "CreatePrinterDevice",
        "RegisterActorClasses",
        "CreateContextManager",
        "CreateDocumentActor",
        "CreateCursorManager",
        "CreateMouseRouter",
        "CreateActorEventListener",
        "StartPeriodicWork",
    };
    EXPECT_EQ(recorder_.trace, expected);

    // A second bring-up while the engine exists makes nothing.
    recorder_.trace.clear();
    EXPECT_EQ(host_.BringUpEngine(), 0);
    EXPECT_TRUE(recorder_.trace.empty());
}

TEST_F(PlatformServicesTest, ListenersAreRegisteredClockFirstThenRefresherRouterAndActorEvents) {
    host_.BringUpEngine();
    ListenerRegistry& registry = *ListenerRegistry::Instance();
    EXPECT_EQ(registry.Count(), 4u);
    // The clock, registered first, takes the timer events before the
    // stand-ins, which would take anything.
    registry.Dispatch(TimerEvent(Time(1.0), 7));
    EXPECT_TRUE(services_.refresher->received.empty());
    // Then each of the others in its turn.
    registry.Dispatch(IntEvent(kIdlePass, 0));
    EXPECT_EQ(services_.refresher->received.size(), 1u);
    services_.refresher->Unregister();
    registry.Dispatch(IntEvent(kIdlePass, 0));
    EXPECT_EQ(services_.router->received.size(), 1u);
    services_.router->Unregister();
    registry.Dispatch(IntEvent(kIdlePass, 0));
    EXPECT_EQ(services_.actor_events->received.size(), 1u);
}

TEST_F(PlatformServicesTest, TearsTheEngineDownInItsOwnOrder) {
    platform::SetProgramOutputGain({0.25, 0.75});  // the volume before the title
    host_.BringUpEngine();
    platform::SetProgramOutputGain({0.5, 0.5});  // the title's
    RecordingHolder holder(recorder_);
    DeviceChannels::Instance()->Claim(&holder, 2);
    recorder_.trace.clear();

    host_.TearDownEngine();
    recorder_.Snapshot();
    EXPECT_EQ(host_.IsEngineUp(), 0);
    EXPECT_EQ(platform::ProgramOutputGain(), (platform::OutputGain{0.25, 0.75}));
    const Trace expected = {
        "channel 2 yielded",  // the device channels are reset first
        "UnloadAllContexts",
        "StopStreamFileCache",
        "StopPeriodicWork",
        "DestroyActorEventListener",
        "DestroyMouseRouter",
        "DestroyCursorManager",
        "DestroyDocumentActor",
        "DestroyContextManager",
        "DestroyDisplay",
        "DestroyStageRefresher",
        "DestroyFunctionTable",
        "DestroyPrinterDevice",
        "DestroyTitleDictionary",
        "[DeviceChannels EventLoop ListenerRegistry Clock]",  // the meter and the stream registry are gone
        "DestroyStreamFileCache",
        "[]",
    };
    EXPECT_EQ(recorder_.trace, expected);

    // Once torn down, a second tear-down does nothing.
    recorder_.trace.clear();
    host_.TearDownEngine();
    EXPECT_TRUE(recorder_.trace.empty());
}

TEST_F(PlatformServicesTest, RunEngineStartsTheBootStreamRunsTheLoopAndTearsDown) {
    HeadlessPump pump;
    services_.on_start = [&pump] { pump.ScriptQuit(); };
    EXPECT_EQ(host_.RunEngine(), 0);
    EXPECT_EQ(AliveSingletons(), "");
    const auto start = std::find(recorder_.trace.begin(), recorder_.trace.end(), "StartContextManager 1");
    const auto start_work = std::find(recorder_.trace.begin(), recorder_.trace.end(), "StartPeriodicWork");
    const auto unload = std::find(recorder_.trace.begin(), recorder_.trace.end(), "UnloadAllContexts");
    ASSERT_NE(start, recorder_.trace.end());
    EXPECT_LT(start_work, start);
    EXPECT_LT(start, unload);
    EXPECT_GT(pump.PumpCount(), 0) << "the loop ran";
}

TEST_F(PlatformServicesTest, ExecutePreparesTheWindowRunsTheEngineAndShutsDown) {
    HeadlessPump pump;
    services_.on_start = [&pump] { pump.ScriptQuit(); };
    EXPECT_EQ(host_.Execute(), 0);
    EXPECT_EQ(recorder_.trace.front(), "PrepareWindow");
    EXPECT_EQ(recorder_.trace.back(), "Shutdown");

    recorder_.trace.clear();
    host_.window_answer = 1;
    EXPECT_EQ(host_.Execute(), 1);
    EXPECT_EQ(recorder_.trace, (Trace{"PrepareWindow"}));
}

TEST_F(PlatformServicesTest, AFailureInTheRunTearsTheEngineDownAndIsThrownOn) {
    HeadlessPump pump;
    services_.on_start = [] { throw EX_StreamHeaderInvalidHeader(); };
    EXPECT_THROW(host_.RunEngine(), EX_StreamHeaderInvalidHeader);
    EXPECT_EQ(AliveSingletons(), "");
    EXPECT_EQ(host_.IsEngineUp(), 0);
    EXPECT_EQ(recorder_.trace.back(), "DestroyStreamFileCache");
}

TEST_F(PlatformServicesTest, SavedVolumesKeepBothChannels) {
    platform::SetProgramOutputGain({0.2, 0.9});
    host_.SaveVolume(PlatformServices::VolumeSlot::kB);
    platform::SetProgramOutputGain({1.0, 1.0});
    host_.RestoreVolume(PlatformServices::VolumeSlot::kB);
    EXPECT_EQ(platform::ProgramOutputGain(), (platform::OutputGain{0.2, 0.9}));
    EXPECT_EQ(host_.SavedVolume(PlatformServices::VolumeSlot::kA), (platform::OutputGain{1.0, 1.0}));
}

TEST_F(PlatformServicesTest, FreezesAndThawsTheRedrawOldestTokenFirst) {
    HostHooks& hooks = host_.Hooks();
    ASSERT_EQ(PlatformHooks::Instance(), &hooks);

    hooks.SwitchBegun(100, 0);  // no freeze asked
    hooks.ScreenEntered(100);   // nothing held: nothing to thaw
    EXPECT_TRUE(recorder_.trace.empty());

    // A switch with freezing, then a load request with freezing: both tokens
    // are held, and the first thaw hands back the older one, which leaves the
    // stage suspended; the thaw of the newer one resumes it.
    hooks.SwitchBegun(100, 1);
    hooks.LoadRequested(10, 1);
    EXPECT_EQ(hooks.HeldTokens(), (std::vector<RedrawToken>{1, 2}));
    hooks.ContextLoaded(100);
    EXPECT_TRUE(services_.RedrawSuspended()) << "the switch is still pending";
    hooks.ScreenEntered(100);
    EXPECT_FALSE(services_.RedrawSuspended());
    // A single freeze is thawed by its own token.
    hooks.LoadRequested(11, 1);
    hooks.LoadCancelled(100);
    EXPECT_FALSE(services_.RedrawSuspended());
    hooks.ContextUnloaded(10);
    hooks.ContextLoaded(100);  // nothing held
    EXPECT_EQ(recorder_.trace, (Trace{"SuspendRedraw", "SuspendRedraw", "ResumeRedraw 1", "ResumeRedraw 2",
                                      "SuspendRedraw", "ResumeRedraw 3"}));
    EXPECT_TRUE(hooks.HeldTokens().empty());
}

TEST_F(PlatformServicesTest, AFreezingSwitchSupersedesTheFreezesBeforeIt) {
    // A load requested with freezing, then a switch before the load ends:
    // the load ends while the switch is pending, when no thaw comes for it,
    // so entering the screen must resume the stage.
    HostHooks& hooks = host_.Hooks();
    hooks.LoadRequested(10, 1);
    hooks.SwitchBegun(100, 1);
    EXPECT_EQ(hooks.HeldTokens(), (std::vector<RedrawToken>{2}));
    hooks.ScreenEntered(100);
    EXPECT_FALSE(services_.RedrawSuspended());
    EXPECT_TRUE(hooks.HeldTokens().empty());
    // A switch without freezing leaves the held freeze to its own thaw.
    hooks.LoadRequested(11, 1);
    hooks.SwitchBegun(101, 0);
    hooks.ScreenEntered(101);
    EXPECT_FALSE(services_.RedrawSuspended());
    EXPECT_EQ(recorder_.trace, (Trace{"SuspendRedraw", "SuspendRedraw", "ResumeRedraw 2", "SuspendRedraw",
                                      "ResumeRedraw 3"}));
}

// A title whose screen 60 shows context 5, which is loaded; context 6 is
// declared but not loaded, 77 not declared at all.
void FeedTitle(TitleDictionary& dictionary) {
    using namespace test_support;
    const ContextDeclarationEntry declared[] = {{5, 105, "", {}}, {6, 106, "", {}}};
    const std::pair<int16_t, int16_t> screens[] = {{60, 5}};
    FieldWriter header(ByteOrder::LittleEndian);
    BeginTitleHeader(header);
    WriteTitleRecord(header, "Vardo Speedline", 3, 7, 0);
    WriteContextDeclarations(header, declared);
    WriteActorTableSize(header, 100);
    WriteScreenContextPairs(header, screens);
    EndRecords(header);
    FieldWriter loads(ByteOrder::LittleEndian);
    BeginDeclarationList(loads);
    WriteLoadContext(loads, 5);
    EndRecords(loads);
    for (const FieldWriter* writer : {&header, &loads}) {
        const std::vector<uint8_t> body = writer->Bytes();
        DataReader reader(body.data(), static_cast<uint32_t>(body.size()), OrderCode(ByteOrder::LittleEndian));
        dictionary.ReadChunkBody(reader);
    }
}

TEST_F(PlatformServicesTest, AFreezingRequestThatLoadsNothingThawsItsFreeze) {
    TitleDictionary dictionary;
    FeedTitle(dictionary);
    ContextManager contexts;
    contexts.GoToScreen(60, 1);
    ASSERT_EQ(contexts.CurrentScreen(), 60);
    ASSERT_FALSE(services_.RedrawSuspended());

    // The document actor's load request: the hooks hear of it at once, the
    // context manager when the event it posts comes round.
    HostHooks& hooks = host_.Hooks();
    const auto request = [&](uint16_t context_id, int32_t freeze_flag) {
        hooks.LoadRequested(context_id, freeze_flag);
        contexts.RequestContext(context_id);
    };
    for (const uint16_t context_id : {5, 77}) {
        request(context_id, 1);
        EXPECT_FALSE(services_.RedrawSuspended()) << "context " << context_id;
        EXPECT_TRUE(hooks.HeldTokens().empty()) << "context " << context_id;
        EXPECT_TRUE(hooks.FrozenRequests().empty()) << "context " << context_id;
    }

    // A request that took no freeze thaws none: a load still under way keeps
    // the stage frozen until it is in.
    hooks.LoadRequested(6, 1);
    request(5, 0);
    EXPECT_TRUE(services_.RedrawSuspended());
    hooks.ContextLoaded(60);
    EXPECT_FALSE(services_.RedrawSuspended());
    EXPECT_TRUE(hooks.HeldTokens().empty());
}

TEST_F(PlatformServicesTest, EachThawEndsOneFrozenRequestSoNoneThawsTwice) {
    HostHooks& hooks = host_.Hooks();
    // Two freezing requests; the first load's end thaws one of them, so the
    // other's end without a load thaws the last.
    hooks.LoadRequested(6, 1);
    hooks.LoadRequested(7, 1);
    hooks.ContextLoaded(60);
    EXPECT_EQ(hooks.FrozenRequests(), std::vector<uint16_t>{7});
    hooks.RequestEnded(7);
    EXPECT_FALSE(services_.RedrawSuspended());
    // A thaw that ended the last freeze leaves no request to thaw again.
    hooks.LoadRequested(8, 1);
    hooks.LoadCancelled(60);
    hooks.RequestEnded(8);
    EXPECT_TRUE(hooks.HeldTokens().empty());
    // A freezing switch forgets the requests with their freezes.
    hooks.LoadRequested(9, 1);
    hooks.SwitchBegun(60, 1);
    EXPECT_TRUE(hooks.FrozenRequests().empty());
    hooks.RequestEnded(9);
    EXPECT_TRUE(services_.RedrawSuspended()) << "only entering the screen thaws the switch";
    hooks.ScreenEntered(60);
    EXPECT_FALSE(services_.RedrawSuspended());
}

TEST_F(PlatformServicesTest, TitleNameComesFromFixedString21UnlessItIsThePlaceholder) {
    struct Case {
        std::vector<platform::StringTable::Entry> entries;
        const char* expected;
    };
    const Case cases[] = {
        {{}, ""},
        {{{21, ""}}, ""},
        {{{21, "TitleString"}}, ""},
        {{{21, "Vardo Speedline"}}, "Vardo Speedline"},
    };
    for (const Case& c : cases) {
        const platform::StringTable table(c.entries);
        ScopedStringResources strings(table);
        const String name = host_.Hooks().TitleName();
        EXPECT_EQ(name.View(), c.expected);
    }
}

TEST_F(PlatformServicesTest, LanguageNameIsTheHostsLanguage) {
    EXPECT_EQ(host_.Hooks().LanguageName(), "American");
    host_.SetLanguage(2);
    EXPECT_EQ(PlatformHooks::Instance()->LanguageName(), "French");
}

}  // namespace
}  // namespace vardo
