#pragma once
// All engine sound leaves through one wave-out device owned by the one
// WavePlayer. The player keeps a short queue of output buffers on the
// device; each buffer starts as silence and is mixed from every sound
// channel that is playing, so any number of sounds play at once. A sound
// that starts while others play is mixed into the buffers already queued
// (a remix pass), skipping what has already been heard.
//
// The device hands its played buffers back as done notices on a queue the
// player owns; they are handled on the main thread, by the main loop's pump
// (the player is a message source of it) or by the player's own polling
// while it closes, remixes or measures the device's latency.
//
// The player is the engine's audio pump (busy code pumps it so the device
// does not run dry) and the wave volume the volume built-ins act on. When
// the machine's own wave output has no device, or its device cannot be
// opened, the player plays through the fallback machine (a silent device),
// so sounds still end in time.
//
// The constructor sets the one global pointer; the destructor shuts the
// player down and clears it. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/streams/audio_pump.h"
#include "engine/runtime/title/builtin_services.h"
#include "platform/wave_out.h"

namespace vardo {

class SoundChannel;

// The system clock in milliseconds, the time base of every done stamp.
uint32_t WaveClockMilliseconds();

class WavePlayer final : public AudioPump, public WaveVolume, public MessageSource {
public:
    enum State : int32_t {
        kUninitialised = 0,  // no device chosen
        kReady = 1,          // device chosen, closed
        kOpen = 2,           // device open, channels registered, not yet playing
        kPlaying = 3,
        kPaused = 5,         // the saved state is the one to go back to
        kClosing = 7,        // a close is handling the done notices
        kRemixing = 8,       // a remix pass is rewriting returned buffers
        kRemixingFirst = 9,  // a remix pass is handling the first returned buffer
        kMeasuring = 10,     // the latency measurement waits for its buffer
    };
    // The saved state when there is none.
    static constexpr int32_t kNoSavedState = 6;

    // Requests a state change asks leave for.
    enum Request : int { kCloseRequest = 1, kPlayRequest = 3, kPauseRequest = 5, kResumeRequest = 6 };

    static constexpr uint32_t kBufferSamples = 5000;
    static constexpr uint32_t kQueueDepth = 3;
    static constexpr uint32_t kLargestQueueDepth = 5;
    // Longest wait for the latency measurement's buffer; past it the latency is 0.
    static constexpr uint32_t kLatencyWaitMs = 500;

    // Both machines must outlive the player; `fallback` may be null.
    explicit WavePlayer(platform::WaveOutSystem& system, platform::WaveOutSystem* fallback = nullptr);
    ~WavePlayer() override;
    WavePlayer(const WavePlayer&) = delete;
    WavePlayer& operator=(const WavePlayer&) = delete;

    static WavePlayer* Instance();

    // Called on the device's thread after each done notice it posts, from
    // the next Init on: the main loop's wake, so that a loop waiting for its
    // next message takes the notice at once.
    void WakeOnDoneNotices(std::function<void()> wake) { wake_ = std::move(wake); }

    // 0 on success (even when no device could be chosen), 1 when there is
    // no usable device at all.
    int Init();
    // Closes the device, forgets the channels; back to Uninitialised.
    void Shutdown();

    // The first channel opens the device, at the output format. 0, or 1 for
    // a format the table does not know, or the device's failure. While the
    // player is paused a registration does what it would do in the state
    // the player goes back to, and the player stays paused.
    int RegisterChannel(uint32_t rate, uint16_t channels, uint16_t bits, SoundChannel* channel);
    // The last channel to leave closes the device. Answers 0.
    int UnregisterChannel(SoundChannel* channel);
    bool IsRegistered(const SoundChannel* channel) const;
    // A channel stopped with its output still on the device: a close that
    // drops that output tells it which output buffers had been heard, so it
    // mixes again what it lost (whichever channel's leaving closed the
    // device). It is forgotten when it resumes, closes or goes.
    void KeepStopped(SoundChannel* channel);
    void ForgetStopped(SoundChannel* channel);

    // 0, or 1 when the state does not allow playing.
    int Play();
    // Mixes and writes buffers until the queue is full. 0, or the last
    // write's result.
    int FillQueue();
    // The state left (0 when refused) and the state returned to (0 when refused).
    int32_t Pause();
    int32_t Resume();

    // Raises the queue to what `milliseconds` of sound needs (3 to 5
    // buffers) for one fill, when a channel is registered.
    void Pump(uint32_t milliseconds) override;

    // The device's volume words; 1 when the device has no volume control or
    // refuses (a volume read then reads 0).
    int SetVolume(uint16_t volume) override;
    int SetVolumeLeftRight(uint16_t left, uint16_t right) override;
    int GetVolumeLeft(uint16_t& volume) const override;
    int GetVolumeRight(uint16_t& volume) const override;

    // Handles one waiting done notice when a device is open; false when
    // nothing was handled.
    bool PumpOneMessage();
    bool IsMessageWaiting() override;
    void DeliverMessage() override;

    // Whether the request is allowed in the state.
    static bool CanEnter(int32_t state, int request);
    // 0 and the format flag, or 1 for a combination the table does not know.
    static int FormatFlag(uint32_t rate, uint16_t channels, uint16_t bits, uint32_t& flag);
    // Throws YL_WavePlayerExcp with the code the result maps to; a device
    // that is already allocated (4) throws nothing.
    static void RaiseError(int result);
    // The exception code of a result; -1 for the one that throws nothing.
    static int ExceptionCode(int result);

    int32_t GetState() const { return state_; }
    int32_t SavedState() const { return saved_state_; }
    uint16_t DeviceId() const { return device_id_; }
    uint16_t OutputBits() const { return output_bits_; }
    uint16_t OutputChannels() const { return output_channels_; }
    bool IsDeviceOpen() const { return device_ != nullptr; }
    uint32_t Queued() const { return queued_; }
    uint32_t QueueDepth() const { return queue_depth_; }
    uint32_t Latency() const { return latency_; }
    uint32_t Generation() const { return generation_; }
    size_t ChannelCount() const { return channels_.size(); }
    size_t JoinerCount() const { return joiners_.size(); }
    // The machine playing now: the fallback after a switch to it.
    const platform::WaveOutSystem* System() const { return system_; }

private:
    // One written buffer: its bytes, its header and what the header held
    // when written (a remix pass shifts it). The player owns it from its
    // making until the device hands it back and it is released.
    struct OutputBuffer {
        std::vector<uint8_t> bytes;
        platform::WaveHeader header;
        uint32_t buffer_id = 0;
        uint8_t* written_data = nullptr;
        uint32_t written_length = 0;
        uint32_t generation = 0;
    };

    uint32_t CountUsableDevices();
    bool ChooseDevice();
    int OpenDevice(uint32_t rate, uint16_t channels, uint16_t bits);
    void MeasureLatency();
    void CloseIfUnused();
    int CloseDevice();

    std::unique_ptr<OutputBuffer> MakeBuffer();
    uint32_t MixChannels(const std::vector<SoundChannel*>& list, uint8_t* data, uint32_t length, uint32_t buffer_id);
    // Whether a registered channel's buffer ended in that output buffer.
    bool AnyChannelEndedIn(uint32_t buffer_id) const;
    int WriteBuffer(std::unique_ptr<OutputBuffer> buffer);
    void RemixQueued();

    // Takes the oldest done notice and handles it, in `state` when one is
    // given (the previous state comes back after); false when none waited.
    bool DispatchNotice(const int32_t* state = nullptr);
    void OnDoneMessage(const platform::WaveDoneNotice& notice);
    void OnBufferDone(const platform::WaveDoneNotice& notice);
    // Handles a returned buffer inside a remix pass; false when the pass
    // is over and the buffer is to be released as usual.
    bool RemixReturnedBuffer(OutputBuffer& buffer, uint32_t stamp_ms, bool first);
    void ReleaseBuffer(OutputBuffer& buffer, uint32_t stamp_ms, bool tell_channels);
    OutputBuffer* FindBuffer(const platform::WaveHeader* header);
    bool HasVolumeControl() const;
    // The low (shift 0) or high (16) volume word.
    int GetVolumeWord(uint16_t& volume, int shift) const;
    // Over the channels registered when the walk began, last registered
    // first, skipping any that left meanwhile.
    template <typename Action>
    void ForEachChannel(Action action);
    // The device stopped playing: the channels that were heard are told.
    void TellChannelsOutputStopped();
    uint16_t SilenceByte() const { return output_bits_ == 8 ? 0x80 : 0x00; }

    platform::WaveOutSystem* system_;
    platform::WaveOutSystem* fallback_;
    uint32_t generation_ = 0;
    bool pass_complete_ = false;
    int32_t pass_saved_state_ = kUninitialised;
    std::vector<SoundChannel*> channels_;
    // The hidden window of the original design: where the done notices wait.
    std::unique_ptr<platform::WaveDoneQueue> done_;
    std::function<void()> wake_;
    int32_t state_ = kUninitialised;
    int32_t saved_state_ = kNoSavedState;
    const OutputBuffer* last_written_ = nullptr;
    bool output_pending_ = false;
    uint16_t device_id_ = platform::WaveOutSystem::kWaveMapper;
    uint16_t output_bits_ = 0;
    uint16_t output_channels_ = 0;
    platform::WaveCapabilities capabilities_;
    std::unique_ptr<platform::WaveOutDevice> device_;
    platform::WaveFormat open_format_;
    uint32_t queued_ = 0;
    uint32_t output_rate_ = 0;
    uint32_t queue_depth_ = kQueueDepth;
    uint32_t restart_time_ = 0;
    uint32_t last_done_time_ = 0;
    uint32_t latency_ = 0;
    std::vector<SoundChannel*> joiners_;
    std::vector<SoundChannel*> scratch_;
    // Set while a remix pass handles the notices waiting before it: fills are
    // held off.
    bool dispatching_old_notices_ = false;
    bool closing_ = false;
    // Set while a close hands back the buffers its reset dropped unheard.
    bool dropping_ = false;
    // The newest output buffer the device played to its end.
    uint32_t heard_through_ = 0;
    std::vector<SoundChannel*> stopped_;
    std::vector<std::unique_ptr<OutputBuffer>> outstanding_;
};

// The player's output bits and channels; 0 without a player.
uint16_t GetOutputBits();
uint16_t GetOutputChannels();

}  // namespace vardo
