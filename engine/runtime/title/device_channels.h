#pragma once
// Device channels: the parts that read streamed data (the context manager
// while it feeds a context, the stream movie, sound and disk image actors)
// take turns at shared channels. Channel 1 is held while something reads its
// own stream from the CD, channel 2 while a sound or stream movie plays;
// channel 3 exists in the table but nothing claims it.
//
// A claim of a held channel asks the holder to yield it: a holder that yields
// stops what it plays (and usually releases the channel from inside
// YieldChannel); a holder that refuses keeps the channel and the claim is
// refused. The context manager always refuses, so no streamed medium takes
// channel 1 while a context loads.
//
// The title can switch channel 1 or 2 off. While a channel is off its claims
// no longer compete: every claim is granted without becoming the holder.
//
// Main thread only.

#include <cstdint>

#include "engine/runtime/core/array.h"
#include "engine/runtime/title/declaration_handler.h"
#include "engine/runtime/io/typed_stream.h"

namespace vardo {

// Anything that claims a channel.
class ChannelHolder {
public:
    virtual ~ChannelHolder() = default;
    // Asked to give the channel up: 0 when it yields, 1 when it refuses.
    virtual int YieldChannel(int channel) = 0;
};

// Answers of a claim.
inline constexpr int kClaimGranted = 0;
inline constexpr int kClaimRefused = 1;

// Three numbered channels, 1 to 3, each held by at most one holder. The
// constructor sets the one global pointer and the destructor clears it.
class ChannelTable {
public:
    static constexpr int kFirstChannel = 1;
    static constexpr int kLastChannel = 3;

    ChannelTable();
    virtual ~ChannelTable();
    ChannelTable(const ChannelTable&) = delete;
    ChannelTable& operator=(const ChannelTable&) = delete;

    static ChannelTable* Instance();

    // Asks the current holder, if any, to yield; its refusal is answered and
    // it keeps the channel. Otherwise the claimant becomes the holder: 0.
    virtual int Claim(ChannelHolder* holder, int channel);
    // The holder's entry becomes none; nothing when it does not hold the
    // channel.
    virtual void Release(ChannelHolder* holder, int channel);
    // The channel's entry becomes none, without asking its holder.
    virtual void Clear(int channel);

    // The channel's holder, or null.
    ChannelHolder* Holder(int channel) const;

    static bool IsChannel(int channel) { return channel >= kFirstChannel && channel <= kLastChannel; }

private:
    ChannelHolder* holders_[kLastChannel] = {};
};

// The engine's one set of device channels, created by the bring-up and reset
// first by the tear-down. Beyond the table it counts the claims of each
// channel and lists the claimants of channels 1 and 2, so that switching a
// channel back on can make every one of them yield.
class DeviceChannels final : public ChannelTable, public DeclarationHandler {
public:
    // Declaration tags that switch a channel off when their byte is 1.
    static constexpr uint16_t kSuspendChannel2Tag = 53;
    static constexpr uint16_t kSuspendChannel1Tag = 54;

    DeviceChannels();
    ~DeviceChannels() override;

    static DeviceChannels* Instance();

    // With channel 1 or 2 switched off the claim is granted without becoming
    // the holder; otherwise the table decides and a refusal is answered at
    // once. A granted claim is counted, and a claimant of channel 1 or 2 is
    // listed (once per claim).
    int Claim(ChannelHolder* holder, int channel) override;
    // Gives the holder's claim back: it stops being the holder, one claim is
    // uncounted and it leaves the claimants.
    void Release(ChannelHolder* holder, int channel) override;

    // Forgets every claim and makes every claimant yield: the claimants of
    // channel 2 from the last to the first, then those of channel 1, and
    // then, when either channel is switched on, every holder (YieldAll).
    void Reset();
    // Asks the holder of each channel 1 to 3 that has one to yield: 1 when
    // any refused, else 0. Entries stay as the holders leave them.
    int YieldAll();

    // Flag 1 switches channel 2 off and, when it has claims, clears its
    // holder without asking it. Any other flag resets (every claimant of
    // either channel yields) and switches channel 2 on.
    void SuspendChannel2(int32_t flag);
    // The same for channel 1.
    void SuspendChannel1(int32_t flag);

    // The title dictionary's declaration handler (the bring-up adds it): tag
    // 53 or 54 reads a typed byte and, when it is 1, switches channel 2 or
    // channel 1 off. Answers 0 when the tag was taken (its field read, even
    // when the field was damaged: the reader's error flag says so), 1 for
    // any other tag.
    int ReadDeclaration(DataReader& reader, uint16_t tag) override;

    bool IsSwitchedOn(int channel) const;
    uint16_t ClaimCount(int channel) const;
    // The listed claimants of channel 1 or 2, in claim order.
    const PtrArray<ChannelHolder>& Claimants(int channel) const;

private:
    PtrArray<ChannelHolder>* ClaimantsOf(int channel);
    void YieldClaimants(PtrArray<ChannelHolder>& claimants, int channel);

    int32_t channel2_switch_ = 1;
    int32_t channel1_switch_ = 1;
    uint16_t claim_counts_[kLastChannel] = {};
    PtrArray<ChannelHolder> channel2_claimants_;
    PtrArray<ChannelHolder> channel1_claimants_;
};

}  // namespace vardo
