#include "engine/runtime/streams/audio_pump.h"

namespace vardo {

namespace {

AudioPump* the_pump = nullptr;

}  // namespace

AudioPump::AudioPump() { the_pump = this; }

AudioPump::~AudioPump() {
    if (the_pump == this) the_pump = nullptr;
}

AudioPump* AudioPump::Instance() { return the_pump; }

void PumpAudio(uint32_t milliseconds) {
    AudioPump* pump = the_pump;
    if (pump == nullptr || pump->busy_) return;
    // Cleared however Pump ends, so one failed pump does not silence the rest.
    pump->busy_ = true;
    try {
        pump->Pump(milliseconds);
    } catch (...) {
        pump->busy_ = false;
        throw;
    }
    pump->busy_ = false;
}

}  // namespace vardo
