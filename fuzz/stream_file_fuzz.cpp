// A whole stream file over untrusted bytes: the header check, then the feed
// and the chunk parser hand its chunks to their handlers, as the engine reads
// a title's streams. The file lives in a private temporary folder.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/runtime/events/clock.h"
#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/core/exceptions.h"
#include "engine/runtime/io/path_prefixes.h"
#include "engine/runtime/streams/stream_registry.h"
#include "platform/clock.h"
#include "tests/support/recording_chunk_handler.h"
#include "tests/support/stream_feed_to_end.h"
#include "tests/support/temp_root.h"

using namespace vardo;

namespace {

constexpr uint16_t kFileId = 1;
constexpr uint16_t kStreamId = 1;
constexpr const char* kFileName = "fuzz.stm";

test_support::TempRoot& Root() {
    static test_support::TempRoot root;
    return root;
}

struct Engine {
    Engine() {
        clock.Register();
        registry.RegisterChunkHandler(&data);
        registry.RegisterChunkHandler(&title);
        registry.Files().AddFile(kFileId, kFileName, true);
        registry.Directory().AddStream(kStreamId, kFileId, 0);
    }
    ~Engine() {
        registry.UnregisterChunkHandler(&title);
        registry.UnregisterChunkHandler(&data);
    }
    platform::ManualClock manual{1'000'000};
    platform::ScopedClock scope{manual};
    EventLoop loop;
    Clock clock;
    std::vector<test_support::ChunkCall> log;
    test_support::RecordingChunkHandler data{"DATA", log};
    test_support::RecordingChunkHandler title{"igod", log};
    StreamRegistry registry;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    test_support::TempRoot& root = Root();
    static const bool prefix_set = [&] {
        SetDataPathPrefix(String(std::string_view(root.Path().string() + "/")));
        return true;
    }();
    (void)prefix_set;
    std::ofstream(root.Path() / kFileName, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    Engine engine;
    try {
        test_support::StreamFeedToEnd feed(kStreamId);
        // A slow rate may keep the feed open past these passes: that is no fault.
        for (int pass = 0; pass < 200 && feed.IsOpen(); ++pass) {
            engine.manual.AdvanceSeconds(0.05);
            engine.clock.Tick();
            engine.loop.DispatchEvents();
        }
    } catch (const YL_Exception&) {
        // A bad header or an unreadable stream is refused by design.
    }
    return 0;
}
