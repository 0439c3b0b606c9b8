#pragma once
// The player's binding of the engine's services (engine/runtime/engine_services.h):
// where each service that lives outside the runtime's core is made, kept and
// destroyed for the player. A service that is not bound here yet stays
// absent: its operations keep the interface's defaults.
//
// Bound so far: none of the services themselves. Until the context manager is
// bound, starting it feeds the boot stream once to its end (BootStreamFeed),
// so that the boot stream's header and chunks are read and a stream that
// cannot be read ends the run with its message.

#include <cstdint>
#include <memory>

#include "engine/runtime/engine_services.h"
#include "engine/runtime/feed_listener.h"

namespace vardo {

class StreamFeed;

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
    // Whether the title dictionary is bound, for the tests of what it checks.
    static constexpr bool kTitleDictionaryBound = false;

    void StartContextManager(uint16_t boot_stream_id) override;
    void DestroyContextManager() override { boot_feed_.reset(); }

private:
    std::unique_ptr<BootStreamFeed> boot_feed_;
};

}  // namespace vardo
