// The player's engine services over the sample title: the bring-up with the
// real cache, dictionary, function table and context manager feeds the boot
// stream, loads the first screen's context and enters it; the tear-down then
// leaves nothing behind. The display comes up on the stage screen (SDL's
// dummy video driver) and the built-ins reach their services; the stage
// refresher, the actor classes, the document actor, the cursor manager and
// the mouse router take their places.
#include "apps/player/player_engine_services.h"

#include "apps/player/game_app.h"
#include "easel/picture_files/picture_file_service.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/actors/actor_classes.h"
#include "engine/actors/stage/cursor_control.h"
#include "engine/actors/pictures/document_actor.h"
#include "engine/actors/stage/mouse_router.h"
#include "engine/actors/stage/stage_refresher.h"
#include "engine/devices/pictures/bitmap.h"
#include "engine/devices/display/cursor_manager.h"
#include "engine/devices/display/display.h"
#include "engine/devices/display/palette_manager.h"
#include "engine/devices/print/print_surface.h"
#include "engine/devices/display/wait_cursor.h"
#include "engine/devices/sound/wave_player.h"
#include "engine/runtime/core/exceptions.h"
#include "engine/runtime/events/clock.h"
#include "engine/runtime/script/script_value.h"
#include "engine/runtime/streams/audio_pump.h"
#include "engine/runtime/title/actor_event_listener.h"
#include "engine/runtime/title/builtin_functions.h"
#include "engine/runtime/title/builtin_services.h"
#include "engine/runtime/title/context_manager.h"
#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/io/path_prefixes.h"
#include "engine/runtime/shell/platform_services.h"
#include "engine/runtime/streams/stream_registry.h"
#include "engine/runtime/title/title_dictionary.h"
#include "platform/clock.h"
#include "platform/headless_stage_screen.h"
#include "platform/output_gain.h"
#include "platform/sdl/sdl_stage_screen.h"
#include "platform/temporary_folder.h"
#include "tests/support/fixture_titles/stand_in_title.h"
#include "tests/support/field_writer.h"
#include "tests/support/temp_root.h"
#include "title/framework/screens/root_document.h"
#include "title/framework/base/title_hooks.h"
#include "tests/support/title_records.h"

namespace vardo {
namespace {

using stand_in_title::kContextFileName;
using stand_in_title::kFirstScreenActorId;
using stand_in_title::kFirstScreenContextId;

// The bring-up of the player without its window: the boot streams of a data
// folder, time from the manual clock.
class WindowlessPlatform final : public PlatformServices {
public:
    // The folder is used as a plain prefix of file names, so callers pass it with its trailing
    // slash, as DataFolder() does.
    WindowlessPlatform(EngineServices& services, std::string data_folder)
        : PlatformServices(services), data_folder_(std::move(data_folder)) {}

    // The clock is looked up on each call, so the clock a test has put in scope sets the engine's
    // time.
    double CurrentTime() override { return platform::SystemClock().NowSeconds(); }
    int PrepareWindow() override { return 0; }
    // The argument is ignored. Each of the two streams uses its own id as its file id and starts
    // at offset 0, so "boot.stm" and "profile.stm" each hold one stream from their first byte.
    // Further streams of the sample title come from the tables in its title header.
    void RegisterStreamFiles(int32_t) override {
        SetDataPathPrefix(String(std::string_view(data_folder_)));
        StreamRegistry* registry = StreamRegistry::Instance();
        registry->Directory().AddStream(kBootStreamId, kBootStreamId, 0);
        registry->Files().AddFile(kBootStreamId, "boot.stm", true);
        registry->Directory().AddStream(kProfileStreamId, kProfileStreamId, 0);
        registry->Files().AddFile(kProfileStreamId, "profile.stm", true);
    }

private:
    std::string data_folder_;
};

// The sample title written into a folder of its own, the stream cache's
// temporary folder and the manual clock.
class SampleBootTest : public ::testing::Test {
protected:
    // Both files must be on disk before a test brings the engine up. The body runs after the
    // members are initialised, so title_ already names a folder under the temporary root. The
    // install setting holds the full path of the context file.
    SampleBootTest() {
        stand_in_title::WriteSampleTitle(title_);
        stand_in_title::WriteInstallSetting((title_ / kContextFileName).string());
    }

    std::string DataFolder() const { return title_.string() + "/"; }
    // Passes of the main loop until a screen is shown, or 200 passes.
    void PassUntilAScreenIsShown() {
        // Screen 0 means that none is shown yet. A pass moves time on first, then ticks the
        // engine's clock, then dispatches, so the events handled in a pass see the new time. The
        // bound is 200 passes of 0.05 s, 10 s of manual time: a title that never shows a screen
        // fails the caller's check instead of hanging the test.
        for (int pass = 0; pass < 200 && ContextManager::Instance()->CurrentScreen() == 0; ++pass) {
            manual_.AdvanceSeconds(0.05);
            Clock::Instance()->Tick();
            EventLoop::Instance()->DispatchEvents();
        }
    }

    // The order of the members matters: title_ and temporary_ are built from root_.Path(), and
    // each scope refers to the object declared just before it. Destruction runs backwards, so the
    // clock and the temporary folder leave their scopes before they go, and the root goes last.
    test_support::TempRoot root_;
    std::filesystem::path title_ = root_.Path() / "title";
    std::unique_ptr<platform::PosixTemporaryFolder> temporary_ =
        platform::PosixTemporaryFolder::Open((root_.Path() / "private").string());
    platform::ScopedTemporaryFolder temporary_scope_{*temporary_};
    platform::ManualClock manual_{1'000'000};
    platform::ScopedClock clock_scope_{manual_};
};

TEST_F(SampleBootTest, TheSampleTitleBootsIntoItsFirstScreenAndTearsDownClean) {
    PlayerEngineServices services;
    WindowlessPlatform host(services, DataFolder());
    // Zero is success. These are assertions, not expectations, because the lines after them reach
    // through the singletons that the bring-up makes.
    ASSERT_EQ(host.BringUpEngine(), 0);
    ASSERT_NE(ContextManager::Instance(), nullptr);
    // The bring-up does not start the title by itself. Here the test hands over the boot stream;
    // in the next test GameApp::Init does it.
    services.StartContextManager(PlatformServices::kBootStreamId);

    PassUntilAScreenIsShown();
    EXPECT_NE(ContextManager::Instance()->CurrentScreen(), 0);
    ASSERT_NE(TitleDictionary::Instance(), nullptr);
    EXPECT_NE(TitleDictionary::Instance()->GetLoadedContext(static_cast<uint16_t>(kFirstScreenContextId)), nullptr);
    // The first screen's actors, each of its class.
    for (const auto& [id, type] : {std::pair{stand_in_title::kFirstScreenActorId, 1}, std::pair{stand_in_title::kFirstScreenPaletteId, 23},
                                   std::pair{stand_in_title::kFirstScreenBackgroundId, 7}, std::pair{stand_in_title::kFirstScreenLetteringId, 7},
                                   std::pair{stand_in_title::kGoPictureId, 7}, std::pair{stand_in_title::kGoHotspotId, 11},
                                   std::pair{stand_in_title::kStageHotspotId, 11}, std::pair{stand_in_title::kClickSoundId, 5},
                                   std::pair{stand_in_title::kFirstAmbientId, 5}, std::pair{stand_in_title::kCuePictureId, 7}}) {
        // A missing actor ends the test before its TypeId() is read, and the id is printed so the
        // failing entry can be told from the others. Several entries share a type number, such as
        // the two hotspots with 11 and the two sounds with 5.
        const Actor* actor = TitleDictionary::Instance()->GetActor(static_cast<uint16_t>(id));
        ASSERT_NE(actor, nullptr) << id;
        EXPECT_EQ(actor->TypeId(), type) << id;
    }

    // The singletons belong to the process, not to the fixture. If the tear-down left one
    // standing, the next test would start on this test's engine.
    host.TearDownEngine();
    EXPECT_EQ(ContextManager::Instance(), nullptr);
    EXPECT_EQ(TitleDictionary::Instance(), nullptr);
    EXPECT_EQ(StreamRegistry::Instance(), nullptr);
}

// The title's application over the same bring-up: its Init installs the
// title's hooks and starts the boot stream, and its document is the current
// one while the first screen comes; the picture files are its service.
TEST_F(SampleBootTest, TheGameAppBringsTheTitleUpWithItsHooksAndItsDocument) {
    PlayerEngineServices services;
    WindowlessPlatform host(services, DataFolder());
    // Constructing the application is enough to make it TitleApp::Instance() and to put the
    // picture files in place; both are checked before Init runs.
    GameApp game;
    EXPECT_EQ(TitleApp::Instance(), &game);
    EXPECT_NE(dynamic_cast<PictureFileService*>(PictureFiles::Instance()), nullptr)
        << "the canvases save and load their pictures through the picture files";
    // This test never calls BringUpEngine itself: Init is given the platform, and the router,
    // listener and context manager checked below must exist when it returns.
    ASSERT_TRUE(game.Init(host));
    ASSERT_NE(MouseRouter::Instance(), nullptr);
    EXPECT_TRUE(MouseRouter::Instance()->Hook());
    ASSERT_NE(ActorEventListener::Instance(), nullptr);
    // One function serves both places, so script events reach the title whether they come through
    // the actor event listener or through the context manager.
    EXPECT_EQ(ActorEventListener::Instance()->Hook(), &TitleScriptEventHook);
    EXPECT_EQ(ContextManager::Instance()->Hook(), &TitleScriptEventHook);
    EXPECT_EQ(ContextManager::Instance()->BootStream(), PlatformServices::kBootStreamId);

    // The document is made after Init and before the first pass of the loop, so it is already
    // current when the boot stream brings the screen in.
    ASSERT_TRUE(game.CreateDocument());
    EXPECT_EQ(TitleDocument::Current(), game.Document());
    PassUntilAScreenIsShown();
    // A screen is known by the id of its actor, so this also proves which screen came, where the
    // first test only asks that one did.
    EXPECT_EQ(ContextManager::Instance()->CurrentScreen(), kFirstScreenActorId);

    host.TearDownEngine();
    // The hooks are removed by a call of their own after the engine has gone, so the title's hooks
    // are not left installed for a later test.
    RemoveTitleHooks();
}

// The print surface of the player: on the PDF printer, here into the
// folder the player's settings name, so nothing reaches a real printer.
TEST(PlayerPrinterTest, ThePrintSurfacePrintsIntoTheSettingsFolder) {
    test_support::TempRoot root;
    const std::filesystem::path folder = root.Path() / "printed";
    // The setting has to be written before the printer device is made. The test names the folder
    // but does not create it: the directory iterator below throws on a missing folder, so printing
    // must have made it.
    root.Write("drive_c/WINDOWS/ylmplay.ini", "[Zot]\nPrintFolder=" + folder.string() + "\n");
    PlayerEngineServices services;
    services.CreatePrinterDevice();
    PrintSurface* surface = PrintSurface::Instance();
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->IsPrinterAvailable());
    // Zero means that the page bitmap was made; PrintPageBitmap then has a page to print. One page
    // of 64 by 48 pixels must give exactly one file.
    ASSERT_EQ(surface->CreatePageBitmap(Size(64, 48)), 0);
    surface->PrintPageBitmap();
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().extension(), ".pdf");
        // The first five bytes are compared as well as the extension, so an empty or wrongly
        // written file with a .pdf name fails.
        EXPECT_EQ(test_support::TempRoot::Read(entry.path()).substr(0, 5), "%PDF-");
        ++files;
    }
    EXPECT_EQ(files, 1u);
    // The engine is never brought up in this test, so destroying the printer device must by itself
    // leave neither a print surface nor a wait cursor behind.
    services.DestroyPrinterDevice();
    EXPECT_EQ(PrintSurface::Instance(), nullptr);
    EXPECT_EQ(WaitCursor::Instance(), nullptr);
}

// The wave device of the player: the wave player on SDL audio (SDL's dummy
// driver here), the engine's one audio pump, whose gain the volume built-ins
// read and set; and sound mode 2101's layer, which ends the title.
class PlayerWaveDeviceTest : public ::testing::Test {
protected:
    // SDL reads this variable when its audio starts, so it is set before a test opens the wave
    // device. The last argument replaces a value already in the environment, which keeps the tests
    // off a real sound card.
    void SetUp() override { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void TearDown() override {
        // The output gain belongs to the whole program. Setting the default value here keeps the
        // 0.25 and 0.75 of the volume test from reaching later tests, one of which compares the
        // gain with the default after its tear-down.
        platform::SetProgramOutputGain({});
        SDL_Quit();
    }
};

TEST_F(PlayerWaveDeviceTest, TheWavePlayerIsTheAudioPumpAndTheVolumeOfTheBuiltIns) {
    PlayerEngineServices services;
    EXPECT_EQ(AudioPump::Instance(), nullptr);
    // The wave device opens without the rest of the engine. The check before this call shows that
    // no audio pump exists until then, so the one found afterwards is this player.
    services.OpenWaveDevice();
    WavePlayer* player = services.Wave();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(WavePlayer::Instance(), player);
    EXPECT_EQ(AudioPump::Instance(), player);
    EXPECT_EQ(player->GetState(), WavePlayer::kReady);
    EXPECT_EQ(player->OutputBits(), 16);
    EXPECT_EQ(CurrentBuiltinServices().volume, player);

    ScriptValue result;
    // The count passed is 2, while the array holds a third, none value after the real arguments.
    // The two floats are the left and right gain, in that order.
    ScriptValue arguments[] = {ScriptValue::OfFloat(0.25), ScriptValue::OfFloat(0.75), ScriptValue()};
    BuiltinSetVolume(result, 2, arguments);
    EXPECT_EQ(result.GetBool(), 1);
    EXPECT_NEAR(platform::ProgramOutputGain().left, 0.25, 1e-4);
    EXPECT_NEAR(platform::ProgramOutputGain().right, 0.75, 1e-4);
    BuiltinVolume(result, 0, arguments);
    // With the channels at 0.25 and 0.75 the answer is 0.25: the left value, neither the right one
    // nor the mean of 0.5.
    EXPECT_NEAR(result.GetFloat(), 0.25, 1e-4);

    services.PauseWavePlayer();
    EXPECT_EQ(player->GetState(), WavePlayer::kPaused);
    services.ResumeWavePlayer();
    // Nothing is playing, so resuming leads back to kReady, the state that the player had when it
    // was opened.
    EXPECT_EQ(player->GetState(), WavePlayer::kReady);

    services.CloseWaveDevice();
    EXPECT_EQ(services.Wave(), nullptr);
    EXPECT_EQ(AudioPump::Instance(), nullptr);
    // The player's address from before the close is only compared, not read through: the built-ins
    // must no longer point at it.
    EXPECT_NE(CurrentBuiltinServices().volume, player) << "back on the program's gain";
}

TEST_F(PlayerWaveDeviceTest, SoundMode2101EndsTheTitleWithItsSoundError) {
    PlayerEngineServices services;
    // With no external sound, stopping answers true and pausing answers false, so a caller cannot
    // treat the two results alike.
    EXPECT_TRUE(services.StopExternalSound()) << "nothing plays: nothing to stop";
    EXPECT_FALSE(services.PauseExternalSound());
    // The capture begins before the call because the message is printed on the way to the
    // exception. It is fetched after the throw has been caught, which also gives standard output
    // back.
    testing::internal::CaptureStdout();
    EXPECT_THROW(services.PlayExternalSound(String("theme.wav")), EX_InternalSoundError);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("XSOUND ASSERT: "), std::string::npos);
}

// The stage screen's colour at a stage pixel, read back from the renderer of
// a window of the stage's own size.
platform::DeviceColour ShownAt(platform::SdlStageScreen& screen, int x, int y) {
    // The renderer is found through the window, so the pixel comes from what was really drawn and
    // not from the engine's frame bitmap.
    SDL_Renderer* renderer = SDL_GetRenderer(screen.Window());
    const SDL_Rect pixel{x, y, 1, 1};
    Uint32 argb = 0;
    // The 4 is the pitch in bytes: one row of one 32-bit pixel.
    EXPECT_EQ(SDL_RenderReadPixels(renderer, &pixel, SDL_PIXELFORMAT_ARGB8888, &argb, 4), 0) << SDL_GetError();
    // The shifts drop the alpha byte: 0xFF008000 gives red 0, green 128 and blue 0.
    return {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb)};
}

// The result is dropped, so this suits built-ins called for their effect. The count is the full
// size of the list, with no spare none value added behind it.
void CallBuiltin(uint16_t id, std::vector<ScriptValue> arguments) {
    ScriptValue result;
    FindBuiltin(id)(result, static_cast<uint16_t>(arguments.size()), arguments.data());
}

TEST(PlayerDisplayTest, TheDisplayPresentsOnTheStageScreenAndItsBuiltinsReachIt) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string why_not;
    std::unique_ptr<platform::SdlStageScreen> screen = platform::SdlStageScreen::Open({"Vardo Speedline", true}, &why_not);
    // A machine without SDL video skips the test here, before an engine exists that would need
    // tearing down.
    if (screen == nullptr) GTEST_SKIP() << "no SDL video: " << why_not;
    test_support::TempRoot root;
    std::unique_ptr<platform::PosixTemporaryFolder> temporary =
        platform::PosixTemporaryFolder::Open((root.Path() / "private").string());
    ASSERT_NE(temporary, nullptr);
    platform::ScopedTemporaryFolder temporary_scope(*temporary);
    // Nothing in this test moves time by hand, yet the fade below has to run to its end inside one
    // call, so it needs a clock that goes forward by itself.
    platform::SteppingClock clock(1'000'000, 10'000);
    platform::ScopedClock clock_scope(clock);

    // The services get the screen through a callable that captures the pointer by reference. The
    // screen must therefore stay until the engine is torn down, which is why it is reset only at
    // the end.
    PlayerEngineServices services([&screen] { return screen.get(); });
    WindowlessPlatform host(services, root.Path().string() + "/");
    ASSERT_EQ(host.BringUpEngine(), 0);
    Display* display = Display::Instance();
    ASSERT_NE(display, nullptr);
    ASSERT_NE(PaletteManager::Instance(), nullptr);
    EXPECT_EQ(CurrentBuiltinServices().display, display);

    // A picture in the frame, in a colour set by built-in 12, shown when the
    // window is painted.
    Bitmap* frame = display->FrameBitmap();
    ASSERT_NE(frame, nullptr);
    // The frame holds one byte a pixel, an index into the palette. Row times stride plus column
    // puts index 5 at x 200, y 100.
    frame->Pixels()[100 * frame->Info().stride + 200] = 5;
    // The floats are red, green and blue. Token 305 sets the colour that index 5 shows, so the
    // pixel written above comes out as 0, 128, 0.
    CallBuiltin(12, {ScriptValue::OfPtok(305), ScriptValue::OfFloat(0), ScriptValue::OfFloat(128),
                     ScriptValue::OfFloat(0)});
    // The frame has to be handed to the stage screen before the screen can present it. The
    // neighbour at x 201 is read too, to show that one pixel alone took the colour.
    services.PresentFrame();
    screen->PresentIfChanged();
    EXPECT_EQ(ShownAt(*screen, 200, 100), (platform::DeviceColour{0, 128, 0}));
    EXPECT_EQ(ShownAt(*screen, 201, 100), (platform::DeviceColour{0, 0, 0}));

    // A fade to black through the queue, at the end of a frame: presented step by step.
    CallBuiltin(13, {ScriptValue::OfPtok(300), ScriptValue::OfTime(Time(0.1))});
    display->BeginFrame();
    display->EndFrame();
    EXPECT_EQ(ShownAt(*screen, 200, 100), (platform::DeviceColour{0, 0, 0}));

    host.TearDownEngine();
    EXPECT_EQ(Display::Instance(), nullptr);
    EXPECT_EQ(PaletteManager::Instance(), nullptr);
    EXPECT_EQ(CurrentBuiltinServices().display, nullptr);
    // The window and its renderer belong to SDL, so the screen goes before SDL_Quit and after the
    // engine that draws on it.
    screen.reset();
    SDL_Quit();
}

TEST(PlayerEngineServicesTest, TheRefresherTheActorClassesAndTheMouseRouterTakeTheirPlaces) {
    test_support::TempRoot root;
    // No screen is passed to the services here, and a display must exist all the same for the
    // refresher to be its stage.
    PlayerEngineServices services;
    WindowlessPlatform host(services, root.Path().string() + "/");
    ASSERT_EQ(host.BringUpEngine(), 0);
    StageRefresher* refresher = StageRefresher::Instance();
    MouseRouter* router = MouseRouter::Instance();
    ASSERT_NE(refresher, nullptr);
    ASSERT_NE(router, nullptr);
    ASSERT_NE(Display::Instance(), nullptr);
    // The display and the built-ins must hold the same refresher as the singleton; a second one
    // would collect dirty areas that the idle pass never redraws.
    EXPECT_EQ(Display::Instance()->Stage(), refresher);
    EXPECT_EQ(CurrentBuiltinServices().stage, refresher) << "built-in 12's benchmark form";
    EXPECT_EQ(TitleDictionary::Instance()->Classes().Count(), ActorClassTable().size());
    EXPECT_NE(PrintSurface::Instance(), nullptr) << "made after the display";
    EXPECT_NE(WaitCursor::Instance(), nullptr) << "the cursor manager's, for the pages printed";

    // The refresher takes the idle pass, the router the mouse.
    ListenerRegistry* listeners = ListenerRegistry::Instance();
    // The whole stage is made dirty first. Without this the check for no dirty area after the idle
    // pass would hold even if nothing had been redrawn.
    router->Root().InvalidateAll();
    EXPECT_TRUE(listeners->Dispatch(IntEvent(kIdlePass, 0)));
    EXPECT_FALSE(refresher->HasDirty());
    EXPECT_TRUE(listeners->Dispatch(MouseEvent(kMouseMove, Point(10, 10), kNoButton)));
    EXPECT_TRUE(listeners->Dispatch(KeyEvent(kKeyDown, 65, 0)));
    // Suspending answers a token that is never 0 here, and the same token must be given back to
    // switch redrawing on again.
    const RedrawToken token = services.SuspendRedraw();
    EXPECT_NE(token, 0u);
    EXPECT_FALSE(refresher->IsEnabled());
    services.ResumeRedraw(token);
    EXPECT_TRUE(refresher->IsEnabled());

    host.TearDownEngine();
    EXPECT_EQ(StageRefresher::Instance(), nullptr);
    EXPECT_EQ(MouseRouter::Instance(), nullptr);
    EXPECT_EQ(CurrentBuiltinServices().stage, nullptr);
    EXPECT_EQ(PrintSurface::Instance(), nullptr);
}

TEST(PlayerEngineServicesTest, TheDocumentActorAndTheCursorManagerTakeTheirPlaces) {
    test_support::TempRoot root;
    // Declared before the services so that it outlives them: its live cursors are still counted
    // after the tear-down.
    platform::HeadlessStageScreen screen;
    PlayerEngineServices services([&screen] { return &screen; });
    WindowlessPlatform host(services, root.Path().string() + "/");
    ASSERT_EQ(host.BringUpEngine(), 0);
    ASSERT_NE(DocumentActor::Instance(), nullptr);
    EXPECT_EQ(TitleDictionary::Instance()->GetActor(1), nullptr) << "placed when the title header sizes the table";
    CursorManager* cursors = CursorManager::Instance();
    ASSERT_NE(cursors, nullptr);
    EXPECT_NE(CursorControl::Instance(), nullptr);

    // A title header, then cursors declared, shown by the hotspots' calls
    // and again at every message pump, on the stage screen's cursors.
    const std::vector<uint8_t> header = [] {
        FieldWriter out(ByteOrder::LittleEndian);
        BeginTitleHeader(out);
        WriteTitleRecord(out, "Vardo Speedline", 3, 7, 0);
        WriteActorTableSize(out, 10);
        EndRecords(out);
        return out.Bytes();
    }();
    const std::vector<uint8_t> declarations = [] {
        FieldWriter out(ByteOrder::LittleEndian);
        BeginDeclarationList(out);
        WriteCursorRange(out, 1, 2);
        // The range 1 to 2 is declared first, then cursor 2 within it is given Windows' number for
        // the hand, which the screen must show as kHand.
        WriteSystemCursor(out, 2, 32649);
        EndRecords(out);
        return out.Bytes();
    }();
    // The header has to be read first because it sizes the actor table: with 10 places, the
    // document actor can then be found at id 1. The readers use the byte order that the writers
    // used.
    for (const std::vector<uint8_t>* body : {&header, &declarations}) {
        DataReader reader(body->data(), static_cast<uint32_t>(body->size()), kOrderLittleEndian);
        TitleDictionary::Instance()->ReadChunkBody(reader);
    }
    EXPECT_EQ(TitleDictionary::Instance()->GetActor(1), DocumentActor::Instance());
    ShowCursor(2);
    EXPECT_EQ(cursors->CurrentId(), 2);
    EXPECT_EQ(screen.Cursors()->Shown(), std::vector<platform::CursorShape>{platform::CursorShape::kHand});
    // The current cursor stays 2. The screen's list records each showing, so applying the same
    // cursor again makes it grow from one entry to two.
    services.ApplyCursor();
    EXPECT_EQ(screen.Cursors()->Shown().size(), 2u);

    host.TearDownEngine();
    EXPECT_EQ(DocumentActor::Instance(), nullptr);
    EXPECT_EQ(CursorManager::Instance(), nullptr);
    EXPECT_EQ(CursorControl::Instance(), nullptr);
    // Cursors made on the stage screen must be released with the engine, although the screen
    // itself lives on.
    EXPECT_EQ(screen.Cursors()->LiveCursors(), 0u);
}

TEST(PlayerEngineServicesTest, TheVolumeAndLanguageBuiltinsAnswerOnceTheEngineIsUp) {
    test_support::TempRoot root;
    PlayerEngineServices services;
    WindowlessPlatform host(services, root.Path().string() + "/");
    const auto call = [](uint16_t id, std::vector<ScriptValue> arguments) {
        // The spare value is not counted: an empty list becomes one element and a count of 0, so
        // the data pointer still points at a value.
        arguments.emplace_back();  // the interpreter's spare none value
        ScriptValue result;
        FindBuiltin(id)(result, static_cast<uint16_t>(arguments.size() - 1), arguments.data());
        return result;
    };
    ASSERT_EQ(host.BringUpEngine(), 0);

    const ScriptValue language = call(25, {});
    EXPECT_EQ(language.GetType(), ScriptValueType::kStr);
    EXPECT_EQ(language.GetString().View(), "American");
    // A single argument sets both channels, here to 0.5; two arguments, as in the later call, set
    // left and right apart.
    const ScriptValue taken = call(23, {ScriptValue::OfFloat(0.5)});
    EXPECT_EQ(taken.GetType(), ScriptValueType::kBool);
    EXPECT_TRUE(taken.IsTrue());
    EXPECT_NEAR(platform::ProgramOutputGain().left, 0.5, 1e-4);
    EXPECT_NEAR(platform::ProgramOutputGain().right, 0.5, 1e-4);
    EXPECT_NEAR(call(24, {}).GetFloat(), 0.5, 1e-4) << "read back from the gain";
    // 1.5 lies above the range and is refused with false, while 1.0 in the next call is accepted
    // and is read back exactly.
    EXPECT_FALSE(call(23, {ScriptValue::OfFloat(1.5)}).IsTrue());
    EXPECT_TRUE(call(23, {ScriptValue::OfFloat(0.25), ScriptValue::OfFloat(1.0)}).IsTrue());
    EXPECT_NEAR(platform::ProgramOutputGain().left, 0.25, 1e-4);
    EXPECT_EQ(platform::ProgramOutputGain().right, 1.0);

    host.TearDownEngine();
    // The tear-down restores the gain, which is the default only because no earlier test left
    // another one set. Built-in 25 can still be found and called, but answers none where it
    // answered a string before.
    EXPECT_EQ(platform::ProgramOutputGain(), platform::OutputGain{}) << "the gain from before the title";
    EXPECT_EQ(call(25, {}).GetType(), ScriptValueType::kNone) << "unbound with the engine";
}

}  // namespace
}  // namespace vardo
