#include "platform/silent_wave_out.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace vardo::platform {
namespace {

// How often the device's thread plays what has become due.
constexpr auto kTick = std::chrono::milliseconds(10);

class SilentWaveOutDevice final : public QueuedWaveOutDevice {
public:
    SilentWaveOutDevice(const WaveFormat& format, WaveDoneQueue& done)
        : QueuedWaveOutDevice(format, done, SystemClock()), thread_([this] { Run(); }) {}
    ~SilentWaveOutDevice() override {
        Queue().Reset(NowMilliseconds());
        Stop();
    }

protected:
    void StopOutput() override { Stop(); }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            stop_asked_.wait_for(lock, kTick, [this] { return stopping_; });
            if (!stopping_) PlayUntil(Clock().NowMicroseconds(), nullptr);
        }
    }
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        stop_asked_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    std::mutex mutex_;
    std::condition_variable stop_asked_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace

int SilentWaveOutSystem::OpenDevice(const WaveFormat& format, WaveDoneQueue& done,
                                    std::unique_ptr<WaveOutDevice>& device) {
    device = std::make_unique<SilentWaveOutDevice>(format, done);
    return wave_result::kOk;
}

}  // namespace vardo::platform
