#pragma once
// The player's binding of the engine's services (engine/runtime/shell/engine_services.h):
// where each service that lives outside the runtime's core is made, kept and
// destroyed for the player. A service that is not bound here yet stays
// absent: its operations keep the interface's defaults.
//
// Bound so far: the stream file cache, the title dictionary (with the device
// channels' declarations and the install check on its file table), the
// function table with the built-ins' volume and language name (the
// platform hooks'), the stage refresher (the display's stage and the
// whole-stage redraw of the display built-in), the palette manager and the
// display (on the stage screen, with the display's built-ins), the print
// surface on the PDF printer, the actor classes, the context manager, the
// document actor (actor 1), the cursor manager (on the stage screen's
// cursors, bound to the cursor calls of the hotspots and the root stage and
// to the print surface's wait cursor), the mouse router with its root stage,
// the actor-event listener, and the sound devices: the wave player on SDL
// audio (a silent device when there is none), which is the audio pump and,
// once open, the built-ins' volume (the program's output gain otherwise), and
// the external sound layer.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/runtime/shell/engine_services.h"
#include "engine/runtime/title/builtin_services.h"

namespace vardo {

namespace platform {
class PrintBackend;
class PrintDestinations;
class WaveOutSystem;
class StageScreen;
}

class ContextManager;
class CursorManager;
class CursorManagerControl;
class ManagedWaitCursor;
class Display;
class DocumentActor;
class FunctionTable;
class ActorEventListener;
class MouseRouter;
class PaletteManager;
class PreInstalledDataCheck;
class PrintSurface;
class StageRefresher;
class StreamFileCache;
class TitleDictionary;
class WavePlayer;

class PlayerEngineServices final : public EngineServices {
public:
    // Where the display shows its frames: the main window's stage screen,
    // asked for when the display is made (none: the display has no frame
    // buffer and shows nothing).
    using ScreenSource = std::function<platform::StageScreen*()>;

    // Where the wave player plays: a wave-out system the caller keeps, asked
    // for when the wave device opens (none: SDL audio).
    using WaveOutSource = std::function<platform::WaveOutSystem*()>;

    explicit PlayerEngineServices(ScreenSource screen = {}, WaveOutSource wave_out = {});
    ~PlayerEngineServices() override;

    void CreateStreamFileCache() override;
    void CreateTitleDictionary() override;
    void RegisterChannelDeclarations(DeviceChannels& channels) override;
    void CreateFunctionTable() override;
    // Registered as a listener; the display built-in's benchmark redraws
    // through it.
    void CreateStageRefresher() override;
    // The palette manager, then the display over the stage screen, with the
    // refresher as its stage; the display's built-ins are bound to it.
    void CreateDisplay() override;
    // The print surface on the PDF printer: documents go to the system's
    // default print destination, or into the folder the player's settings
    // name ("PrintFolder" in section "Zot" of "ylmplay.ini").
    void CreatePrinterDevice() override;
    static constexpr std::string_view kPrintFolderKey = "PrintFolder";
    // The print surface goes to this backend instead (a test's recording
    // printer); none for the PDF printer. Set before the bring-up.
    void SetPrintBackend(platform::PrintBackend* backend) { own_print_backend_ = backend; }
    void RegisterActorClasses() override;
    void CreateContextManager() override;
    // Actor 1 of the title dictionary, as a built-in actor.
    void CreateDocumentActor() override;
    // On the cursors of the stage screen (none: cursors show nothing).
    void CreateCursorManager() override;
    // Registered as a listener; its root stage is actor 2.
    void CreateMouseRouter() override;
    // Registers itself as the one taker of actor events.
    void CreateActorEventListener() override;

    void UnloadAllContexts() override;
    void StopStreamFileCache() override;
    void DestroyMouseRouter() override;
    void DestroyActorEventListener() override;
    void DestroyCursorManager() override;
    void DestroyDocumentActor() override;
    void DestroyContextManager() override;
    void DestroyDisplay() override;
    void DestroyPrinterDevice() override;
    void DestroyStageRefresher() override;
    void DestroyFunctionTable() override;
    void DestroyTitleDictionary() override;
    void DestroyStreamFileCache() override;

    void StartContextManager(uint16_t boot_stream_id) override;
    RedrawToken SuspendRedraw() override;
    void ResumeRedraw(RedrawToken token) override;
    void ApplyCursor() override;
    void ResendPalette() override;
    void PresentFrame() override;
    void DeactivatePalette() override;
    void ReactivatePalette() override;

    void OpenWaveDevice() override;
    void CloseWaveDevice() override;
    void PauseWavePlayer() override;
    void ResumeWavePlayer() override;
    bool PlayExternalSound(const String& file_name) override;
    bool StopExternalSound() override;
    bool PauseExternalSound() override;
    bool ResumeExternalSound() override;

    // While the wave device is open; null otherwise.
    WavePlayer* Wave() const { return wave_player_.get(); }

private:
    // The volume words of built-ins 23 and 24 on the program's output gain.
    class OutputGainVolume final : public WaveVolume {
    public:
        int SetVolume(uint16_t volume) override;
        int SetVolumeLeftRight(uint16_t left, uint16_t right) override;
        int GetVolumeLeft(uint16_t& volume) const override;
        int GetVolumeRight(uint16_t& volume) const override;
    };
    // Built-in 25's name: the language the platform hooks name.
    class HooksLanguageName final : public LanguageNameSource {
    public:
        String LanguageName() const override;
    };

    ScreenSource screen_;
    WaveOutSource wave_out_source_;
    std::unique_ptr<StreamFileCache> cache_;
    std::unique_ptr<TitleDictionary> dictionary_;
    std::unique_ptr<FunctionTable> functions_;
    // Made when the title header's file table has been read; kept until the
    // program ends, as the actors ask it whether the data are installed.
    std::unique_ptr<PreInstalledDataCheck> install_check_;
    std::unique_ptr<StageRefresher> refresher_;
    std::unique_ptr<PaletteManager> palettes_;
    std::unique_ptr<Display> display_;
    std::unique_ptr<platform::PrintDestinations> print_destinations_;
    std::unique_ptr<platform::PrintBackend> print_backend_;
    std::unique_ptr<PrintSurface> print_surface_;
    platform::PrintBackend* own_print_backend_ = nullptr;
    std::unique_ptr<ContextManager> contexts_;
    std::unique_ptr<DocumentActor> document_;
    std::unique_ptr<CursorManager> cursors_;
    std::unique_ptr<CursorManagerControl> cursor_control_;
    std::unique_ptr<ManagedWaitCursor> wait_cursor_;
    std::unique_ptr<platform::WaveOutSystem> wave_out_;
    std::unique_ptr<platform::WaveOutSystem> silent_wave_out_;
    std::unique_ptr<WavePlayer> wave_player_;
    std::unique_ptr<MouseRouter> router_;
    std::unique_ptr<ActorEventListener> actor_events_;
    OutputGainVolume output_gain_volume_;
    HooksLanguageName hooks_language_name_;
};

}  // namespace vardo
