#pragma once
// Stands in for the stream file cache while it lives: hands out temporary
// file ids from 10000 up and records copy requests with their events. A
// request fails when told to (posting its failure event, as the cache
// does), and waits behind another copy when told to.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/streams/stream_copy_service.h"

namespace vardo::test_support {

class FakeStreamCopyService : public StreamCopyService {
public:
    struct Request {
        uint16_t source_stream_id;
        uint16_t file_id;
        std::unique_ptr<Event> start, completion, failure;
        uint16_t copy_stream_id;
    };

    FakeStreamCopyService() : previous_(CurrentStreamCopyService()) { BindStreamCopyService(this); }
    ~FakeStreamCopyService() override { BindStreamCopyService(previous_); }

    uint16_t NewTempFile() override { return next_file_id_++; }
    int RequestCopy(uint16_t source, uint16_t file_id, std::unique_ptr<Event> start,
                    std::unique_ptr<Event> completion, std::unique_ptr<Event> failure,
                    uint16_t& copy_stream_id) override {
        if (fail) {
            // As the cache does: a refused request hears of it by its failure event.
            if (EventLoop* loop = EventLoop::Instance(); loop != nullptr && failure != nullptr) loop->PostEvent(*failure);
            copy_stream_id = 0;
            return 1;
        }
        copy_stream_id = next_stream_id_++;
        requests.push_back({source, file_id, std::move(start), std::move(completion), std::move(failure),
                            copy_stream_id});
        return 0;
    }
    bool IsPending(uint16_t) const override { return wait; }

    bool fail = false;  // the next requests fail
    bool wait = false;  // the next requests wait behind another copy
    std::vector<Request> requests;

private:
    StreamCopyService* previous_;
    uint16_t next_file_id_ = 10000;
    uint16_t next_stream_id_ = 500;
};

}  // namespace vardo::test_support
