#pragma once
// What the title dictionary and the actors need of the stream file cache,
// which copies streams from the CD into temporary files in the background:
// one temporary file per declared context, and copy requests whose outcome
// reaches the requester as events. The cache implements it and binds itself
// while it exists; with nothing bound there are no temporary files and every
// request fails.

#include <cstdint>
#include <memory>

#include "engine/runtime/events/events.h"

namespace vardo {

class StreamCopyService {
public:
    virtual ~StreamCopyService() = default;

    // Reserves a temporary file for one declared context and answers its
    // file id; the file is made when a copy is first written into it.
    virtual uint16_t NewTempFile() = 0;

    // Asks for a copy of the source stream into the file. 0 with the copy's
    // stream id (the copy started, or waits behind the copy in progress),
    // or 1 with id 0 when it failed. The service takes the events: the start
    // event when the copy starts, then the completion or the failure event;
    // a request that fails at once has its failure event posted too.
    virtual int RequestCopy(uint16_t source_stream_id, uint16_t destination_file_id,
                            std::unique_ptr<Event> start_event, std::unique_ptr<Event> completion_event,
                            std::unique_ptr<Event> failure_event, uint16_t& copy_stream_id) = 0;

    // True while a request for that copy stream waits behind another copy.
    virtual bool IsPending(uint16_t copy_stream_id) const = 0;
};

// The bound service, or null.
StreamCopyService* CurrentStreamCopyService();
// The caller keeps the service alive while it is bound; null unbinds.
void BindStreamCopyService(StreamCopyService* service);

}  // namespace vardo
