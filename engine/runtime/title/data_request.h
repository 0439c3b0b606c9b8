#pragma once
// An actor's request for a background copy of its stream data into the
// temporary file of its context (see StreamCopyService). The actor learns
// the outcome from the events it handed over: 37 copy started, 36 copy
// complete, 35 copy failed.

#include <cstdint>
#include <memory>

#include "engine/runtime/events/events.h"

namespace vardo {

// The actor events that report a request's outcome.
inline constexpr uint32_t kDataCopyFailedEvent = 35;
inline constexpr uint32_t kDataCopyCompleteEvent = 36;
inline constexpr uint32_t kDataCopyStartedEvent = 37;

class DataRequest {
public:
    enum State : uint16_t {
        kNoRequest = 0,
        kWaiting = 1,        // requested, waiting behind another copy
        kCopyAvailable = 2,  // the copy has started (its stream can be read as far as written)
        kDone = 3,
    };

    DataRequest() = default;
    DataRequest(const DataRequest&) = delete;
    DataRequest& operator=(const DataRequest&) = delete;

    // With a request already in hand nothing happens (the events are
    // dropped) and the answer is 0. Otherwise the copy is asked for: 1 when
    // that failed (no copy, state back to none), else 0, with the state
    // "copy available" when the copy started at once.
    int Request(uint16_t source_stream_id, uint16_t file_id, std::unique_ptr<Event> start_event,
                std::unique_ptr<Event> completion_event, std::unique_ptr<Event> failure_event);

    bool IsCopyAvailable() const { return state_ == kCopyAvailable; }
    // Sets the state "copy available" and answers the copy's stream id.
    uint16_t TakeCopyStreamId();
    void MarkDone() { state_ = kDone; }
    // Back to no request and no copy; answers the source stream id.
    uint16_t Reset();

    State GetState() const { return state_; }
    uint16_t CopyStreamId() const { return copy_stream_id_; }
    uint16_t SourceStreamId() const { return source_stream_id_; }

private:
    State state_ = kNoRequest;
    uint16_t copy_stream_id_ = 0;
    uint16_t source_stream_id_ = 0;
};

}  // namespace vardo
