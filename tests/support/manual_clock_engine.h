#pragma once
// The engine's core on a manual clock, for tests of what streams through it:
// the listener registry, the event loop, the clock (registered), a stream
// registry, and a temporary data folder set as the data-folder prefix,
// which holds the streams a test enters. A pass advances the time, ticks
// the clock and delivers the events, as one pass of the main loop does.

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/runtime/events/clock.h"
#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/events/events.h"
#include "engine/runtime/io/path_prefixes.h"
#include "engine/runtime/streams/stream_registry.h"
#include "platform/clock.h"
#include "tests/support/stream_file_builder.h"
#include "tests/support/temp_root.h"

namespace vardo::test_support {

class ManualClockEngine {
public:
    explicit ManualClockEngine(uint64_t start_microseconds) : manual{start_microseconds} {
        clock.Register();
        SetDataPathPrefix(String(std::string_view(root.Path().string() + "/")));
    }
    ~ManualClockEngine() { SetDataPathPrefix(String()); }
    ManualClockEngine(const ManualClockEngine&) = delete;
    ManualClockEngine& operator=(const ManualClockEngine&) = delete;

    // Enters a built stream under its stream id (one file per stream).
    void AddStream(uint16_t stream_id, const StreamFileBuilder& stream) {
        const std::filesystem::path path = root.Path() / ("stream" + std::to_string(stream_id) + ".stm");
        stream.WriteTo(path);
        registry.Files().AddFile(stream_id, path.string(), false);
        registry.Directory().AddStream(stream_id, stream_id, 0);
    }

    void Pass(double seconds = 0.0) {
        manual.AdvanceSeconds(seconds);
        clock.Tick();
        loop.DispatchEvents();
    }

    platform::ManualClock manual;
    platform::ScopedClock scope{manual};
    ListenerRegistry listeners;
    EventLoop loop;
    Clock clock;
    TempRoot root;
    StreamRegistry registry;
};

}  // namespace vardo::test_support
