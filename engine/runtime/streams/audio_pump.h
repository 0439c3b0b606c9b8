#pragma once
// The hook through which slow work (copying streams, transitions, preparing
// media) lets the sound output refill its buffers before it goes on. At most
// one pump exists; the sound output makes it and overrides Pump. Without
// sound output there is none, and pumping does nothing.

#include <cstdint>

namespace vardo {

class AudioPump {
public:
    // What the engine asks for every time: enough sound for 1.2 seconds.
    static constexpr uint32_t kEngineMilliseconds = 1200;

    // Sets the one global pointer; the destructor clears it.
    AudioPump();
    virtual ~AudioPump();
    AudioPump(const AudioPump&) = delete;
    AudioPump& operator=(const AudioPump&) = delete;

    static AudioPump* Instance();

    // Refills the sound output with about that much sound; nothing here.
    virtual void Pump(uint32_t milliseconds) { (void)milliseconds; }

    bool IsBusy() const { return busy_; }

private:
    friend void PumpAudio(uint32_t milliseconds);
    bool busy_ = false;
};

// The one way to pump: calls Pump on the pump, when one exists and is not
// already pumping, so a pump never runs inside another.
void PumpAudio(uint32_t milliseconds = AudioPump::kEngineMilliseconds);

}  // namespace vardo
