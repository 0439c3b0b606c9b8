#pragma once
// A stream feed listener that logs every notification it gets, and can be
// told to act during one (close its feed, unsubscribe someone).

#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

#include "engine/runtime/streams/feed_listener.h"

namespace vardo::test_support {

struct FeedNotice {
    enum class Kind { kOpened, kBlockStarted, kEnded, kClosed };

    Kind kind = Kind::kOpened;
    uint16_t stream_id = 0;
    uint32_t value = 0;       // kOpened: end position; kBlockStarted: block number
    uint32_t block_size = 0;  // kOpened only

    bool operator==(const FeedNotice&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const FeedNotice& notice) {
    static const char* const kinds[] = {"Opened", "BlockStarted", "Ended", "Closed"};
    return out << kinds[static_cast<int>(notice.kind)] << "(" << notice.stream_id << ", " << notice.value << ", "
               << notice.block_size << ")";
}

class RecordingFeedListener : public FeedListener {
public:
    void StreamOpened(uint16_t stream_id, uint32_t end_position, uint32_t block_size) override {
        Log({FeedNotice::Kind::kOpened, stream_id, end_position, block_size});
    }
    void BlockStarted(uint16_t stream_id, uint32_t block_number) override {
        Log({FeedNotice::Kind::kBlockStarted, stream_id, block_number, 0});
    }
    void StreamEnded(uint16_t stream_id) override { Log({FeedNotice::Kind::kEnded, stream_id, 0, 0}); }
    void StreamClosed(uint16_t stream_id) override { Log({FeedNotice::Kind::kClosed, stream_id, 0, 0}); }

    size_t Count(FeedNotice::Kind kind) const {
        size_t n = 0;
        for (const FeedNotice& notice : notices) n += notice.kind == kind ? 1 : 0;
        return n;
    }

    std::vector<FeedNotice> notices;
    // Called after each notice is logged.
    std::function<void(const FeedNotice&)> on_notice;

private:
    void Log(const FeedNotice& notice) {
        notices.push_back(notice);
        if (on_notice) on_notice(notice);
    }
};

}  // namespace vardo::test_support
