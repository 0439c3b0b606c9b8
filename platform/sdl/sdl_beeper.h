#pragma once
// The default beep on SDL: a short tone on SDL's default output, at the
// program's output gain, beside whatever the wave output plays. The output
// opens at the first beep and is paused again once the tone has played, so
// that a quiet program keeps no sound running. Without SDL audio it stays
// silent. A driver may offer one output at a time (SDL's dummy one does):
// the wave output then takes it back (ReleaseBeepOutput), and a beep while
// the wave output holds it is silent.

#include <cstdint>
#include <vector>

#include "platform/beeper.h"

namespace vardo::platform {

// Closes the beep's output, when it is open, cutting a tone short; the
// next beep opens it again. True when it was open. Main thread.
bool ReleaseBeepOutput();

// The beepers of a process share one output.
class SdlBeeper final : public Beeper {
public:
    static constexpr uint32_t kToneHz = 880;
    static constexpr uint32_t kToneMilliseconds = 150;

    // SDL's audio and timers start at the first beep; the destructor stops
    // them again.
    SdlBeeper() = default;
    ~SdlBeeper() override;
    SdlBeeper(const SdlBeeper&) = delete;
    SdlBeeper& operator=(const SdlBeeper&) = delete;

    void Beep() override;

    // The tone's bytes still waiting for the output, for the tests.
    uint32_t QueuedBytes() const;

    // The tone as 16-bit stereo samples at `rate`, faded in and out, with a
    // little silence after it so that the pause cannot cut it short.
    static std::vector<int16_t> Tone(uint32_t rate, double left_gain, double right_gain);

private:
    bool tried_ = false;
    bool started_ = false;
};

}  // namespace vardo::platform
