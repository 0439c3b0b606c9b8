#include "apps/player/player_engine_services.h"

#include "engine/runtime/title/context_manager.h"
#include "engine/runtime/title/device_channels.h"
#include "engine/runtime/title/engine_script_services.h"
#include "engine/runtime/streams/file_name_table.h"
#include "engine/runtime/title/function_table.h"
#include "engine/runtime/shell/install_check.h"
#include "engine/runtime/title/platform_hooks.h"
#include "engine/runtime/streams/stream_feed.h"
#include "engine/runtime/streams/stream_file_cache.h"
#include "engine/runtime/streams/stream_registry.h"
#include "engine/runtime/title/title_dictionary.h"
#include "platform/temporary_folder.h"

namespace vardo {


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

void PlayerEngineServices::CreateContextManager() { contexts_ = std::make_unique<ContextManager>(); }

void PlayerEngineServices::DestroyContextManager() { contexts_.reset(); }

void PlayerEngineServices::StartContextManager(uint16_t boot_stream_id) {
    if (contexts_ != nullptr) contexts_->Start(boot_stream_id);
}

}  // namespace vardo
