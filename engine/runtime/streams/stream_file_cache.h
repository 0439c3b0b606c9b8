#pragma once
// Copies streams from the CD onto the hard disk in the background, so media
// an actor will need later can be read from the disk instead of the CD.
//
// Each declared context of the title gets a temporary file (NewTempFile); a
// copy is appended to the file of the context that owns the requesting actor
// and becomes a stream of its own, under a new stream id, in the stream
// directory. A copy is the source's 36-byte header followed by its chunk
// data, so it is a valid stream at its offset. One copy runs at a time; the
// others wait in the pending list. Copying pauses while any feed reads the
// CD. Every request ends with one of its events posted: the start event when
// the copy starts, then the completion or the failure event.
//
// Temporary files live in the program's private temporary folder. A file is
// created (exclusively, so it always starts empty) by the first copy into it
// and deleted when its context's copies are forgotten or at shut-down; what
// a run that died left there is deleted when the cache is made.
//
// One cache exists, made by bring-up right after the stream registry; it
// installs itself as the registry's stream cache and binds itself as the
// copy service of the title dictionary and the actors. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/streams/cache_entry_list.h"
#include "engine/runtime/events/events.h"
#include "engine/runtime/io/file_io.h"
#include "engine/runtime/streams/stream_cache_hooks.h"
#include "engine/runtime/streams/stream_copier.h"
#include "engine/runtime/streams/stream_copy_service.h"

namespace vardo {

namespace platform {
class TemporaryFolder;
}

class StreamRegistry;

class StreamFileCache final : public StreamCacheHooks, public StreamCopierClient, public StreamCopyService {
public:
    // States.
    static constexpr uint16_t kIdle = 0;
    static constexpr uint16_t kStarting = 1;     // the copier is open, the header being placed
    static constexpr uint16_t kStartFailed = 2;  // no room in the file, or the header write failed
    static constexpr uint16_t kStopped = 3;      // cancelled: shut-down or its file was forgotten
    static constexpr uint16_t kCopying = 4;
    static constexpr uint16_t kPaused = 5;       // while a feed reads the CD
    static constexpr uint16_t kBlockFailed = 6;  // a block could not be read or written

    // No temporary file grows past this, earlier copies included.
    static constexpr uint32_t kFileSizeLimit = 40960000;
    static constexpr const char* kNamePrefix = "qkw";

    // Deletes the leftovers of earlier runs from the temporary folder (null:
    // no folder could be had, and every copy fails) and becomes the
    // registry's stream cache, the bound copy service and the global instance.
    StreamFileCache(StreamRegistry& registry, platform::TemporaryFolder* folder);
    // Leaves the registry first, then stops a copy in progress. The
    // temporary files stay until Shutdown.
    ~StreamFileCache() override;
    StreamFileCache(const StreamFileCache&) = delete;
    StreamFileCache& operator=(const StreamFileCache&) = delete;

    static StreamFileCache* Instance();

    // The pace of copying (the context manager); null for the default rate.
    // Not owned: cleared before the source goes.
    void SetCopyRateSource(const CopyRateSource* source);

    // Names a new temporary file "qkw<number>.tmp" (numbers 1, 2, 3, ... in
    // hexadecimal) and enters it in the file name table under a new dynamic
    // file id, which it answers. The file is made by the first copy into it.
    uint16_t NewTempFile() override;

    // Asks for a copy of the source stream into the temporary file. Answers
    // 0 with the copy's stream id, known at once even when the request has
    // to wait for the copy in progress. Answers 1 with copy stream id 0 when
    // the copy could not start; its failure event is posted then too.
    // A request while another copy runs is queued; one for a source already
    // waiting is refused that way as well. The events are the cache's from
    // here on, posted once each at most.
    int RequestCopy(uint16_t source_stream_id, uint16_t file_id, std::unique_ptr<Event> start_event,
                    std::unique_ptr<Event> completion_event, std::unique_ptr<Event> failure_event,
                    uint16_t& copy_stream_id) override;

    // A feed reading the CD opened or closed: copying pauses until every
    // such feed has closed, and a copy that starts meanwhile starts paused.
    void Pause() override;
    void Resume() override;

    // The context of the file was unloaded: a copy into it is stopped (none
    // of its events posted), the file deleted, its copies taken out of the
    // stream directory and its waiting requests dropped. When the copy in
    // progress was stopped, the next waiting request starts.
    void ForgetFile(uint16_t file_id);

    // Tear-down: stops a copy in progress, deletes every temporary file made
    // and empties both lists.
    void Shutdown();

    // The stream registry's view.
    bool HoldsCopy(uint16_t stream_id) const override;
    std::optional<uint32_t> BytesCopiedSoFar(uint16_t stream_id) const override;

    // The copier's view.
    void CopyBegin(const uint8_t* header, uint32_t header_size, uint32_t data_length) override;
    int WriteBlock(const uint8_t* bytes, uint32_t count) override;
    void CopyDone() override;
    void CopyFailed() override;

    uint16_t State() const { return state_; }
    uint16_t PauseCount() const { return pause_count_; }
    // The stream id of the copy in progress, 0 when none.
    uint16_t CopyStreamId() const { return copy_stream_id_; }
    bool IsPending(uint16_t copy_stream_id) const override { return pending_list_.Contains(copy_stream_id) != 0; }
    int32_t PendingCount() const { return pending_list_.Count(); }
    int32_t CopyCount() const { return copy_list_.Count(); }
    // The host path of a temporary file made by NewTempFile, or nothing.
    std::optional<std::string> TempFilePath(uint16_t file_id) const;

private:
    struct TempFile {
        uint16_t file_id;
        std::string name;  // bare name in the folder
        bool created;      // made during this run and not deleted since
    };

    // Starts the request (its events go with it): 0 when it started; 1 when
    // it failed, its failure event posted and nothing left running.
    int StartCopy(CacheEntry request);
    // Opens the temporary file for writing, making it first when this run
    // has not yet; 0 or 1.
    int OpenCacheFile(uint16_t file_id);
    void PumpBlocks(int count);
    void FinishCopy();
    void StartNextPending();
    void GiveBackReservation();
    void DeleteFinishedCopiers();
    void Post(const Event* event);
    TempFile* FindTempFile(uint16_t file_id);
    const TempFile* FindTempFile(uint16_t file_id) const;

    StreamRegistry& registry_;
    platform::TemporaryFolder* folder_;
    const CopyRateSource* rate_source_ = nullptr;

    FileIO file_;
    std::string file_path_;  // of the file being written
    uint32_t used_size_ = 0;
    uint32_t free_size_ = 0;
    uint16_t file_id_ = 0;
    uint16_t copy_stream_id_ = 0;
    uint16_t state_ = kIdle;
    std::unique_ptr<StreamCopier> copier_;
    std::vector<std::unique_ptr<StreamCopier>> finished_copiers_;
    // The copy in progress.
    uint32_t total_bytes_ = 0;
    uint32_t bytes_to_write_ = 0;
    uint32_t write_offset_ = 0;
    std::vector<uint8_t> block_;  // the blocks pumped at the start

    CacheEntryList copy_list_;     // copies that started; no start events
    CacheEntryList pending_list_;  // requests waiting, with all three events
    uint16_t pause_count_ = 0;  // feeds open on the CD, whatever the state

    uint16_t name_counter_ = 0;
    std::vector<TempFile> temp_files_;
};

}  // namespace vardo
