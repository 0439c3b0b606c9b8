#pragma once
// A title of streams made by the builders, run by the engine's real parts on
// the headless screen: the event loop and the clock on a clock that moves
// 10 ms at every read, the stream registry over a temporary data folder, the
// title dictionary with the actor classes and the function table, the
// display with the stage refresher, the cursor manager on the screen's
// cursors (bound to the hotspots' calls), the context manager, the document
// actor (actor 1), the mouse router and the actor-event listener.
//
// Context c is stream 100 + c in the file "ctx<c>.stm": its first chunk
// loads it and declares its actors, the chunks the test adds follow (the
// pictures), and the last activates the actors it names and completes it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/actors/actor_classes.h"
#include "engine/actors/pictures/cursor_manager_control.h"
#include "engine/actors/pictures/document_actor.h"
#include "engine/actors/stage/mouse_router.h"
#include "engine/actors/stage/stage_refresher.h"
#include "engine/devices/display/cursor_manager.h"
#include "engine/devices/display/dib_display.h"
#include "engine/devices/display/palette_manager.h"
#include "engine/runtime/events/clock.h"
#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/io/path_prefixes.h"
#include "engine/runtime/script/script_services.h"
#include "engine/runtime/streams/stream_registry.h"
#include "engine/runtime/title/actor_event_listener.h"
#include "engine/runtime/title/builtin_services.h"
#include "engine/runtime/title/context_manager.h"
#include "engine/runtime/title/device_channels.h"
#include "engine/runtime/title/engine_script_services.h"
#include "engine/runtime/title/function_table.h"
#include "engine/runtime/title/platform_hooks.h"
#include "engine/runtime/title/title_dictionary.h"
#include "platform/clock.h"
#include "platform/headless_stage_screen.h"
#include "tests/support/fake_pointer_control.h"
#include "tests/support/field_writer.h"
#include "tests/support/stream_file_builder.h"
#include "tests/support/temp_root.h"
#include "tests/support/title_records.h"

namespace vardo::test_support {

// The player's redraw behaviour of the hooks (a freezing switch or load
// suspends the refresher's redraw until the screen is entered or the context
// loaded), with a log of the calls.
class RedrawHooks final : public PlatformHooks {
public:
    void SwitchBegun(uint16_t screen, int32_t freeze) override {
        log.push_back("switch " + std::to_string(screen) + " freeze " + std::to_string(freeze));
        Freeze(freeze);
    }
    void ScreenEntered(uint16_t screen) override {
        log.push_back("entered " + std::to_string(screen));
        Thaw();
    }
    void LoadRequested(uint16_t context, int32_t freeze) override {
        log.push_back("load " + std::to_string(context) + " freeze " + std::to_string(freeze));
        Freeze(freeze);
    }
    void ContextLoaded(uint16_t) override { Thaw(); }
    void LoadCancelled(uint16_t) override { Thaw(); }

    std::vector<std::string> log;

private:
    void Freeze(int32_t freeze) {
        if (freeze == 1 && StageRefresher::Instance() != nullptr) token_ = StageRefresher::Instance()->Suspend();
    }
    void Thaw() {
        if (token_ != 0 && StageRefresher::Instance() != nullptr) StageRefresher::Instance()->Resume(token_);
        token_ = 0;
    }
    uint32_t token_ = 0;
};

class TitleFixture : public ::testing::Test {
protected:
    static constexpr ByteOrder kOrder = ByteOrder::LittleEndian;
    static constexpr uint16_t kBootStream = 1;
    static constexpr int16_t kActorTableSize = 200;
    static constexpr int16_t kFunctionTableSize = 30;
    static constexpr int16_t kGlobalCount = 10;

    using Bytes = std::vector<uint8_t>;
    using Writer = std::function<void(FieldWriter&)>;

    struct ContextPlan {
        int16_t context_id = 0;
        std::vector<int16_t> needed;
        Writer declare;
        std::vector<std::pair<std::string, Bytes>> chunks;
        std::vector<int16_t> activate;
        // A block of filler before the last chunk, read a second later.
        bool slow = false;
        // The name its declaration gives it; none when empty.
        std::string name;
    };

    TitleFixture() {
        SetDataPathPrefix(String(std::string_view(root.Path().string() + "/")));
        engine_clock.Register();
        BindEngineScriptServices(functions, dictionary);
        RegisterActorClasses(dictionary);
        dictionary.AddBuiltInActor(&document);
        router = std::make_unique<MouseRouter>();
        router->Register();
        refresher.Register();
        display.SetStage(&refresher);
        BuiltinServices builtins;
        builtins.display = &display;
        builtins.stage = &refresher;
        BindBuiltinServices(builtins);
        pointer.post_rechecks = true;
    }
    ~TitleFixture() override {
        dictionary.UnloadAllContexts();
        dictionary.RemoveActor(&document);
        BindBuiltinServices(BuiltinServices());
        display.SetStage(nullptr);
        SetDataPathPrefix(String());
    }

    void AddContext(ContextPlan plan) { plans_.push_back(std::move(plan)); }
    void AddScreen(int16_t screen_id, int16_t context_id) { screens_.emplace_back(screen_id, context_id); }

    // Writes the streams; the boot stream's declarations (after the first
    // screen's and the globals') come from `boot`. Starts the context manager and runs passes
    // until the first screen is entered.
    void Boot(int16_t first_screen, const Writer& boot = {}) {
        std::vector<ContextDeclarationEntry> declarations;
        for (const ContextPlan& plan : plans_) {
            declarations.push_back({plan.context_id, static_cast<int16_t>(100 + plan.context_id), plan.name, plan.needed});
            WriteContext(plan);
        }
        FieldWriter header(kOrder);
        BeginTitleHeader(header);
        WriteTitleRecord(header, "Vardo Speedline", 3, 7, 0);
        WriteContextDeclarations(header, declarations);
        WriteActorTableSize(header, kActorTableSize);
        WriteFunctionTableSize(header, kFunctionTableSize);
        WriteGlobalCount(header, kGlobalCount);
        WriteScreenContextPairs(header, screens_);
        EndRecords(header);
        FieldWriter list(kOrder);
        BeginDeclarationList(list);
        WriteFirstScreen(list, first_screen);
        // Globals 1 to 9 at 0, of no context, for the handlers to count in.
        for (int16_t i = 1; i < kGlobalCount; ++i) WriteGlobalValue(list, i, 0, bytecode::ValueForm::Float(0));
        if (boot) boot(list);
        EndRecords(list);
        StreamFileBuilder stream(kOrder);
        stream.Chunk("igod", header).Chunk("igod", list);
        AddStream(kBootStream, "boot.stm", stream);
        contexts.Start(kBootStream);
        for (int pass = 0; pass < 10 && contexts.CurrentScreen() != first_screen; ++pass) Pass();
        ASSERT_EQ(contexts.CurrentScreen(), first_screen);
    }

    // One pass of the main loop: the clock, the posted events, the idle
    // pass (the refresher's redraw, queued display calls and transitions),
    // then the screen shows what changed.
    void Pass() {
        engine_clock.Tick();
        loop.DispatchEvents();
        loop.SendIdleEvent();
        screen.PresentIfChanged();
    }
    // Passes until the clock has moved the seconds on.
    void PassFor(double seconds) {
        const double end = platform::SystemClock().NowSeconds() + seconds;
        while (platform::SystemClock().NowSeconds() < end) Pass();
    }

    // A script method call on an actor, as a script makes it.
    static ScriptValue Call(Actor& actor, uint16_t method_id, std::vector<ScriptValue> arguments = {}) {
        ScriptValue result;
        arguments.emplace_back();
        actor.HandleMethod(method_id, result, static_cast<uint16_t>(arguments.size() - 1), arguments.data());
        return result;
    }
    double Global(uint16_t index) const {
        const ScriptValue* value = dictionary.GetGlobal(index);
        return value != nullptr ? value->GetFloat() : -1.0;
    }
    bool IsLoaded(uint16_t context_id) { return dictionary.GetLoadedContext(context_id) != nullptr; }

    platform::SteppingClock clock{1'000'000, 10'000};
    platform::ScopedClock clock_scope{clock};
    TempRoot root;
    ListenerRegistry listeners;
    EventLoop loop;
    Clock engine_clock;
    StreamRegistry registry;
    DeviceChannels channels;
    ScopedScriptServices restore{ScriptServices{}};
    FakePointerControl pointer;
    RedrawHooks hooks;
    TitleDictionary dictionary;
    FunctionTable functions;
    platform::HeadlessStageScreen screen{true};
    PaletteManager palettes{&screen};
    DibDisplay display{&screen, 4};
    StageRefresher refresher;
    CursorManager cursors{screen.Cursors()};
    CursorManagerControl cursor_control{cursors};
    ContextManager contexts;
    DocumentActor document;
    std::unique_ptr<MouseRouter> router;
    ActorEventListener actor_events;

private:
    void AddStream(uint16_t stream_id, const std::string& name, const StreamFileBuilder& stream) {
        stream.WriteTo(root.Path() / name);
        registry.Files().AddFile(stream_id, name, true);
        registry.Directory().AddStream(stream_id, stream_id, 0);
    }

    void WriteContext(const ContextPlan& plan) {
        StreamFileBuilder stream(kOrder);
        FieldWriter first(kOrder);
        BeginDeclarationList(first);
        WriteLoadContext(first, plan.context_id);
        if (plan.declare) plan.declare(first);
        EndRecords(first);
        stream.Chunk("igod", first);
        for (const auto& [id, body] : plan.chunks) stream.Chunk(id, body);
        if (plan.slow) {
            stream.Rate(ContextManager::kFeedBlockSize);  // a block a second
            stream.Chunk("fill", Bytes(ContextManager::kFeedBlockSize + 1000, 0));
        }
        FieldWriter last(kOrder);
        BeginDeclarationList(last);
        for (const int16_t id : plan.activate) WriteActivateActor(last, id);
        WriteContextComplete(last, plan.context_id);
        EndRecords(last);
        stream.Chunk("igod", last);
        AddStream(static_cast<uint16_t>(100 + plan.context_id), "ctx" + std::to_string(plan.context_id) + ".stm",
                  stream);
    }

    std::vector<ContextPlan> plans_;
    std::vector<std::pair<int16_t, int16_t>> screens_;
};

}  // namespace vardo::test_support
