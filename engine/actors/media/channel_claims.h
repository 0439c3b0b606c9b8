#pragma once
// The device channels 1 and 2 one media actor holds: claimed through the
// channel table (granted when the engine has none) and given back once.

#include "engine/runtime/title/device_channels.h"

namespace vardo {

class ChannelClaims {
public:
    explicit ChannelClaims(ChannelHolder& holder) : holder_(holder) {}
    ChannelClaims(const ChannelClaims&) = delete;
    ChannelClaims& operator=(const ChannelClaims&) = delete;

    // True when the channel is held: already, or granted now.
    bool Claim(int channel) {
        if (!IsClaimable(channel)) return false;
        if (Holds(channel)) return true;
        ChannelTable* table = ChannelTable::Instance();
        if (table == nullptr) return true;
        if (table->Claim(&holder_, channel) != kClaimGranted) return false;
        held_[channel - 1] = true;
        return true;
    }
    // Nothing when the channel is not held.
    void Release(int channel) {
        if (!Holds(channel)) return;
        held_[channel - 1] = false;
        if (ChannelTable* table = ChannelTable::Instance()) table->Release(&holder_, channel);
    }
    bool Holds(int channel) const { return IsClaimable(channel) && held_[channel - 1]; }

private:
    static bool IsClaimable(int channel) { return channel == 1 || channel == 2; }

    ChannelHolder& holder_;
    bool held_[2] = {false, false};
};

}  // namespace vardo
