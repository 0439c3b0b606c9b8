#include "engine/runtime/title/device_channels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/field_writer.h"

namespace vardo {
namespace {

using Log = std::vector<std::string>;

// Logs "name:channel" for every request to yield and answers as told; a test
// can give it something to do from inside YieldChannel or when it goes away.
class TestHolder final : public ChannelHolder {
public:
    TestHolder(std::string name, Log& log, int answer) : name_(std::move(name)), log_(log), answer_(answer) {}
    ~TestHolder() override {
        if (on_destroy) on_destroy();
    }

    int YieldChannel(int channel) override {
        log_.push_back(name_ + ":" + std::to_string(channel));
        if (on_yield) on_yield(channel);
        return answer_;
    }

    std::function<void(int)> on_yield;
    std::function<void()> on_destroy;

private:
    std::string name_;
    Log& log_;
    int answer_;
};

std::vector<ChannelHolder*> ListOf(const PtrArray<ChannelHolder>& claimants) {
    return std::vector<ChannelHolder*>(claimants.begin(), claimants.end());
}

class DeviceChannelsTest : public ::testing::Test {
protected:
    // Like a sound or stream movie actor: it stops and gives its claim back.
    std::unique_ptr<TestHolder> Medium(const std::string& name, DeviceChannels* on = nullptr) {
        auto holder = std::make_unique<TestHolder>(name, log, 0);
        TestHolder* self = holder.get();
        DeviceChannels* target = on != nullptr ? on : &channels;
        holder->on_yield = [target, self](int channel) { target->Release(self, channel); };
        return holder;
    }

    DeviceChannels channels;
    Log log;
    // Like the context manager while it feeds a context: it always refuses.
    TestHolder context_manager{"context", log, 1};
    // Like the disk image actor: it yields at once and releases nothing.
    TestHolder disk_image{"disk", log, 0};
};

TEST_F(DeviceChannelsTest, GlobalPointersNameTheOneInstanceWhileItLives) {
    EXPECT_EQ(DeviceChannels::Instance(), &channels);
    EXPECT_EQ(ChannelTable::Instance(), &channels);
    {
        DeviceChannels other;
        EXPECT_EQ(DeviceChannels::Instance(), &other);
    }
    EXPECT_EQ(DeviceChannels::Instance(), nullptr);
    EXPECT_EQ(ChannelTable::Instance(), nullptr);
}

TEST_F(DeviceChannelsTest, NewClaimStopsTheMediumThatHeldTheChannel) {
    auto sound = Medium("sound");
    auto movie = Medium("movie");
    for (int channel : {1, 2}) EXPECT_TRUE(channels.IsSwitchedOn(channel));
    ASSERT_EQ(channels.Claim(sound.get(), 2), kClaimGranted);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(channels.Claim(movie.get(), 2), kClaimGranted);
    EXPECT_EQ(log, Log{"sound:2"});
    EXPECT_EQ(channels.Holder(2), movie.get());
    EXPECT_EQ(channels.ClaimCount(2), 1);
    EXPECT_EQ(ListOf(channels.Claimants(2)), std::vector<ChannelHolder*>{movie.get()});
}

TEST_F(DeviceChannelsTest, HolderThatYieldsWithoutReleasingIsReplacedButStaysCounted) {
    auto movie = Medium("movie");
    ASSERT_EQ(channels.Claim(&disk_image, 1), kClaimGranted);
    EXPECT_EQ(channels.Claim(movie.get(), 1), kClaimGranted);
    EXPECT_EQ(log, Log{"disk:1"});
    EXPECT_EQ(channels.Holder(1), movie.get());
    EXPECT_EQ(channels.ClaimCount(1), 2);
    EXPECT_EQ(ListOf(channels.Claimants(1)), (std::vector<ChannelHolder*>{&disk_image, movie.get()}));
}

TEST_F(DeviceChannelsTest, ClaimAgainstTheLoadingContextIsRefusedUntilChannelOneIsSwitchedOff) {
    auto movie = Medium("movie");
    ASSERT_EQ(channels.Claim(&context_manager, 1), kClaimGranted);

    EXPECT_EQ(channels.Claim(movie.get(), 1), kClaimRefused);
    EXPECT_EQ(log, Log{"context:1"});
    EXPECT_EQ(channels.Holder(1), &context_manager);
    EXPECT_EQ(channels.ClaimCount(1), 1);
    EXPECT_EQ(ListOf(channels.Claimants(1)), std::vector<ChannelHolder*>{&context_manager});

    // Switching off drops the holder without asking it; claims then pass
    // without competing, and the context manager keeps its claim.
    log.clear();
    channels.SuspendChannel1(1);
    EXPECT_FALSE(channels.IsSwitchedOn(1));
    EXPECT_EQ(channels.Holder(1), nullptr);
    EXPECT_EQ(channels.Claim(movie.get(), 1), kClaimGranted);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(channels.Holder(1), nullptr);
    EXPECT_EQ(channels.ClaimCount(1), 2);
    EXPECT_EQ(ListOf(channels.Claimants(1)), (std::vector<ChannelHolder*>{&context_manager, movie.get()}));
}

// A reset forgets the claims but cannot move the context manager, which
// refuses: it keeps channel 1 with a count of 0. Switching the channel off
// then clears only a channel with claims, so the context manager stays, and
// after the channel is on again a movie still cannot take it.
TEST_F(DeviceChannelsTest, SwitchingOffAChannelWithoutClaimsKeepsItsHolder) {
    auto movie = Medium("movie");
    ASSERT_EQ(channels.Claim(&context_manager, 1), kClaimGranted);
    channels.Reset();
    EXPECT_EQ(channels.Holder(1), &context_manager);
    EXPECT_EQ(channels.ClaimCount(1), 0);

    const ByteOrder order = ByteOrder::BigEndian;
    const std::vector<uint8_t> switch_off = FieldWriter(order).Byte(1).Bytes();
    DataReader reader(switch_off.data(), static_cast<uint32_t>(switch_off.size()), OrderCode(order));
    ASSERT_EQ(channels.ReadDeclaration(reader, DeviceChannels::kSuspendChannel1Tag), 0);
    EXPECT_FALSE(channels.IsSwitchedOn(1));
    EXPECT_EQ(channels.Holder(1), &context_manager);
    channels.SuspendChannel1(0);
    EXPECT_TRUE(channels.IsSwitchedOn(1));

    log.clear();
    EXPECT_EQ(channels.Claim(movie.get(), 1), kClaimRefused);
    EXPECT_EQ(log, Log{"context:1"});
    EXPECT_EQ(channels.Holder(1), &context_manager);
}

TEST_F(DeviceChannelsTest, ClaimCountsFollowClaimsAndReleases) {
    // Two claims and one release, on each channel and with either switch.
    for (bool switched_off : {false, true}) {
        for (int channel : {1, 2, 3}) {
            SCOPED_TRACE(std::to_string(channel) + (switched_off ? " off" : " on"));
            DeviceChannels fresh;
            if (switched_off) {
                fresh.SuspendChannel1(1);
                fresh.SuspendChannel2(1);
            }
            auto first = Medium("first", &fresh);
            ASSERT_EQ(fresh.Claim(first.get(), channel), kClaimGranted);
            ASSERT_EQ(fresh.Claim(&disk_image, channel), kClaimGranted);
            // Channel 3 cannot be switched off, so its claims always compete.
            const bool competes = channel == 3 || !switched_off;
            EXPECT_EQ(fresh.Holder(channel), competes ? &disk_image : nullptr);
            if (competes) {
                // The first holder yielded and released: its claim is gone.
                EXPECT_EQ(fresh.ClaimCount(channel), 1);
            } else {
                EXPECT_EQ(fresh.ClaimCount(channel), 2);
                fresh.Release(first.get(), channel);
                EXPECT_EQ(fresh.ClaimCount(channel), 1);
            }
            EXPECT_EQ(fresh.Claimants(channel).Count(), channel == 3 ? 0 : 1);
            fresh.Release(&disk_image, channel);
            EXPECT_EQ(fresh.Holder(channel), nullptr);
            EXPECT_EQ(fresh.ClaimCount(channel), 0);
            fresh.Release(&disk_image, channel);  // one too many: the count stays 0
            EXPECT_EQ(fresh.ClaimCount(channel), 0);
        }
    }
}

TEST_F(DeviceChannelsTest, SwitchingChannelTwoOnMakesEveryClaimantYieldLastFirst) {
    auto sound = Medium("sound");
    auto movie = Medium("movie");
    auto music = Medium("music");
    ASSERT_EQ(channels.Claim(&context_manager, 1), kClaimGranted);
    channels.SuspendChannel2(1);
    for (TestHolder* holder : {sound.get(), movie.get(), music.get()}) {
        ASSERT_EQ(channels.Claim(holder, 2), kClaimGranted);
    }
    EXPECT_TRUE(log.empty());

    channels.SuspendChannel2(0);
    // The claimants of channel 2, then of channel 1, then every holder left.
    EXPECT_EQ(log, (Log{"music:2", "movie:2", "sound:2", "context:1", "context:1"}));
    EXPECT_TRUE(channels.IsSwitchedOn(2));
    for (int channel : {1, 2, 3}) EXPECT_EQ(channels.ClaimCount(channel), 0);
    EXPECT_TRUE(channels.Claimants(1).IsEmpty());
    EXPECT_TRUE(channels.Claimants(2).IsEmpty());
    // The refusing context manager keeps the channel it holds.
    EXPECT_EQ(channels.Holder(1), &context_manager);
}

TEST_F(DeviceChannelsTest, ClaimantsMayReleaseOrClaimFromInsideYieldChannel) {
    channels.SuspendChannel2(1);
    TestHolder stopped_by_other{"stopped", log, 0};
    auto removed_by_other = std::make_unique<TestHolder>("removed", log, 0);
    TestHolder releases_others{"releaser", log, 0};
    TestHolder claims_again{"reclaimer", log, 0};
    // Claim order; they are asked from the last.
    for (ChannelHolder* holder :
         std::vector<ChannelHolder*>{&stopped_by_other, removed_by_other.get(), &releases_others, &claims_again}) {
        ASSERT_EQ(channels.Claim(holder, 2), kClaimGranted);
    }
    TestHolder* removed = removed_by_other.get();
    removed->on_destroy = [this, removed] { channels.Release(removed, 2); };
    claims_again.on_yield = [this, &claims_again](int channel) {
        channels.Release(&claims_again, channel);
        channels.Claim(&claims_again, channel);
    };
    // Stopping this one stops the first claimant and deletes the second.
    releases_others.on_yield = [&](int channel) {
        channels.Release(&releases_others, channel);
        channels.Release(&stopped_by_other, channel);
        removed_by_other.reset();
    };

    channels.SuspendChannel2(0);
    EXPECT_EQ(log, (Log{"reclaimer:2", "releaser:2"}));
    EXPECT_EQ(ListOf(channels.Claimants(2)), std::vector<ChannelHolder*>{&claims_again});
}

TEST_F(DeviceChannelsTest, YieldAllAsksEachHolderAsItStandsAndReportsARefusal) {
    auto sound = Medium("sound");
    auto movie = std::make_unique<TestHolder>("movie", log, 0);
    TestHolder* movie_holder = movie.get();
    movie->on_destroy = [this, movie_holder] { channels.Release(movie_holder, 2); };
    ASSERT_EQ(channels.Claim(sound.get(), 1), kClaimGranted);
    ASSERT_EQ(channels.Claim(movie.get(), 2), kClaimGranted);
    ASSERT_EQ(channels.Claim(&disk_image, 3), kClaimGranted);
    // Stopping the sound deletes the movie, so the movie is not asked.
    sound->on_yield = [&](int channel) {
        channels.Release(sound.get(), channel);
        movie.reset();
    };
    EXPECT_EQ(channels.YieldAll(), 0);
    EXPECT_EQ(log, (Log{"sound:1", "disk:3"}));
    EXPECT_EQ(channels.Holder(3), &disk_image);  // it yielded but never released

    log.clear();
    channels.Clear(3);
    ASSERT_EQ(channels.Claim(&context_manager, 1), kClaimGranted);
    EXPECT_EQ(channels.YieldAll(), 1);
    EXPECT_EQ(log, Log{"context:1"});
}

// A holder that refused a reset keeps the channel with no claim counted; once
// it releases, it must neither block later claims nor be asked again, even
// when it released while the channel was switched off.
TEST_F(DeviceChannelsTest, HolderThatReleasedIsNeverAskedAgain) {
    ASSERT_EQ(channels.Claim(&context_manager, 1), kClaimGranted);
    channels.Reset();
    ASSERT_EQ(channels.Holder(1), &context_manager);
    ASSERT_EQ(channels.ClaimCount(1), 0);
    channels.SuspendChannel1(1);  // no claims counted, so the holder stays
    channels.Release(&context_manager, 1);
    EXPECT_EQ(channels.Holder(1), nullptr);

    log.clear();
    channels.SuspendChannel1(0);
    EXPECT_TRUE(log.empty());
    auto movie = Medium("movie");
    EXPECT_EQ(channels.Claim(movie.get(), 1), kClaimGranted);

    // A release when no claim is counted still takes the holder off the list.
    auto sound = std::make_unique<TestHolder>("sound", log, 0);
    ASSERT_EQ(channels.Claim(sound.get(), 2), kClaimGranted);
    channels.Release(&disk_image, 2);  // uncounts the sound's claim
    channels.Release(sound.get(), 2);
    EXPECT_TRUE(channels.Claimants(2).IsEmpty());
    sound.reset();
    log.clear();
    channels.Reset();
    EXPECT_EQ(log, Log{"movie:1"});
}

TEST_F(DeviceChannelsTest, DeclarationsSwitchChannelsOff) {
    struct Case {
        const char* name;
        uint16_t tag;
        FieldWriter fields;
        int answer;
        bool channel1_on;
        bool channel2_on;
        bool read_error;
    };
    const ByteOrder order = ByteOrder::BigEndian;
    const Case cases[] = {
        {"53 with 1 switches channel 2 off", 53, FieldWriter(order).Byte(1), 0, true, false, false},
        {"54 with 1 switches channel 1 off", 54, FieldWriter(order).Byte(1), 0, false, true, false},
        {"53 with 0 changes nothing", 53, FieldWriter(order).Byte(0), 0, true, true, false},
        {"54 with 2 changes nothing", 54, FieldWriter(order).Byte(2), 0, true, true, false},
        {"a wrong field is taken but does nothing", 53, FieldWriter(order).Int16(1), 0, true, true, true},
        {"a missing field is taken but does nothing", 54, FieldWriter(order), 0, true, true, true},
        {"another tag is left alone", 55, FieldWriter(order).Byte(1), 1, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceChannels fresh;
        ASSERT_EQ(fresh.Claim(&context_manager, 1), kClaimGranted);
        ASSERT_EQ(fresh.Claim(&disk_image, 2), kClaimGranted);
        const std::vector<uint8_t> bytes = c.fields.Bytes();
        DataReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()), OrderCode(order));
        EXPECT_EQ(fresh.ReadDeclaration(reader, c.tag), c.answer);
        EXPECT_EQ(reader.HasError(), c.read_error);
        if (c.answer != 0) {
            EXPECT_EQ(reader.Stream().Position(), 0u);  // nothing read
        } else if (!c.read_error) {
            EXPECT_EQ(reader.Stream().Position(), bytes.size());
        }
        EXPECT_EQ(fresh.IsSwitchedOn(1), c.channel1_on);
        EXPECT_EQ(fresh.IsSwitchedOn(2), c.channel2_on);
        // A channel switched off with claims loses its holder.
        EXPECT_EQ(fresh.Holder(1), c.channel1_on ? &context_manager : nullptr);
        EXPECT_EQ(fresh.Holder(2), c.channel2_on ? &disk_image : nullptr);
    }
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace vardo
