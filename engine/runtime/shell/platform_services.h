#pragma once
// The engine's host. It makes the engine's singletons in one fixed order
// (BringUpEngine) and destroys them in another (TearDownEngine), runs the
// engine when no title application does (RunEngine), and gives the engine the
// few things that depend on the program around it: time, sound mode,
// language, pausing and resuming, and the platform hooks.
//
// The runtime's own singletons (device channels, event loop, listener
// registry, clock, stream registry, data-rate meter) are made here; every
// other service is made through the EngineServices given at construction
// (engine/runtime/shell/engine_services.h), at its place in the order.
//
// The player application (engine/runtime/shell/player_app.h) derives from it and
// supplies the window, the pausing and the sound side.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/runtime/shell/engine_services.h"
#include "engine/runtime/title/platform_hooks.h"
#include "engine/runtime/shell/system_services.h"
#include "platform/output_gain.h"

namespace vardo {

class Clock;
class DataRateMeter;
class DeviceChannels;
class EventLoop;
class ListenerRegistry;
class PlatformServices;
class StreamRegistry;

// The host's platform hooks: screen switches and context loads freeze and
// thaw the stage's automatic redraw; the title's name and the language's name
// come from the string table and the host's language.
class HostHooks final : public PlatformHooks {
public:
    // Fixed id of the title name that the title record must carry.
    static constexpr uint32_t kTitleNameId = 21;

    explicit HostHooks(PlatformServices& host) : host_(host) {}

    void SwitchBegun(uint16_t screen_id, int32_t freeze_flag) override;
    void ScreenEntered(uint16_t screen_id) override;
    void LoadRequested(uint16_t context_id, int32_t freeze_flag) override;
    void ContextLoaded(uint16_t screen_id) override;
    void LoadCancelled(uint16_t screen_id) override;
    // Thaws the freeze the request took, when it took one.
    void RequestEnded(uint16_t context_id) override;
    void ContextUnloaded(uint16_t context_id) override;

    // Fixed string 21 when it is there, not empty and not "TitleString";
    // otherwise an empty name.
    String TitleName() override;
    // The name of the host's language index.
    std::string_view LanguageName() override;

    // Flag 1 suspends the stage's automatic redraw and keeps the suspension's
    // token after the ones held already (a freezing switch first forgets
    // those); any other flag does nothing. Answers whether it froze.
    bool FreezeRedraw(int32_t freeze_flag);
    // Resumes with the oldest token held, when there is one, and forgets it.
    // The refresher resumes only for its latest suspension, so the stage
    // stays frozen until the thaw of the newest freeze.
    void ThawRedraw();
    // Oldest first.
    const std::vector<RedrawToken>& HeldTokens() const { return tokens_; }
    // The contexts of the load requests that froze and are not over, oldest
    // first; never more than the tokens held.
    const std::vector<uint16_t>& FrozenRequests() const { return frozen_requests_; }

private:
    PlatformServices& host_;
    std::vector<RedrawToken> tokens_;
    // Tells RequestEnded whether the request it ends took a freeze; the
    // tokens themselves thaw oldest first whoever took them.
    std::vector<uint16_t> frozen_requests_;
};

class PlatformServices : public SystemServices {
public:
    // The two places SaveVolume keeps a volume in: A holds the volume in
    // force before the title started, B the title's own while it is away.
    enum class VolumeSlot { kA, kB };

    // The streams the bring-up enters itself.
    static constexpr uint16_t kBootStreamId = 1;
    static constexpr uint16_t kProfileStreamId = 2;

    // `services` must outlive this object.
    explicit PlatformServices(EngineServices& services);
    // Tears down whatever is still up.
    ~PlatformServices() override;

    // PrepareWindow, then RunEngine, then Shutdown: 0 when all went through,
    // 1 when PrepareWindow or RunEngine answered otherwise.
    int Execute();
    // Makes the main window ready for the title; 0 when it is.
    virtual int PrepareWindow() = 0;

    // Makes every engine singleton, in the engine's fixed order; answers 0.
    // A failure is an exception; what was made stays for TearDownEngine.
    // Nothing happens while the engine exists already.
    int BringUpEngine();
    // Destroys the engine's singletons in the tear-down's own order (which
    // is not the bring-up's reversed). Nothing happens when no bring-up ran.
    void TearDownEngine();
    // The engine run by the host itself: the bring-up, the context manager
    // started on the boot stream, the event loop until it stops, the
    // tear-down. A failure on the way tears the engine down and is thrown
    // on. Answers 0.
    int RunEngine();
    int IsEngineUp() const { return engine_up_; }

    virtual void Shutdown() {}
    virtual void StartPeriodicWork() {}
    virtual void StopPeriodicWork() {}
    // Enters the boot streams (the player: stream 1, "boot.stm", and stream
    // 2, "profile.stm", of the data folder).
    virtual void RegisterStreamFiles(int32_t flag) { (void)flag; }
    // Sets the language index (here: 0).
    virtual void ReadLanguage() { language_ = 0; }
    virtual void Pause() {}
    virtual void Resume() {}
    // The desktop session ends: while the engine is up, every channel holder
    // is asked to give its channel up.
    void SessionEnding();

    uint16_t Language() const { return language_; }
    void SetLanguage(uint16_t index) { language_ = index; }

    // Saves the program's output gain, both channels, into a slot; restores
    // it from one. The gain starts full in both slots.
    void SaveVolume(VolumeSlot slot);
    void RestoreVolume(VolumeSlot slot);
    platform::OutputGain SavedVolume(VolumeSlot slot) const;

    EngineServices& Services() { return services_; }
    HostHooks& Hooks() { return hooks_; }

private:
    platform::OutputGain& Slot(VolumeSlot slot) { return slot == VolumeSlot::kA ? volume_a_ : volume_b_; }

    EngineServices& services_;
    HostHooks hooks_;
    uint16_t language_ = 0;
    std::unique_ptr<DeviceChannels> device_channels_;
    std::unique_ptr<EventLoop> event_loop_;
    std::unique_ptr<ListenerRegistry> listener_registry_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<StreamRegistry> stream_registry_;
    std::unique_ptr<DataRateMeter> data_rate_meter_;
    int32_t engine_up_ = 0;
    // From the start of a bring-up to the end of its tear-down.
    bool brought_up_ = false;
    platform::OutputGain volume_a_;
    platform::OutputGain volume_b_;
};

}  // namespace vardo
