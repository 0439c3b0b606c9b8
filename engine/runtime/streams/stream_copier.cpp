#include "engine/runtime/streams/stream_copier.h"

#include <algorithm>

#include "engine/runtime/core/exceptions.h"
#include "engine/runtime/streams/stream_directory.h"

namespace vardo {

StreamCopier::StreamCopier(const StreamDirectory& directory) : StreamFeedBase(directory, kBlockSize) {}

StreamCopier::~StreamCopier() { CancelTimer(); }

void StreamCopier::Read(uint8_t* buffer, uint32_t offset, uint32_t count) {
    Stream().Read(buffer, offset, count, kReadLimit);
    data_to_copy_ -= std::min(count, data_to_copy_);
}

void StreamCopier::Skip(uint32_t count) { Stream().Skip(count, kReadLimit); }

void StreamCopier::Open(uint16_t stream_id) {
    Stream().OpenStream(stream_id);
    // A copier opened again keeps one binding, never an armed stale one.
    CancelTimer();
    binding_ = std::make_unique<TimerBinding>(this, kTimerWord, 0);

    header_ = StreamHeader();
    Stream().Read(header_.Bytes(), 0, StreamHeader::kSize, kReadLimit);
    header_.Check();

    SetOrderCode(header_.OrderCode());
    // The check keeps the LIST size at 4 or more and the end within 32 bits.
    uint32_t data_length = header_.ListSize() - 4;
    // A damaged header may claim more than its file holds: only what is
    // there is copied, and the copy's header tells that length.
    const uint64_t in_file = Stream().BytesInFile();
    const uint64_t after_header = in_file > StreamHeader::kSize ? in_file - StreamHeader::kSize : 0;
    if (data_length > after_header) {
        data_length = static_cast<uint32_t>(after_header);
        header_.SetListSize(data_length + 4);
    }
    end_position_ = Stream().Position() + data_length;
    data_to_copy_ = data_length;

    if (client_ != nullptr) client_->CopyBegin(header_.Bytes(), StreamHeader::kSize, data_length);
}

void StreamCopier::Close() {
    CancelTimer();
    Stream().CloseStream();
}

void StreamCopier::Start() {
    if (binding_ == nullptr) return;  // never opened
    if (Clock* clock = Clock::Instance()) clock->AddTimer(binding_.get(), Time(0.0));
}

void StreamCopier::Pause() { CancelTimer(); }

void StreamCopier::CancelTimer() {
    if (binding_ != nullptr) RemoveClockTimer(binding_.get());
}

bool StreamCopier::IsTimerArmed() const {
    const Clock* clock = Clock::Instance();
    return binding_ != nullptr && clock != nullptr && clock->TimerOf(binding_.get()) != nullptr;
}

Time StreamCopier::Interval() const {
    const uint32_t rate = rate_source_ != nullptr ? rate_source_->PlayFeedRate() : kDefaultCopyRate;
    if (rate == 0) return Time(0.0);
    return Time(static_cast<double>(kBlockSize) / static_cast<double>(rate));
}

void StreamCopier::TimerExpired(const TimerNotice&) {
    const Time interval = Interval();
    const uint32_t count = std::min(data_to_copy_, kBlockSize);
    block_.resize(kBlockSize);
    try {
        Read(block_.data(), 0, count);
    } catch (const EX_CdRomStreamFailure&) {
        // The source changed under the copy; the title goes on without it.
        data_to_copy_ = 0;
        if (client_ != nullptr) client_->CopyFailed();
        return;
    }
    if (client_ != nullptr && client_->WriteBlock(block_.data(), count) == 1) data_to_copy_ = 0;

    if (data_to_copy_ > 0) {
        if (Clock* clock = Clock::Instance()) clock->AddTimer(binding_.get(), interval);
    } else if (client_ != nullptr) {
        client_->CopyDone();
    }
}

}  // namespace vardo
