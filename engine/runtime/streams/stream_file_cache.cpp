#include "engine/runtime/streams/stream_file_cache.h"

#include <algorithm>
#include <cstdio>

#include "engine/runtime/streams/audio_pump.h"
#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/core/exceptions.h"
#include "engine/runtime/streams/stream_directory.h"
#include "engine/runtime/streams/stream_registry.h"
#include "platform/temporary_folder.h"

namespace vardo {

namespace {

StreamFileCache* the_cache = nullptr;

}  // namespace

StreamFileCache::StreamFileCache(StreamRegistry& registry, platform::TemporaryFolder* folder)
    : registry_(registry), folder_(folder) {
    // The folder is ours alone, so any such file is what a run that died left.
    if (folder_ != nullptr) folder_->DeleteLeftovers(kNamePrefix);
    registry_.SetStreamCache(this);
    BindStreamCopyService(this);
    the_cache = this;
}

StreamFileCache::~StreamFileCache() {
    // The tear-down destroys the registry first; only a registry that still
    // exists is told.
    if (StreamRegistry::Instance() == &registry_ && registry_.StreamCache() == this) {
        registry_.SetStreamCache(nullptr);
    }
    if (CurrentStreamCopyService() == this) BindStreamCopyService(nullptr);
    if (state_ != kIdle) {
        if (copier_ != nullptr) copier_->Pause();
        state_ = kStopped;
    }
    FinishCopy();
    DeleteFinishedCopiers();
    if (the_cache == this) the_cache = nullptr;
}

StreamFileCache* StreamFileCache::Instance() { return the_cache; }

void StreamFileCache::SetCopyRateSource(const CopyRateSource* source) {
    rate_source_ = source;
    if (copier_ != nullptr) copier_->SetRateSource(source);
}

// ---- Temporary files ----

uint16_t StreamFileCache::NewTempFile() {
    ++name_counter_;
    char name[32];
    std::snprintf(name, sizeof name, "%s%X.tmp", kNamePrefix, static_cast<unsigned>(name_counter_));
    const uint16_t file_id = registry_.Files().NextDynamicFileId();
    temp_files_.push_back(TempFile{file_id, name, false});
    // Without a folder the entry names nothing that opens.
    const std::string path = folder_ != nullptr ? folder_->Path() + "/" + name : std::string();
    registry_.Files().AddFile(file_id, path, false);
    return file_id;
}

StreamFileCache::TempFile* StreamFileCache::FindTempFile(uint16_t file_id) {
    for (TempFile& file : temp_files_) {
        if (file.file_id == file_id) return &file;
    }
    return nullptr;
}

const StreamFileCache::TempFile* StreamFileCache::FindTempFile(uint16_t file_id) const {
    return const_cast<StreamFileCache*>(this)->FindTempFile(file_id);
}

std::optional<std::string> StreamFileCache::TempFilePath(uint16_t file_id) const {
    const TempFile* file = FindTempFile(file_id);
    if (file == nullptr || folder_ == nullptr) return std::nullopt;
    return folder_->Path() + "/" + file->name;
}

int StreamFileCache::OpenCacheFile(uint16_t file_id) {
    // Only the cache's own files are written: a file id from the title never
    // opens one of its data files for writing.
    TempFile* file = FindTempFile(file_id);
    if (file == nullptr || folder_ == nullptr) return 1;
    if (!file->created) {
        // The first copy of the run starts from an empty file made anew,
        // never appending to whatever lay under the name.
        std::optional<std::string> made = folder_->CreateFile(file->name);
        if (!made && folder_->DeleteFile(file->name)) made = folder_->CreateFile(file->name);
        if (!made) return 1;
        file->created = true;
    }
    file_path_ = folder_->Path() + "/" + file->name;
    return file_.Open(file_path_, FileIO::kReadWrite);
}

// ---- Requests ----

int StreamFileCache::RequestCopy(uint16_t source_stream_id, uint16_t file_id, std::unique_ptr<Event> start_event,
                                 std::unique_ptr<Event> completion_event, std::unique_ptr<Event> failure_event,
                                 uint16_t& copy_stream_id) {
    DeleteFinishedCopiers();
    copy_stream_id = registry_.Directory().NextStreamId();

    if (state_ != kIdle) {
        uint16_t waiting = 0;
        if (pending_list_.FindBySourceStream(source_stream_id, waiting) == 0) {
            // The list would drop this request's events and its requester
            // would wait for ever: it is refused and told so.
            Post(failure_event.get());
            copy_stream_id = 0;
            return 1;
        }
        pending_list_.Add(source_stream_id, std::move(start_event), std::move(completion_event),
                          std::move(failure_event), file_id, copy_stream_id);
        return 0;
    }

    CacheEntry request{source_stream_id,     std::move(start_event), std::move(completion_event),
                       std::move(failure_event), file_id,              copy_stream_id};
    if (StartCopy(std::move(request)) != 0) {
        copy_stream_id = 0;
        return 1;
    }
    return 0;
}

int StreamFileCache::StartCopy(CacheEntry request) {
    const uint16_t copy_id = request.copy_stream_id;
    const auto fail = [&] {
        Post(request.failure_event.get());
        FinishCopy();
        return 1;
    };

    // The copy list keeps one entry per source; a second copy of a source
    // would lose its events and leave a stream behind when its file goes.
    uint16_t earlier_copy = 0;
    if (copy_list_.FindBySourceStream(request.source_stream_id, earlier_copy) == 0) return fail();

    copy_stream_id_ = copy_id;
    file_id_ = request.destination_file_id;
    if (OpenCacheFile(file_id_) != 0) return fail();
    file_.Seek(0, FileIO::kFromEnd);
    int64_t length = -1;
    try {
        if (!file_.SeekFailed()) length = file_.Tell();
    } catch (const EX_FileIOFailure&) {
        length = -1;
    }
    if (length < 0) return fail();
    used_size_ = static_cast<uint32_t>(std::min<int64_t>(length, kFileSizeLimit));
    free_size_ = kFileSizeLimit - used_size_;

    copier_ = std::make_unique<StreamCopier>(registry_.Directory());
    copier_->SetClient(this);
    copier_->SetRateSource(rate_source_);
    state_ = kStarting;
    PumpAudio();
    try {
        copier_->Open(request.source_stream_id);  // places the header through CopyBegin
    } catch (const EX_CdRomStreamFailure&) {
        return fail();  // a source that cannot be read fails only its copy
    } catch (const EX_StreamHeaderInvalidHeader&) {
        return fail();
    }
    if (state_ == kStartFailed) return fail();

    copy_list_.Add(request.source_stream_id, nullptr, std::move(request.completion_event),
                   std::move(request.failure_event), file_id_, copy_id);
    registry_.Directory().AddStream(copy_id, file_id_, used_size_);
    state_ = kCopying;
    // Before any block: a copy that ends within its first blocks has its
    // start announced before its completion.
    Post(request.start_event.get());
    if (pause_count_ > 0 && bytes_to_write_ > 0) {
        // A feed reads the CD: this copy waits for the last one to close.
        state_ = kPaused;
        return 0;
    }
    PumpBlocks(2);
    // The first blocks may have ended this copy and started the next one.
    if (copy_stream_id_ == copy_id && state_ == kCopying && bytes_to_write_ > 0) copier_->Start();
    return 0;
}

void StreamFileCache::PumpBlocks(int count) {
    block_.resize(StreamCopier::kBlockSize);
    for (int i = 0; i < count && bytes_to_write_ > 0; ++i) {
        const uint32_t n = std::min(bytes_to_write_, StreamCopier::kBlockSize);
        try {
            copier_->Read(block_.data(), 0, n);
        } catch (const EX_CdRomStreamFailure&) {
            copier_->Pause();
            CopyFailed();
            return;
        }
        PumpAudio();
        if (WriteBlock(block_.data(), n) != 0) {
            // A failed block ends the copy; the next would land on the same spot.
            copier_->Pause();
            CopyDone();
            return;
        }
    }
    if (bytes_to_write_ == 0) {
        copier_->Pause();
        CopyDone();
    }
}

void StreamFileCache::FinishCopy() {
    if (copier_ != nullptr) {
        copier_->Close();
        // Kept until the next request: this may run inside the copier's own tick.
        finished_copiers_.push_back(std::move(copier_));
    }
    file_.Close();
    state_ = kIdle;
    copy_stream_id_ = 0;
    file_id_ = 0;
    total_bytes_ = bytes_to_write_ = write_offset_ = 0;
}

void StreamFileCache::StartNextPending() {
    while (!pending_list_.IsEmpty()) {
        CacheEntry next;
        pending_list_.PopFirst(next);
        if (StartCopy(std::move(next)) == 0) return;
    }
}

void StreamFileCache::DeleteFinishedCopiers() { finished_copiers_.clear(); }

void StreamFileCache::Post(const Event* event) {
    if (event == nullptr) return;
    if (EventLoop* loop = EventLoop::Instance()) loop->PostEvent(*event);
}

void StreamFileCache::GiveBackReservation() {
    // The file returns to the length it had before this copy.
    if (!file_.IsOpen() && file_.Open(file_path_, FileIO::kReadWrite) != 0) return;
    file_.Truncate(used_size_);
    file_.Close();
}

// ---- Feeds reading the CD ----

void StreamFileCache::Pause() {
    // Counted in every state, so a copy that starts later starts paused.
    ++pause_count_;
    if (state_ == kCopying) {
        copier_->Pause();
        state_ = kPaused;
    }
}

void StreamFileCache::Resume() {
    if (pause_count_ == 0) return;
    --pause_count_;
    if (pause_count_ > 0 || state_ != kPaused) return;
    PumpAudio();
    copier_->Start();
    state_ = kCopying;
}

bool StreamFileCache::HoldsCopy(uint16_t stream_id) const { return copy_list_.Contains(stream_id) != 0; }

std::optional<uint32_t> StreamFileCache::BytesCopiedSoFar(uint16_t stream_id) const {
    if ((state_ != kCopying && state_ != kPaused) || stream_id == 0 || stream_id != copy_stream_id_) {
        return std::nullopt;
    }
    return total_bytes_ - bytes_to_write_;
}

// ---- Forgetting ----

void StreamFileCache::ForgetFile(uint16_t file_id) {
    bool stopped = false;
    if (state_ != kIdle && file_id_ == file_id) {
        copier_->Pause();
        state_ = kStopped;
        FinishCopy();
        stopped = true;
    }
    if (TempFile* file = FindTempFile(file_id); file != nullptr && file->created && folder_ != nullptr) {
        folder_->DeleteFile(file->name);
        file->created = false;
    }
    uint16_t copy_id = 0;
    while (copy_list_.RemoveByDestinationFile(file_id, copy_id) == 0) registry_.Directory().RemoveStream(copy_id);
    while (pending_list_.RemoveByDestinationFile(file_id, copy_id) == 0) {
    }
    if (stopped) StartNextPending();
}

void StreamFileCache::Shutdown() {
    if (state_ != kIdle) {
        copier_->Pause();
        state_ = kStopped;
        FinishCopy();
    }
    for (TempFile& file : temp_files_) {
        if (file.created && folder_ != nullptr) folder_->DeleteFile(file.name);
        file.created = false;
    }
    CacheEntry copy;
    while (copy_list_.PopFirst(copy) == 0) registry_.Directory().RemoveStream(copy.copy_stream_id);
    pending_list_.Clear();
}

// ---- The copier's client ----

void StreamFileCache::CopyBegin(const uint8_t* header, uint32_t header_size, uint32_t data_length) {
    const uint64_t total = static_cast<uint64_t>(data_length) + header_size;
    if (total < free_size_ && file_.IsOpen()) {
        total_bytes_ = static_cast<uint32_t>(total);
        // One byte at the far end claims the room; the header goes first.
        const uint8_t zero = 0;
        file_.Seek(static_cast<int64_t>(used_size_) + static_cast<int64_t>(total), FileIO::kFromStart);
        bool written = !file_.SeekFailed() && file_.Write(&zero, 1, 1) == 1;
        if (written) {
            file_.Seek(used_size_, FileIO::kFromStart);
            const auto size = static_cast<int32_t>(header_size);
            written = !file_.SeekFailed() && file_.Write(header, 1, size) == size && file_.Flush() == 0;
        }
        if (written) {
            bytes_to_write_ = data_length;
            write_offset_ = used_size_ + header_size;
            file_.Close();
            return;
        }
        GiveBackReservation();
    }
    total_bytes_ = 0;
    state_ = kStartFailed;
}

int StreamFileCache::WriteBlock(const uint8_t* bytes, uint32_t count) {
    bool written = count <= StreamCopier::kBlockSize && file_.Open(file_path_, FileIO::kReadWrite) == 0;
    if (written) {
        file_.Seek(write_offset_, FileIO::kFromStart);
        const auto size = static_cast<int32_t>(count);
        written = !file_.SeekFailed() && file_.Write(bytes, 1, size) == size && file_.Flush() == 0;
    }
    if (!written) {
        state_ = kBlockFailed;
        file_.Close();
        return 1;
    }
    write_offset_ += count;
    bytes_to_write_ -= std::min(count, bytes_to_write_);
    file_.Close();
    return 0;
}

void StreamFileCache::CopyDone() {
    const uint16_t copy_id = copy_stream_id_;
    if (state_ == kBlockFailed) {
        Post(copy_list_.FailureEventOf(copy_id));
        registry_.Directory().RemoveStream(copy_id);
        copy_list_.RemoveByCopyStream(copy_id);
        GiveBackReservation();
    } else {
        Post(copy_list_.CompletionEventOf(copy_id));
    }
    FinishCopy();
    StartNextPending();
}

void StreamFileCache::CopyFailed() {
    state_ = kBlockFailed;
    CopyDone();
}

}  // namespace vardo
