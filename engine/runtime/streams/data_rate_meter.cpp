/*
 * Measures throughput between two moments: StreamOpened notes the time and the stream's end
 * position, and StreamEnded divides that position by the seconds passed. Chunk bodies go into a
 * scratch buffer and are dropped, so they add nothing to the count.
 */
#include "engine/runtime/streams/data_rate_meter.h"

#include <new>

#include "engine/runtime/events/clock.h"
#include "engine/runtime/events/event_loop.h"

namespace vardo {

namespace {

DataRateMeter* the_meter = nullptr;

}  // namespace

DataRateMeter::DataRateMeter() { the_meter = this; }

DataRateMeter::~DataRateMeter() {
    if (the_meter == this) the_meter = nullptr;
}

DataRateMeter* DataRateMeter::Instance() { return the_meter; }

Time DataRateMeter::Now() {
    const Clock* clock = Clock::Instance();
    return clock != nullptr ? clock->Now() : Time();
}

int DataRateMeter::BeginChunk(uint8_t*& body, uint32_t size) {
    try {
        body_.assign(size, 0);
    } catch (const std::bad_alloc&) {
        // Declining makes the parser skip the body, and the measurement goes on.
        return 1;
    }
    body = body_.data();
    return 0;
}

void DataRateMeter::ChunkComplete(uint8_t*, uint32_t, const ChunkInfo&) {}

void DataRateMeter::EndChunk(uint8_t*, uint32_t) {
    body_.clear();
    body_.shrink_to_fit();
}

void DataRateMeter::StreamOpened(uint16_t, uint32_t end_position, uint32_t) {
    opened_at_ = Now();
    byte_count_ = end_position;
}

void DataRateMeter::BlockStarted(uint16_t, uint32_t) {}

void DataRateMeter::StreamEnded(uint16_t) {
    const double elapsed = (Now() - opened_at_).seconds;
    // An end position of 3000000 after 2 seconds gives 1500000; when no time has passed, the
    // earlier rate stays.
    if (elapsed > 0.0) rate_ = static_cast<double>(byte_count_) / elapsed;
    if (EventLoop* loop = EventLoop::Instance()) loop->Stop();
}

void DataRateMeter::StreamClosed(uint16_t) {}

}  // namespace vardo
