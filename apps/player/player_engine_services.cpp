#include "apps/player/player_engine_services.h"

#include "engine/runtime/device_channels.h"
#include "engine/runtime/engine_script_services.h"
#include "engine/runtime/file_name_table.h"
#include "engine/runtime/function_table.h"
#include "engine/runtime/install_check.h"
#include "engine/runtime/platform_hooks.h"
#include "engine/runtime/stream_feed.h"
#include "engine/runtime/stream_file_cache.h"
#include "engine/runtime/stream_registry.h"
#include "engine/runtime/title_dictionary.h"
#include "platform/temporary_folder.h"

namespace vardo {

BootStreamFeed::BootStreamFeed(uint16_t stream_id) : stream_id_(stream_id) {
    StreamRegistry* registry = StreamRegistry::Instance();
    if (registry == nullptr) return;
    feed_ = registry->OpenFeed(stream_id, 0, kBlockSize);
    feed_->Listeners().Subscribe(this);
    feed_->Start();
}

BootStreamFeed::~BootStreamFeed() { Close(); }

void BootStreamFeed::StreamEnded(uint16_t stream_id) {
    if (stream_id == stream_id_) Close();
}

void BootStreamFeed::StreamClosed(uint16_t stream_id) {
    // Closed from elsewhere: the registry has it.
    if (stream_id != stream_id_ || feed_ == nullptr) return;
    feed_->Listeners().Unsubscribe(this);
    feed_ = nullptr;
}

void BootStreamFeed::Close() {
    if (feed_ == nullptr) return;
    StreamFeed* feed = feed_;
    feed_ = nullptr;
    feed->Listeners().Unsubscribe(this);
    if (StreamRegistry* registry = StreamRegistry::Instance()) registry->CloseFeed(feed);
}

PlayerEngineServices::PlayerEngineServices() = default;
PlayerEngineServices::~PlayerEngineServices() = default;

void PlayerEngineServices::CreateStreamFileCache() {
    StreamRegistry* registry = StreamRegistry::Instance();
    if (registry == nullptr) return;
    cache_ = std::make_unique<StreamFileCache>(*registry, platform::TemporaryFiles());
}

void PlayerEngineServices::CreateTitleDictionary() {
    dictionary_ = std::make_unique<TitleDictionary>();
    if (PlatformHooks* hooks = PlatformHooks::Instance()) dictionary_->SetProgramTitleName(hooks->TitleName());
    if (StreamRegistry* registry = StreamRegistry::Instance()) {
        FileNameTable& files = registry->Files();
        files.SetTableReadHook([this, &files] {
            if (install_check_ != nullptr) return;
            install_check_ = CreatePreInstalledDataCheck([&files](int16_t file_id, const String& path) {
                files.ReplaceFile(static_cast<uint16_t>(file_id), path.View(), false);
            });
        });
    }
}

void PlayerEngineServices::RegisterChannelDeclarations(DeviceChannels& channels) {
    if (dictionary_ != nullptr) dictionary_->AddDeclarationHandler(&channels);
}

void PlayerEngineServices::CreateFunctionTable() {
    functions_ = std::make_unique<FunctionTable>();
    if (dictionary_ != nullptr) BindEngineScriptServices(*functions_, *dictionary_);
}

void PlayerEngineServices::UnloadAllContexts() {
    if (dictionary_ != nullptr) dictionary_->UnloadAllContexts();
}

void PlayerEngineServices::StopStreamFileCache() {
    if (cache_ != nullptr) cache_->Shutdown();
}

void PlayerEngineServices::DestroyFunctionTable() { functions_.reset(); }

void PlayerEngineServices::DestroyTitleDictionary() {
    if (StreamRegistry* registry = StreamRegistry::Instance()) registry->Files().SetTableReadHook(nullptr);
    if (dictionary_ != nullptr && DeviceChannels::Instance() != nullptr) {
        dictionary_->RemoveDeclarationHandler(DeviceChannels::Instance());
    }
    dictionary_.reset();
}

void PlayerEngineServices::DestroyStreamFileCache() { cache_.reset(); }

void PlayerEngineServices::StartContextManager(uint16_t boot_stream_id) {
    boot_feed_ = std::make_unique<BootStreamFeed>(boot_stream_id);
}

}  // namespace vardo
