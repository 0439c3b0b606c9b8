/*
 * Carries one copy request at a time through its states. Request hands the three events to the
 * current stream copy service and keeps the stream id it gets back; Reset makes the object ready
 * for another request.
 */
#include "engine/runtime/title/data_request.h"

#include "engine/runtime/streams/stream_copy_service.h"

namespace vardo {

int DataRequest::Request(uint16_t source_stream_id, uint16_t file_id, std::unique_ptr<Event> start_event,
                         std::unique_ptr<Event> completion_event, std::unique_ptr<Event> failure_event) {
    if (state_ != kNoRequest) return 0;
    state_ = kWaiting;
    source_stream_id_ = source_stream_id;
    StreamCopyService* service = CurrentStreamCopyService();
    uint16_t copy_stream_id = 0;
    const int failed = service == nullptr
                           ? 1
                           : service->RequestCopy(source_stream_id, file_id, std::move(start_event),
                                                  std::move(completion_event), std::move(failure_event),
                                                  copy_stream_id);
    if (failed != 0) {
        state_ = kNoRequest;
        copy_stream_id_ = 0;
        return 1;
    }
    copy_stream_id_ = copy_stream_id;
    // A copy that is still pending leaves the state at kWaiting. The service is not null here,
    // since a null one counts as failed above.
    if (!service->IsPending(copy_stream_id)) state_ = kCopyAvailable;
    return 0;
}

uint16_t DataRequest::TakeCopyStreamId() {
    state_ = kCopyAvailable;
    return copy_stream_id_;
}

uint16_t DataRequest::Reset() {
    // The source stream id keeps its value, so a second Reset answers the same id.
    state_ = kNoRequest;
    copy_stream_id_ = 0;
    return source_stream_id_;
}

}  // namespace vardo
