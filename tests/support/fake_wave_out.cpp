/*
 * Scripts wave output by putting a layer over the queued device: a call first looks for a failure
 * code set by the test, and only without one reaches the real queue. Open gives the caller
 * ownership of the device and keeps a bare pointer to it, through which the machine later plays or
 * hands back buffers. Devices write their log and bytes into the machine that made them, so it
 * must outlive them.
 */
#include "tests/support/fake_wave_out.h"

#include <cstdio>
#include <utility>

namespace vardo::test_support {

class FakeWaveOutSystem::Device final : public platform::QueuedWaveOutDevice {
public:
    Device(FakeWaveOutSystem& machine, const platform::WaveFormat& format, platform::WaveDoneQueue& done)
        : QueuedWaveOutDevice(format, done, platform::SystemClock()), machine_(machine) {}
    ~Device() override {
        // Opening a second device makes it the current one, so an older device destroyed later
        // must not clear the pointer.
        if (machine_.open_ == this) machine_.open_ = nullptr;
    }

    int Prepare(platform::WaveHeader& header) override {
        if (machine_.failures.prepare != 0) return machine_.failures.prepare;
        return QueuedWaveOutDevice::Prepare(header);
    }
    int Unprepare(platform::WaveHeader& header) override {
        if (machine_.failures.unprepare != 0) return machine_.failures.unprepare;
        return QueuedWaveOutDevice::Unprepare(header);
    }
    int Write(platform::WaveHeader& header) override {
        // Logged before the failure check, so a refused write still shows in the log while its
        // bytes stay out of writes.
        machine_.log.push_back("write " + std::to_string(header.length));
        if (machine_.failures.write != 0) return machine_.failures.write;
        const int result = QueuedWaveOutDevice::Write(header);
        if (result != 0) return result;
        // The bytes are copied because the caller may refill its buffer once it comes back, which
        // can happen on the very next line.
        machine_.writes.emplace_back(header.data, header.data + header.length);
        // This completes the oldest queued buffer, which is the one just written only if no other
        // was waiting. With the clock at 1000 ms and a setting of 20 the stamp is 1020; a setting
        // of 0 still counts as set.
        if (machine_.return_writes_after_ms) Queue().CompleteOldest(NowMilliseconds() + *machine_.return_writes_after_ms);
        return result;
    }
    int Reset() override {
        machine_.log.push_back("reset");
        if (machine_.failures.reset != 0) return machine_.failures.reset;
        return QueuedWaveOutDevice::Reset();
    }
    int Pause() override {
        machine_.log.push_back("pause");
        if (machine_.failures.pause != 0) return machine_.failures.pause;
        return QueuedWaveOutDevice::Pause();
    }
    int Restart() override {
        machine_.log.push_back("restart");
        if (machine_.failures.restart != 0) return machine_.failures.restart;
        return QueuedWaveOutDevice::Restart();
    }
    int Close() override {
        machine_.log.push_back("close");
        if (machine_.failures.close != 0) return machine_.failures.close;
        const int result = QueuedWaveOutDevice::Close();
        // A close that fails leaves the device current, so it can still be advanced or closed
        // again.
        if (result == 0 && machine_.open_ == this) machine_.open_ = nullptr;
        return result;
    }

private:
    FakeWaveOutSystem& machine_;
};

FakeWaveOutSystem::FakeWaveOutSystem() = default;
FakeWaveOutSystem::~FakeWaveOutSystem() = default;

int FakeWaveOutSystem::GetCapabilities(uint16_t device_id, platform::WaveCapabilities& capabilities) {
    const std::optional<platform::WaveCapabilities>* found = nullptr;
    if (device_id == kWaveMapper) {
        found = &mapper;
    } else if (device_id < devices.size()) {
        found = &devices[device_id];
    }
    // An unknown id and a device whose capabilities are empty get the same answer, and the
    // caller's struct is left untouched. With two devices listed, ids 0 and 1 reach the list and 2
    // is refused.
    if (found == nullptr || !found->has_value()) return platform::wave_result::kBadDeviceId;
    capabilities = **found;
    return platform::wave_result::kOk;
}

int FakeWaveOutSystem::Open(uint16_t device_id, const platform::WaveFormat& format, platform::WaveDoneQueue& done,
                            std::unique_ptr<platform::WaveOutDevice>& device) {
    log.push_back("open " + std::to_string(device_id) + " " + std::to_string(format.rate) + "/" +
                  std::to_string(format.channels) + "/" + std::to_string(format.bits));
    if (failures.open != 0) return failures.open;
    auto opened = std::make_unique<Device>(*this, format, done);
    // The pointer is taken before the move, which leaves opened null. The id is only logged, so
    // one with no entry in devices opens too.
    open_ = opened.get();
    device = std::move(opened);
    return platform::wave_result::kOk;
}

int FakeWaveOutSystem::GetVolume(uint16_t, uint32_t& volume) {
    if (failures.get_volume != 0) return failures.get_volume;
    volume = volume_words;
    return platform::wave_result::kOk;
}

// One volume serves all ids. A refused change is logged but leaves volume_words as it was. The
// value is padded to eight digits, so 0xFF is logged as "volume 0x000000ff".
int FakeWaveOutSystem::SetVolume(uint16_t, uint32_t volume) {
    char text[32];
    std::snprintf(text, sizeof text, "volume 0x%08x", volume);
    log.push_back(text);
    if (failures.set_volume != 0) return failures.set_volume;
    volume_words = volume;
    return platform::wave_result::kOk;
}

platform::QueuedWaveOutDevice* FakeWaveOutSystem::OpenDevice() const { return open_; }

size_t FakeWaveOutSystem::QueuedCount() const { return open_ != nullptr ? open_->Queue().QueuedCount() : 0; }

// The clock is read but not moved here, so a test advances it first.
void FakeWaveOutSystem::Advance() {
    if (open_ != nullptr) open_->PlayUntil(platform::SystemClock().NowMicroseconds(), &played);
}

bool FakeWaveOutSystem::ReturnOldest() {
    return open_ != nullptr &&
           open_->Queue().CompleteOldest(static_cast<uint32_t>(platform::SystemClock().NowMilliseconds()));
}

std::vector<std::string> FakeWaveOutSystem::TakeLog() { return std::exchange(log, {}); }

}  // namespace vardo::test_support
