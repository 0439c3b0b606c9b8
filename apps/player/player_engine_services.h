#pragma once
// The player's binding of the engine's services (engine/runtime/shell/engine_services.h):
// where each service that lives outside the runtime's core is made, kept and
// destroyed for the player. A service that is not bound here yet stays
// absent: its operations keep the interface's defaults.
//
// Bound so far: the stream file cache, the title dictionary (with the device
// channels' declarations and the install check on its file table), the
// function table, the context manager, the sound actor's class, and the
// sound devices: the wave player on SDL audio (a silent device when there is
// none), which is the audio pump and the wave volume of the built-ins, and
// the external sound layer.

#include <cstdint>
#include <memory>

#include "engine/runtime/shell/engine_services.h"

namespace vardo {

namespace platform {
class WaveOutSystem;
}

class ContextManager;
class FunctionTable;
class PreInstalledDataCheck;
class StreamFileCache;
class TitleDictionary;
class WavePlayer;

class PlayerEngineServices final : public EngineServices {
public:
    PlayerEngineServices();
    ~PlayerEngineServices() override;

    void CreateStreamFileCache() override;
    void CreateTitleDictionary() override;
    void RegisterChannelDeclarations(DeviceChannels& channels) override;
    void CreateFunctionTable() override;

    void RegisterActorClasses() override;
    void CreateContextManager() override;

    void UnloadAllContexts() override;
    void StopStreamFileCache() override;
    void DestroyContextManager() override;
    void DestroyFunctionTable() override;
    void DestroyTitleDictionary() override;
    void DestroyStreamFileCache() override;

    void StartContextManager(uint16_t boot_stream_id) override;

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
    std::unique_ptr<StreamFileCache> cache_;
    std::unique_ptr<TitleDictionary> dictionary_;
    std::unique_ptr<FunctionTable> functions_;
    // Made when the title header's file table has been read; kept until the
    // program ends, as the actors ask it whether the data are installed.
    std::unique_ptr<PreInstalledDataCheck> install_check_;
    std::unique_ptr<ContextManager> contexts_;
    std::unique_ptr<platform::WaveOutSystem> wave_out_;
    std::unique_ptr<platform::WaveOutSystem> silent_wave_out_;
    std::unique_ptr<WavePlayer> wave_player_;
};

}  // namespace vardo
