/*
 * Makes, keeps and tears down the engine objects that the player needs outside the runtime's core,
 * one create and destroy step at a time, and forwards calls such as pausing or presenting to them.
 * The steps share one global set of built-in services: several of them copy it, change one entry
 * and bind it again. Order matters, since a later step takes what an earlier one left in a member,
 * as the display takes the refresher and the actor classes the dictionary. Many steps accept a
 * missing partner and then do less, so a partial bring-up still runs.
 */
#include "apps/player/player_engine_services.h"

#include <cmath>

#include "engine/actors/actor_classes.h"
#include "engine/actors/pictures/cursor_manager_control.h"
#include "engine/actors/pictures/document_actor.h"
#include "engine/actors/stage/mouse_router.h"
#include "engine/actors/stage/stage_refresher.h"
#include "engine/devices/display/cursor_manager.h"
#include "engine/devices/display/dib_display.h"
#include "engine/devices/sound/external_sound.h"
#include "engine/devices/display/managed_wait_cursor.h"
#include "engine/devices/display/palette_manager.h"
#include "engine/devices/print/print_surface.h"
#include "engine/devices/sound/wave_player.h"
#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/shell/sdl/sdl_player_host.h"
#include "engine/runtime/shell/install_check.h"
#include "engine/runtime/streams/file_name_table.h"
#include "engine/runtime/streams/stream_feed.h"
#include "engine/runtime/streams/stream_file_cache.h"
#include "engine/runtime/streams/stream_registry.h"
#include "engine/runtime/title/actor_event_listener.h"
#include "engine/runtime/title/builtin_services.h"
#include "engine/runtime/title/context_manager.h"
#include "engine/runtime/title/device_channels.h"
#include "engine/runtime/title/engine_script_services.h"
#include "engine/runtime/title/function_table.h"
#include "engine/runtime/title/platform_hooks.h"
#include "engine/runtime/title/title_dictionary.h"
#include "platform/output_gain.h"
#include "platform/paths.h"
#include "platform/print/cups_print_destinations.h"
#include "platform/print/pdf_print_backend.h"
#include "platform/profile.h"
#include "platform/sdl/sdl_event_wait.h"
#include "platform/sdl/sdl_wave_out.h"
#include "platform/silent_wave_out.h"
#include "platform/stage_screen.h"
#include "platform/temporary_folder.h"

namespace vardo {

namespace {

// The built-ins of the display reach it, or nothing; the other built-ins
// stay as they are bound.
void BindDisplayBuiltins(DisplayControl* display) {
    // Starts from the current binding because BindBuiltinServices takes a whole set: a fresh one
    // here would lose the volume, language and stage already bound.
    BuiltinServices services = CurrentBuiltinServices();
    services.display = display;
    BindBuiltinServices(services);
}

// The same for the stage's whole redraw.
void BindStageBuiltins(StageRedraw* stage) {
    BuiltinServices services = CurrentBuiltinServices();
    services.stage = stage;
    BindBuiltinServices(services);
}

}  // namespace

// One word for both channels, so any earlier difference between left and right is lost.
int PlayerEngineServices::OutputGainVolume::SetVolume(uint16_t volume) {
    return SetVolumeLeftRight(volume, volume);
}

int PlayerEngineServices::OutputGainVolume::SetVolumeLeftRight(uint16_t left, uint16_t right) {
    // Left goes in the low word and right in the high one: left 0x8000 with right 0xFFFF packs to
    // 0xFFFF8000. The cast comes before the shift because a uint16_t promotes to a signed int,
    // which 0xFFFF shifted by 16 would overflow.
    platform::SetProgramOutputGain(platform::GainOfVolumeWords(left | static_cast<uint32_t>(right) << 16));
    return 0;
}

int PlayerEngineServices::OutputGainVolume::GetVolumeLeft(uint16_t& volume) const {
    // Computed from the program's present gain, not from a remembered word, so it also follows a
    // gain set elsewhere. The mask keeps the low word, where SetVolumeLeftRight puts the left
    // channel.
    volume = static_cast<uint16_t>(platform::VolumeWordsOf(platform::ProgramOutputGain()) & 0xFFFF);
    return 0;
}

int PlayerEngineServices::OutputGainVolume::GetVolumeRight(uint16_t& volume) const {
    volume = static_cast<uint16_t>(platform::VolumeWordsOf(platform::ProgramOutputGain()) >> 16);
    return 0;
}

String PlayerEngineServices::HooksLanguageName::LanguageName() const {
    // Looked up at each call, so hooks installed or removed later are respected; without hooks the
    // name is empty.
    PlatformHooks* hooks = PlatformHooks::Instance();
    return hooks != nullptr ? String(hooks->LanguageName()) : String();
}

PlayerEngineServices::PlayerEngineServices(ScreenSource screen, WaveOutSource wave_out)
    : screen_(std::move(screen)), wave_out_source_(std::move(wave_out)) {}

// Defined here, not in the header, because the header only forward-declares the types its
// unique_ptr members delete.
PlayerEngineServices::~PlayerEngineServices() = default;

void PlayerEngineServices::CreateStreamFileCache() {
    StreamRegistry* registry = StreamRegistry::Instance();
    // Without a stream registry there is nothing to cache for; cache_ stays null, which
    // StopStreamFileCache accepts.
    if (registry == nullptr) return;
    cache_ = std::make_unique<StreamFileCache>(*registry, platform::TemporaryFiles());
}

void PlayerEngineServices::CreateTitleDictionary() {
    dictionary_ = std::make_unique<TitleDictionary>();
    if (PlatformHooks* hooks = PlatformHooks::Instance()) dictionary_->SetProgramTitleName(hooks->TitleName());
    if (StreamRegistry* registry = StreamRegistry::Instance()) {
        FileNameTable& files = registry->Files();
        // The hook lives in the registry's file table but captures this object, so
        // DestroyTitleDictionary has to clear it.
        files.SetTableReadHook([this, &files] {
            // The check is made at the first table read and kept; further reads leave it and the
            // file replacements alone.
            if (install_check_ != nullptr) return;
            install_check_ = CreatePreInstalledDataCheck([&files](int16_t file_id, const String& path) {
                files.ReplaceFile(static_cast<uint16_t>(file_id), path.View(), false);
            });
        });
    }
}

void PlayerEngineServices::RegisterChannelDeclarations(DeviceChannels& channels) {
    // Needs CreateTitleDictionary to have run; otherwise the channels are not registered and
    // nothing is reported.
    if (dictionary_ != nullptr) dictionary_->AddDeclarationHandler(&channels);
}

// Binds a fresh set of built-ins, not a changed copy, so a display or stage bound earlier would be
// dropped: this has to come before CreateStageRefresher and CreateDisplay. The wave player may
// already be open or open later; OpenWaveDevice then switches the volume over.
void PlayerEngineServices::CreateFunctionTable() {
    functions_ = std::make_unique<FunctionTable>();
    if (dictionary_ != nullptr) BindEngineScriptServices(*functions_, *dictionary_);
    // The display's built-ins stay unbound until there is a display.
    BuiltinServices builtins;
    // The wave player's gain once its device is open.
    builtins.volume = wave_player_ != nullptr ? static_cast<WaveVolume*>(wave_player_.get()) : &output_gain_volume_;
    builtins.language = &hooks_language_name_;
    BindBuiltinServices(builtins);
}

void PlayerEngineServices::CreateStageRefresher() {
    refresher_ = std::make_unique<StageRefresher>();
    refresher_->Register();
    BindStageBuiltins(refresher_.get());
}

void PlayerEngineServices::DestroyStageRefresher() {
    // Unbound before the refresher is destroyed, so the redraw built-in is never left with a
    // dangling pointer.
    if (refresher_ != nullptr) BindStageBuiltins(nullptr);
    refresher_.reset();  // leaves the listener registry as it goes
}

// Token 0 stands in when there is no refresher; ResumeRedraw then ignores whatever token it is
// given.
RedrawToken PlayerEngineServices::SuspendRedraw() { return refresher_ != nullptr ? refresher_->Suspend() : 0; }

void PlayerEngineServices::ResumeRedraw(RedrawToken token) {
    if (refresher_ != nullptr) refresher_->Resume(token);
}

void PlayerEngineServices::CreateDisplay() {
    // An empty std::function throws when called, so the source is tested first; no source and a
    // source that returns null both give a null screen.
    platform::StageScreen* screen = screen_ ? screen_() : nullptr;
    palettes_ = std::make_unique<PaletteManager>(screen);
    // The vardo:: prefix picks the free function; unqualified, the name would find this member.
    display_ = vardo::CreateDisplay(screen);
    // Takes the refresher as it is now, so CreateStageRefresher has to run first; otherwise the
    // stage is null.
    display_->SetStage(refresher_.get());
    BindDisplayBuiltins(display_.get());
}

void PlayerEngineServices::CreatePrinterDevice() {
    // A backend set by SetPrintBackend is borrowed: the caller keeps it alive until
    // DestroyPrinterDevice, and the PDF backend and its destinations are not made.
    if (own_print_backend_ != nullptr) {
        print_surface_ = vardo::CreatePrinterDevice(*own_print_backend_);
        return;
    }
    platform::PdfPrinterSettings settings;
    const std::string folder = platform::ReadProfileString(SdlPlayerHost::kSettingsFile, SdlPlayerHost::kSettingsSection,
                                                           kPrintFolderKey, "");
    // With no folder named, the setting keeps its default. A named folder that maps to no host
    // path becomes an empty string.
    if (!folder.empty()) settings.print_folder = platform::Paths().ToHost(folder).value_or("");
    settings.prints_folder = platform::JoinPath(platform::Paths().UserRoot(), "prints");
    // Made before the backend, which is handed a reference to it.
    print_destinations_ = std::make_unique<platform::CupsPrintDestinations>();
    print_backend_ = std::make_unique<platform::PdfPrintBackend>(*print_destinations_, std::move(settings));
    print_surface_ = vardo::CreatePrinterDevice(*print_backend_);
}

void PlayerEngineServices::DestroyPrinterDevice() {
    // Reverse of the making order: the surface was built on the backend, and the backend on the
    // destinations.
    print_surface_.reset();
    print_backend_.reset();
    print_destinations_.reset();
}

void PlayerEngineServices::RegisterActorClasses() {
    if (dictionary_ != nullptr) vardo::RegisterActorClasses(*dictionary_);
}

void PlayerEngineServices::CreateMouseRouter() {
    router_ = std::make_unique<MouseRouter>();
    router_->Register();
}

void PlayerEngineServices::DestroyMouseRouter() { router_.reset(); }

void PlayerEngineServices::CreateActorEventListener() { actor_events_ = std::make_unique<ActorEventListener>(); }

void PlayerEngineServices::DestroyActorEventListener() { actor_events_.reset(); }

void PlayerEngineServices::DestroyDisplay() {
    // The built-ins let go of the display before it is destroyed; the stage, volume and language
    // stay bound.
    if (display_ != nullptr) BindDisplayBuiltins(nullptr);
    // The display's end leaves the screen black through the palette manager.
    display_.reset();
    palettes_.reset();
}

void PlayerEngineServices::ResendPalette() {
    if (display_ != nullptr) display_->ReapplyPalette();
}

void PlayerEngineServices::PresentFrame() {
    if (display_ != nullptr) display_->Present();
}

void PlayerEngineServices::DeactivatePalette() {
    if (palettes_ != nullptr) palettes_->Deactivate();
}

void PlayerEngineServices::ReactivatePalette() {
    if (palettes_ != nullptr) palettes_->Reactivate();
}

void PlayerEngineServices::UnloadAllContexts() {
    if (dictionary_ != nullptr) dictionary_->UnloadAllContexts();
}

void PlayerEngineServices::StopStreamFileCache() {
    // Stops the cache but keeps the object, which lives until DestroyStreamFileCache.
    if (cache_ != nullptr) cache_->Shutdown();
}

void PlayerEngineServices::DestroyFunctionTable() {
    // An empty set unbinds all the built-ins at once, among them the volume and language sources
    // that are members of this object.
    BindBuiltinServices(BuiltinServices());
    functions_.reset();
}

void PlayerEngineServices::DestroyTitleDictionary() {
    // The hook captures this object and would otherwise stay in the registry's file table.
    if (StreamRegistry* registry = StreamRegistry::Instance()) registry->Files().SetTableReadHook(nullptr);
    // The channels are taken out of the dictionary while both still exist; if the channels have
    // already gone, there is no pointer to remove.
    if (dictionary_ != nullptr && DeviceChannels::Instance() != nullptr) {
        dictionary_->RemoveDeclarationHandler(DeviceChannels::Instance());
    }
    dictionary_.reset();
}

void PlayerEngineServices::DestroyStreamFileCache() { cache_.reset(); }

void PlayerEngineServices::CreateContextManager() { contexts_ = std::make_unique<ContextManager>(); }

void PlayerEngineServices::DestroyContextManager() { contexts_.reset(); }

void PlayerEngineServices::CreateDocumentActor() {
    document_ = std::make_unique<DocumentActor>();
    // The dictionary gets a plain pointer and document_ keeps the ownership, so
    // DestroyDocumentActor removes the actor before deleting it and should run while the
    // dictionary exists.
    if (dictionary_ != nullptr) dictionary_->AddBuiltInActor(document_.get());
}

void PlayerEngineServices::DestroyDocumentActor() {
    if (document_ != nullptr && dictionary_ != nullptr) dictionary_->RemoveActor(document_.get());
    document_.reset();
}

void PlayerEngineServices::CreateCursorManager() {
    platform::StageScreen* screen = screen_ ? screen_() : nullptr;
    // The manager is made even without a screen, with null for its cursors, so the control and
    // wait cursor below have one to refer to.
    cursors_ = std::make_unique<CursorManager>(screen != nullptr ? screen->Cursors() : nullptr);
    cursor_control_ = std::make_unique<CursorManagerControl>(*cursors_);
    // The print surface's wait cursor, while a page prints.
    wait_cursor_ = std::make_unique<ManagedWaitCursor>(*cursors_, screen != nullptr ? screen->Cursors() : nullptr);
    WaitCursor::Bind(wait_cursor_.get());
}

void PlayerEngineServices::DestroyCursorManager() {
    // Unbound first, so that printing cannot reach a deleted wait cursor. The control and the wait
    // cursor then go before the manager they were given by reference.
    WaitCursor::Bind(nullptr);
    wait_cursor_.reset();
    cursor_control_.reset();
    cursors_.reset();
}

void PlayerEngineServices::ApplyCursor() {
    if (cursors_ != nullptr) cursors_->ApplyCursor();
}

void PlayerEngineServices::StartContextManager(uint16_t boot_stream_id) {
    if (contexts_ != nullptr) contexts_->Start(boot_stream_id);
}

// ---- Sound devices ----

void PlayerEngineServices::OpenWaveDevice() {
    // A second open while the device is open changes nothing.
    if (wave_player_ != nullptr) return;
    platform::WaveOutSystem* wave_out = wave_out_source_ ? wave_out_source_() : nullptr;
    if (wave_out == nullptr) {
        wave_out_ = std::make_unique<platform::SdlWaveOutSystem>();
        wave_out = wave_out_.get();
    }
    // Handed to the player beside the real system and kept in a member, since it has to live as
    // long as the player.
    silent_wave_out_ = std::make_unique<platform::SilentWaveOutSystem>();
    wave_player_ = std::make_unique<WavePlayer>(*wave_out, silent_wave_out_.get());
    // Done notices come from the audio thread: they end the loop's idle wait.
    wave_player_->WakeOnDoneNotices(&platform::SdlEventWait::Wake);
    wave_player_->Init();
    BuiltinServices builtins = CurrentBuiltinServices();
    builtins.volume = wave_player_.get();
    BindBuiltinServices(builtins);
    // Its done notices come in with the window's messages.
    if (MessagePump* pump = MessagePump::Instance()) pump->AddMessageSource(wave_player_.get());
}

void PlayerEngineServices::CloseWaveDevice() {
    // Runs even when no wave player was opened, as external sound does not go through it.
    XSoundShutdown();
    if (wave_player_ == nullptr) return;
    if (MessagePump* pump = MessagePump::Instance()) pump->RemoveMessageSource(wave_player_.get());
    BuiltinServices builtins = CurrentBuiltinServices();
    // Falls back to the output gain only if the player is still the bound volume. After
    // DestroyFunctionTable it is not, and binding again would bring back a pointer into this
    // object.
    if (builtins.volume == wave_player_.get()) {
        builtins.volume = &output_gain_volume_;
        BindBuiltinServices(builtins);
    }
    // The player goes before the two wave-out systems it was built on. wave_out_ is null if the
    // caller supplied the system, which stays the caller's.
    wave_player_.reset();
    silent_wave_out_.reset();
    wave_out_.reset();
}

void PlayerEngineServices::PauseWavePlayer() {
    if (wave_player_ != nullptr) wave_player_->Pause();
}

void PlayerEngineServices::ResumeWavePlayer() {
    if (wave_player_ != nullptr) wave_player_->Resume();
}

// The external sound layer returns 0 for success, turned here into true.
bool PlayerEngineServices::PlayExternalSound(const String& file_name) { return XSoundPlay(file_name) == 0; }

bool PlayerEngineServices::StopExternalSound() {
    XSoundStop();  // nothing playing is nothing to stop
    return true;
}

bool PlayerEngineServices::PauseExternalSound() { return XSoundPause() == 0; }

bool PlayerEngineServices::ResumeExternalSound() { return XSoundResume() == 0; }

}  // namespace vardo
