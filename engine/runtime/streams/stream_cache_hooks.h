#pragma once
// What stream feeds need of the stream file cache, which copies streams from
// the CD into temporary files in the background. A feed that reads the CD
// pauses the copying while it is open; a feed on a copy that is still being
// written reads only as far as the copy has got.

#include <cstdint>
#include <optional>

namespace vardo {

class StreamCacheHooks {
public:
    virtual ~StreamCacheHooks() = default;

    // True when the stream id is one of the cache's copies.
    virtual bool HoldsCopy(uint16_t stream_id) const = 0;
    // A feed that reads the CD opens and closes.
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // While the cache is copying into the stream id (copying or paused), the
    // bytes of that copy written so far, its header included; nothing otherwise.
    virtual std::optional<uint32_t> BytesCopiedSoFar(uint16_t stream_id) const = 0;
};

}  // namespace vardo
