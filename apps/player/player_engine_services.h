#pragma once
// The player's binding of the engine's services (engine/runtime/engine_services.h):
// where each service that lives outside the runtime's core is made, kept and
// destroyed for the player. A service that is not bound here yet stays
// absent: its operations keep the interface's defaults.
//
// Bound so far: the stream file cache, the title dictionary (with the device
// channels' declarations and the install check on its file table) and the
// function table. Until the context manager is bound, starting it feeds the
// boot stream once to its end (BootStreamFeed), so that the boot stream's
// header and chunks are read and a stream that cannot be read ends the run
// with its message.

#include <cstdint>
#include <memory>

#include "engine/runtime/engine_services.h"
#include "engine/runtime/feed_listener.h"

namespace vardo {

class FunctionTable;
class PreInstalledDataCheck;
class StreamFeed;
class StreamFileCache;
class TitleDictionary;

// Feeds one stream from its start to its end through the stream registry,
// so its chunks reach their handlers; the feed is closed when the stream
// ends or when this object goes.
class BootStreamFeed final : public FeedListener {
public:
    // The block size the context manager feeds its streams with.
    static constexpr uint32_t kBlockSize = 0x20000;

    // Opens and starts the feed; throws as StreamRegistry::OpenFeed does
    // (a bad stream header, a stream that cannot be opened).
    explicit BootStreamFeed(uint16_t stream_id);
    ~BootStreamFeed() override;

    bool IsOpen() const { return feed_ != nullptr; }

    void StreamOpened(uint16_t, uint32_t, uint32_t) override {}
    void BlockStarted(uint16_t, uint32_t) override {}
    void StreamEnded(uint16_t stream_id) override;
    void StreamClosed(uint16_t stream_id) override;

private:
    void Close();

    uint16_t stream_id_;
    StreamFeed* feed_ = nullptr;
};

class PlayerEngineServices final : public EngineServices {
public:
    PlayerEngineServices();
    ~PlayerEngineServices() override;

    void CreateStreamFileCache() override;
    void CreateTitleDictionary() override;
    void RegisterChannelDeclarations(DeviceChannels& channels) override;
    void CreateFunctionTable() override;

    void UnloadAllContexts() override;
    void StopStreamFileCache() override;
    void DestroyContextManager() override { boot_feed_.reset(); }
    void DestroyFunctionTable() override;
    void DestroyTitleDictionary() override;
    void DestroyStreamFileCache() override;

    void StartContextManager(uint16_t boot_stream_id) override;

private:
    std::unique_ptr<StreamFileCache> cache_;
    std::unique_ptr<TitleDictionary> dictionary_;
    std::unique_ptr<FunctionTable> functions_;
    // Made when the title header's file table has been read; kept until the
    // program ends, as the actors ask it whether the data are installed.
    std::unique_ptr<PreInstalledDataCheck> install_check_;
    std::unique_ptr<BootStreamFeed> boot_feed_;
};

}  // namespace vardo
