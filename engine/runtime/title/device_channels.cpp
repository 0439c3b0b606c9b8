#include "engine/runtime/title/device_channels.h"

#include "engine/runtime/core/precondition.h"

namespace vardo {

namespace {

ChannelTable* the_channel_table = nullptr;
DeviceChannels* the_device_channels = nullptr;

}  // namespace

// ---- ChannelTable ----

ChannelTable::ChannelTable() { the_channel_table = this; }

ChannelTable::~ChannelTable() {
    if (the_channel_table == this) the_channel_table = nullptr;
}

ChannelTable* ChannelTable::Instance() { return the_channel_table; }

int ChannelTable::Claim(ChannelHolder* holder, int channel) {
    if (!VARDO_PRECONDITION(IsChannel(channel) && holder != nullptr)) return kClaimRefused;
    if (ChannelHolder* current = holders_[channel - 1]; current != nullptr) {
        const int answer = current->YieldChannel(channel);
        if (answer != 0) return answer;
    }
    holders_[channel - 1] = holder;
    return kClaimGranted;
}

void ChannelTable::Release(ChannelHolder* holder, int channel) {
    if (!VARDO_PRECONDITION(IsChannel(channel))) return;
    if (holders_[channel - 1] == holder) holders_[channel - 1] = nullptr;
}

void ChannelTable::Clear(int channel) {
    if (!VARDO_PRECONDITION(IsChannel(channel))) return;
    holders_[channel - 1] = nullptr;
}

ChannelHolder* ChannelTable::Holder(int channel) const {
    if (!VARDO_PRECONDITION(IsChannel(channel))) return nullptr;
    return holders_[channel - 1];
}

// ---- DeviceChannels ----

DeviceChannels::DeviceChannels() { the_device_channels = this; }

DeviceChannels::~DeviceChannels() {
    if (the_device_channels == this) the_device_channels = nullptr;
}

DeviceChannels* DeviceChannels::Instance() { return the_device_channels; }

bool DeviceChannels::IsSwitchedOn(int channel) const {
    if (channel == 1) return channel1_switch_ != 0;
    if (channel == 2) return channel2_switch_ != 0;
    return true;  // channel 3 cannot be switched off
}

PtrArray<ChannelHolder>* DeviceChannels::ClaimantsOf(int channel) {
    if (channel == 1) return &channel1_claimants_;
    if (channel == 2) return &channel2_claimants_;
    return nullptr;
}

const PtrArray<ChannelHolder>& DeviceChannels::Claimants(int channel) const {
    static const PtrArray<ChannelHolder> none;
    if (channel == 1) return channel1_claimants_;
    if (channel == 2) return channel2_claimants_;
    return none;
}

uint16_t DeviceChannels::ClaimCount(int channel) const {
    if (!VARDO_PRECONDITION(IsChannel(channel))) return 0;
    return claim_counts_[channel - 1];
}

int DeviceChannels::Claim(ChannelHolder* holder, int channel) {
    if (!VARDO_PRECONDITION(IsChannel(channel) && holder != nullptr)) return kClaimRefused;
    if (IsSwitchedOn(channel)) {
        const int answer = ChannelTable::Claim(holder, channel);
        if (answer != kClaimGranted) return answer;
    }
    ++claim_counts_[channel - 1];
    if (PtrArray<ChannelHolder>* claimants = ClaimantsOf(channel)) claimants->Append(holder);
    return kClaimGranted;
}

void DeviceChannels::Release(ChannelHolder* holder, int channel) {
    if (!VARDO_PRECONDITION(IsChannel(channel))) return;
    // A holder that gives its claim back never stays the holder or a listed
    // claimant, whatever the switch and the count say: the entries could
    // otherwise outlive the holder and be asked to yield after it is gone
    // (a claim count zeroed by Reset, or a switch turned off while the holder
    // kept the channel).
    ChannelTable::Release(holder, channel);
    if (claim_counts_[channel - 1] != 0) --claim_counts_[channel - 1];
    if (PtrArray<ChannelHolder>* claimants = ClaimantsOf(channel)) claimants->Remove(holder);
}

// Each claimant is taken out of the list before it is asked, and the walk is
// over a copy: a claimant may release, or claim again, from inside
// YieldChannel. One that left the list meanwhile (released by an earlier
// claimant's yield) is not asked.
void DeviceChannels::YieldClaimants(PtrArray<ChannelHolder>& claimants, int channel) {
    const PtrArray<ChannelHolder> snapshot = claimants;
    for (int32_t i = snapshot.Count() - 1; i >= 0; --i) {
        ChannelHolder* holder = snapshot[i];
        if (claimants.Remove(holder) != 0) continue;
        holder->YieldChannel(channel);
    }
}

void DeviceChannels::Reset() {
    for (uint16_t& count : claim_counts_) count = 0;
    YieldClaimants(channel2_claimants_, 2);
    YieldClaimants(channel1_claimants_, 1);
    if (channel1_switch_ != 0 || channel2_switch_ != 0) YieldAll();
}

int DeviceChannels::YieldAll() {
    int any_refused = 0;
    // The holder is read afresh for each channel: an earlier holder's yield
    // may have changed the later entries.
    for (int channel = kFirstChannel; channel <= kLastChannel; ++channel) {
        ChannelHolder* holder = Holder(channel);
        if (holder != nullptr && holder->YieldChannel(channel) != 0) any_refused = 1;
    }
    return any_refused;
}

void DeviceChannels::SuspendChannel2(int32_t flag) {
    if (flag == 1) {
        channel2_switch_ = 0;
        if (claim_counts_[1] != 0) Clear(2);
    } else {
        Reset();
        channel2_switch_ = 1;
    }
}

void DeviceChannels::SuspendChannel1(int32_t flag) {
    if (flag == 1) {
        channel1_switch_ = 0;
        if (claim_counts_[0] != 0) Clear(1);
    } else {
        Reset();
        channel1_switch_ = 1;
    }
}

int DeviceChannels::ReadDeclaration(DataReader& reader, uint16_t tag) {
    if (tag != kSuspendChannel2Tag && tag != kSuspendChannel1Tag) return 1;
    uint8_t suspend = 0;
    reader.ReadByte(suspend);
    if (!reader.HasError() && suspend == 1) {
        if (tag == kSuspendChannel2Tag) {
            SuspendChannel2(1);
        } else {
            SuspendChannel1(1);
        }
    }
    return 0;
}

}  // namespace vardo
