#pragma once
// Copies one stream out of its file without parsing it: checks the 36-byte
// header, hands the header and then the raw chunk data, block by block, to
// its client, pacing the blocks on the engine clock at the background copy
// rate. The stream file cache makes one copier per copy and is its only
// client; it writes what it gets into a temporary file.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/runtime/events/clock.h"
#include "engine/runtime/streams/stream_feed.h"
#include "engine/runtime/streams/stream_header.h"

namespace vardo {

class StreamDirectory;

// The receiving end of a copy.
class StreamCopierClient {
public:
    virtual ~StreamCopierClient() = default;
    // The stream's header (header_size is 36) and how many data bytes follow.
    virtual void CopyBegin(const uint8_t* header, uint32_t header_size, uint32_t data_length) = 0;
    // Every data byte was handed over, or a write failed.
    virtual void CopyDone() = 0;
    // A block could not be read from the source: the copy ends, no CopyDone
    // follows.
    virtual void CopyFailed() = 0;
    // 0 when the block was written, 1 when it failed (the copy then ends).
    virtual int WriteBlock(const uint8_t* bytes, uint32_t count) = 0;
};

// Where the pace of background copying comes from: the rate at which the
// context manager plays streams, in bytes per second.
class CopyRateSource {
public:
    virtual ~CopyRateSource() = default;
    virtual uint32_t PlayFeedRate() const = 0;
};

class StreamCopier final : public StreamFeedBase, public ClockClient {
public:
    static constexpr uint32_t kBlockSize = 0x7fff;
    // Refills of the reader's buffer read at most this much.
    static constexpr uint32_t kReadLimit = 0x8000;
    static constexpr uint32_t kTimerWord = 0xfeedbeef;
    // The play rate the context manager starts with, used while there is none.
    static constexpr uint32_t kDefaultCopyRate = 256000;

    explicit StreamCopier(const StreamDirectory& directory);
    ~StreamCopier() override;

    void SetClient(StreamCopierClient* client) { client_ = client; }
    // Not owned; null means the default rate.
    void SetRateSource(const CopyRateSource* source) { rate_source_ = source; }

    // Reads through the reader; the bytes count as copied.
    void Read(uint8_t* buffer, uint32_t offset, uint32_t count);
    void Skip(uint32_t count);

    // Opens the stream and reads its header (EX_StreamHeaderInvalidHeader
    // when it is not valid; EX_CdRomStreamFailure when the stream cannot be
    // read), then tells the client with CopyBegin. Data claimed past the
    // file's end are not copied, and the header handed over says so.
    void Open(uint16_t stream_id);
    void Close() override;
    // The first block goes on the next clock pass.
    void Start() override;
    void Pause() override;

    // One block: read, handed to the client, then the next one scheduled or
    // the client told the copy is done; a block that cannot be read ends the
    // copy with CopyFailed.
    void TimerExpired(const TimerNotice& notice) override;

    // Seconds between two blocks: 32767 / copy rate; 0 (a block on every
    // clock pass) when the rate is 0.
    Time Interval() const;

    const StreamHeader& Header() const { return header_; }
    uint32_t EndPosition() const { return end_position_; }
    uint32_t DataBytesToCopy() const { return data_to_copy_; }
    bool IsTimerArmed() const;

private:
    void CancelTimer();

    std::unique_ptr<TimerBinding> binding_;
    StreamHeader header_;
    uint32_t end_position_ = 0;
    uint32_t data_to_copy_ = 0;
    StreamCopierClient* client_ = nullptr;
    const CopyRateSource* rate_source_ = nullptr;
    std::vector<uint8_t> block_;  // one block, reused tick after tick
};

}  // namespace vardo
