#include "engine/runtime/shell/platform_services.h"

#include <algorithm>

#include "engine/runtime/events/clock.h"
#include "engine/runtime/streams/data_rate_meter.h"
#include "engine/runtime/title/device_channels.h"
#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/events/events.h"
#include "engine/runtime/shell/language.h"
#include "engine/runtime/core/random_seed.h"
#include "engine/runtime/streams/stream_registry.h"
#include "engine/runtime/core/string_resources.h"

namespace vardo {

void HostHooks::SwitchBegun(uint16_t, int32_t freeze_flag) {
    // A freezing switch supersedes the freezes held before it: their tokens
    // can no longer resume the stage, and a load that took one and ends
    // while the switch is pending gets no thaw.
    if (freeze_flag == 1) {
        tokens_.clear();
        frozen_requests_.clear();
    }
    FreezeRedraw(freeze_flag);
}
void HostHooks::ScreenEntered(uint16_t) { ThawRedraw(); }
void HostHooks::LoadRequested(uint16_t context_id, int32_t freeze_flag) {
    if (FreezeRedraw(freeze_flag)) frozen_requests_.push_back(context_id);
}
void HostHooks::ContextLoaded(uint16_t) { ThawRedraw(); }
void HostHooks::LoadCancelled(uint16_t) { ThawRedraw(); }
void HostHooks::RequestEnded(uint16_t context_id) {
    // A request that did not freeze must not thaw another's freeze.
    const auto request = std::find(frozen_requests_.begin(), frozen_requests_.end(), context_id);
    if (request == frozen_requests_.end()) return;
    frozen_requests_.erase(request);
    ThawRedraw();
}
void HostHooks::ContextUnloaded(uint16_t) {}

String HostHooks::TitleName() {
    const std::string_view name = FixedString(kTitleNameId).value_or(std::string_view());
    // "TitleString" is the table's placeholder for a title that names none.
    if (name.empty() || name == "TitleString") return String(std::string_view());
    return String(name);
}

std::string_view HostHooks::LanguageName() { return LanguageNameOfIndex(host_.Language()); }

bool HostHooks::FreezeRedraw(int32_t freeze_flag) {
    if (freeze_flag != 1) return false;
    // 0 stands for no suspension.
    const RedrawToken token = host_.Services().SuspendRedraw();
    if (token == 0) return false;
    tokens_.push_back(token);
    return true;
}

void HostHooks::ThawRedraw() {
    if (tokens_.empty()) return;
    const RedrawToken token = tokens_.front();
    tokens_.erase(tokens_.begin());
    // Each thaw ends one request's freeze, the oldest one when the thaw does
    // not say whose: a request without a freeze left has nothing to thaw.
    if (frozen_requests_.size() > tokens_.size()) frozen_requests_.erase(frozen_requests_.begin());
    host_.Services().ResumeRedraw(token);
}

PlatformServices::PlatformServices(EngineServices& services) : services_(services), hooks_(*this) {}

PlatformServices::~PlatformServices() {
    try {
        TearDownEngine();
    } catch (...) {
        // The program is ending; a failure that interrupted the engine has
        // been reported already.
    }
}

int PlatformServices::Execute() {
    if (PrepareWindow() != 0) return 1;
    if (RunEngine() != 0) return 1;
    Shutdown();
    return 0;
}

int PlatformServices::BringUpEngine() {
    if (brought_up_) return 0;
    brought_up_ = true;

    SeedRandomFromTime();
    SeedChanceFromTime();
    SaveVolume(VolumeSlot::kA);
    ReadLanguage();
    device_channels_ = std::make_unique<DeviceChannels>();
    event_loop_ = std::make_unique<EventLoop>();
    listener_registry_ = std::make_unique<ListenerRegistry>();
    clock_ = std::make_unique<Clock>();
    clock_->Register();
    // The registry makes the file name table and the stream directory.
    stream_registry_ = std::make_unique<StreamRegistry>();
    services_.CreateStreamFileCache();
    data_rate_meter_ = std::make_unique<DataRateMeter>();
    RegisterStreamFiles(1);
    services_.CreateTitleDictionary();
    services_.RegisterChannelDeclarations(*device_channels_);
    services_.CreateFunctionTable();
    services_.CreateStageRefresher();
    services_.CreateDisplay();
    services_.CreatePrinterDevice();
    services_.RegisterActorClasses();
    services_.CreateContextManager();
    services_.CreateDocumentActor();
    services_.CreateCursorManager();
    services_.CreateMouseRouter();
    services_.CreateActorEventListener();
    StartPeriodicWork();
    engine_up_ = 1;
    return 0;
}

void PlatformServices::TearDownEngine() {
    if (!brought_up_) return;
    engine_up_ = 0;
    RestoreVolume(VolumeSlot::kA);
    if (device_channels_) device_channels_->Reset();
    services_.UnloadAllContexts();
    services_.StopStreamFileCache();
    StopPeriodicWork();
    services_.DestroyActorEventListener();
    services_.DestroyMouseRouter();
    services_.DestroyCursorManager();
    services_.DestroyDocumentActor();
    services_.DestroyContextManager();
    services_.DestroyDisplay();
    services_.DestroyStageRefresher();
    services_.DestroyFunctionTable();
    services_.DestroyPrinterDevice();
    services_.DestroyTitleDictionary();
    data_rate_meter_.reset();
    stream_registry_.reset();
    services_.DestroyStreamFileCache();
    clock_.reset();  // leaves the listener registry as it goes
    listener_registry_.reset();
    event_loop_.reset();
    device_channels_.reset();
    brought_up_ = false;
}

int PlatformServices::RunEngine() {
    try {
        const int error = BringUpEngine();
        if (error != 0) return error;
        services_.StartContextManager(kBootStreamId);
        event_loop_->Run();
    } catch (...) {
        // Whatever stopped the engine, its singletons go before the failure
        // is reported, so the tear-down's clean-up (temporary files, the
        // volume) still happens.
        TearDownEngine();
        throw;
    }
    TearDownEngine();
    return 0;
}

void PlatformServices::SessionEnding() {
    if (engine_up_ != 0 && device_channels_ != nullptr) device_channels_->YieldAll();
}

void PlatformServices::SaveVolume(VolumeSlot slot) { Slot(slot) = platform::ProgramOutputGain(); }

void PlatformServices::RestoreVolume(VolumeSlot slot) { platform::SetProgramOutputGain(Slot(slot)); }

platform::OutputGain PlatformServices::SavedVolume(VolumeSlot slot) const {
    return slot == VolumeSlot::kA ? volume_a_ : volume_b_;
}

}  // namespace vardo
