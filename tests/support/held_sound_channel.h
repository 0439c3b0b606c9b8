#pragma once
// The sound channel held for good by a holder that never yields it: no
// sound or movie of the running title can start, as when another program
// has the sound device.

#include "engine/actors/media/sound_actor.h"
#include "engine/runtime/title/device_channels.h"

namespace vardo::test_support {

class HeldSoundChannel final : public ChannelHolder {
public:
    int YieldChannel(int) override { return 1; }

    // Takes the channel of the running player; answers whether it holds it.
    // The sample lets its sounds play side by side, so the channel is first
    // switched back on, to be held.
    bool Take() {
        DeviceChannels* channels = DeviceChannels::Instance();
        if (channels == nullptr) return false;
        channels->SuspendChannel2(0);
        return channels->Claim(this, SoundActor::kSoundChannel) == kClaimGranted &&
               channels->Holder(SoundActor::kSoundChannel) == this;
    }
};

}  // namespace vardo::test_support
