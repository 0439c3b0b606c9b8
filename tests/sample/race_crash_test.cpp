// A car crashes, recovers and smokes on the sample's jungle course, on the
// headless screen and the kit's clock: it accelerates up the course with
// the accelerating engine's two takes alternating at their cues, steers
// into the left edge, whose first hard hit after the race's start crashes
// it, spins out through its crash pictures with a crash sound, comes back
// in the end-of-crash puff with its sound on the road's centre line,
// standing and a fifth of its durability more damaged, and drives on,
// taking damage (as the race's obstacles will give it) until it smokes and
// then burns. Three frames have their golden hashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/actors/stage/stage_refresher.h"
#include "engine/runtime/core/chance_generator.h"
#include "engine/runtime/shell/player_app.h"
#include "tests/support/golden_frames.h"
#include "tests/support/race_builder.h"
#include "tests/support/race_rig_run.h"
#include "title/framework/proxies/media_proxies.h"
#include "title/race/course/race_course.h"

namespace vardo {
namespace {

using platform::RecordedFrame;
using test_support::GoldenFrame;
using test_support::RaceRig;
using test_support::Step;

const std::vector<PieceKind> kCourse = {
    PieceKind::kStartFinish, PieceKind::kStraight, PieceKind::kStraight, PieceKind::kStraight,
    PieceKind::kStraight,    PieceKind::kStraight, PieceKind::kStraight, PieceKind::kStraight,
    PieceKind::kStraight,    PieceKind::kStraight, PieceKind::kStraight, PieceKind::kStartFinish,
};
// Quick to speed up (a step a tick from half its top speed), slow at its
// top, so that its spin stays in view: hard hits above 30 a tick, a speed
// above 40.
const VehicleStats kStats{80, 60, 60, 50};
constexpr uint16_t kSteeringSpeed = 48;
constexpr uint32_t kChanceSeed = 5;
// After the recovery, damage as a tick's hits would give it.
constexpr int kSmokeAfter = 6;
constexpr int32_t kSmokeDamage = 8;
constexpr int kFireAfter = 12;
constexpr int32_t kFireDamage = 16;
constexpr int kTicksAfterTheFire = 4;

const std::vector<std::string> kSounds = {
    "snd_accel_1_1", "snd_accel_1_2",       "snd_smallEngine5_1_1", "snd_smallEngine5_1_2", "snd_Crash1",
    "snd_Crash2",    "snd_Crash3",          "snd_8x10_endOfCrash",  "snd_starting",
};

struct TickState {
    int32_t x, y, speed, heading, damage, crash_frame;
    bool busy, crash_pending, puff_shown, smoke, fire;
    // Of kSounds, those playing.
    std::vector<bool> sounds;
};

std::ostream& operator<<(std::ostream& out, const TickState& s) {
    return out << "{x " << s.x << ", y " << s.y << ", speed " << s.speed << ", heading " << s.heading << ", damage "
               << s.damage << ", crash frame " << s.crash_frame << (s.busy ? ", busy" : "") << "}";
}

struct Shot {
    int tick;
    RecordedFrame frame;
};

struct Drive {
    // Index 0: before the first tick.
    std::vector<TickState> ticks;
    std::vector<Shot> shots;
    int steer_tick = 0;
    int pending_tick = 0;
    int puff_tick = 0;
    int recovered_tick = 0;
    int fire_tick = 0;
    int32_t crash_count = 0;
};

StageKey Arrow(uint16_t code) {
    StageKey key;
    key.arrow = code;
    return key;
}

class CrashRun final : public test_support::RaceRigRun {
public:
    void TestBody() override {}

    Drive Run() {
        BootAtTheRaceStandIn();
        Drive drive;
        std::optional<RaceRig> rig;
        const auto state = [&] {
            Vehicle& car = rig->Car();
            TickState s{car.CentreX(),
                        car.CentreY(),
                        car.Speed(),
                        car.Heading(),
                        car.Damage(),
                        car.Crash().Frame(),
                        car.IsBusy(),
                        car.CrashPending(),
                        car.Crash().EndSprite()->IsVisible(),
                        car.Smoke()->CurrentIndex() != VehicleEffect::kNone,
                        car.Fire()->CurrentIndex() != VehicleEffect::kNone,
                        {}};
            for (const std::string& sound : kSounds) s.sounds.push_back(IsPlaying(sound));
            return s;
        };
        const auto before = [&](int tick) {
            Vehicle& car = rig->Car();
            if (tick == 1) host_.input->KeyPressed(Arrow(kKeyUpArrow));
            if (drive.steer_tick == 0 && car.Speed() >= kSteeringSpeed) {
                drive.steer_tick = tick;
                host_.input->KeyPressed(Arrow(kKeyLeftArrow));
            }
            if (drive.recovered_tick == 0 && car.IsBusy()) host_.input->KeyReleased(Arrow(kKeyLeftArrow));
            if (drive.recovered_tick != 0 && tick == drive.recovered_tick + kSmokeAfter) car.AddDamage(kSmokeDamage);
            if (drive.recovered_tick != 0 && tick == drive.recovered_tick + kFireAfter) car.AddDamage(kFireDamage);
        };
        const auto after = [&](int tick) {
            drive.ticks.push_back(state());
            const TickState& now = drive.ticks.back();
            const TickState& last = drive.ticks[drive.ticks.size() - 2];
            if (drive.pending_tick == 0 && now.crash_pending) drive.pending_tick = tick;
            if (drive.puff_tick == 0 && now.puff_shown) drive.puff_tick = tick;
            if (drive.recovered_tick == 0 && last.busy && !now.busy) drive.recovered_tick = tick;
            if (drive.fire_tick == 0 && now.fire) drive.fire_tick = tick;
        };
        const auto drawn = [] { return !StageRefresher::Instance()->HasDirty(); };
        const auto shoot_at = [&](std::function<int()> tick) {
            return Step{"a frame", [&, tick] { return tick() > 0 && rig->Ticks() >= tick() && drawn(); },
                        [&, tick] { drive.shots.push_back({rig->Ticks(), Snapshot()}); }};
        };

        std::vector<Step> steps;
        AddRigSteps(steps, rig, before, after, [&] {
            // A crash counted before this race.
            Document()->crash_count = 4;
            RaceRig::Options options;
            options.pieces = kCourse;
            options.stats = kStats;
            options.chance_seed = kChanceSeed;
            rig->Build(options);
            drive.ticks.push_back(state());
        });
        steps.push_back({"the start", drawn, [&] { rig->Start(); }});
        // Mid-spin: the crash view's ninth picture.
        steps.push_back(shoot_at([&] {
            return drive.pending_tick == 0 || rig->Car().Crash().Frame() < 33 ? 0 : rig->Ticks();
        }));
        steps.push_back(shoot_at([&] { return drive.puff_tick; }));
        steps.push_back(shoot_at([&] { return drive.fire_tick == 0 ? 0 : drive.fire_tick + kTicksAfterTheFire; }));
        PlayRigRace(std::move(steps), rig, {"the drive's end", [&] { return drive.shots.size() == 3; }, [&] {
            drive.crash_count = Document()->crash_count;
        }});
        return drive;
    }
};

size_t SoundIndex(const std::string& name) {
    return static_cast<size_t>(std::find(kSounds.begin(), kSounds.end(), name) - kSounds.begin());
}

// Whether the sound played at any of the ticks from..to (inclusive).
bool PlayedBetween(const Drive& drive, const std::string& sound, int from, int to) {
    for (int k = std::max(from, 0); k <= to && k < static_cast<int>(drive.ticks.size()); ++k) {
        if (drive.ticks[k].sounds[SoundIndex(sound)]) return true;
    }
    return false;
}

TEST(RaceCrashTest, ACarCrashesIntoTheLeftEdgeRecoversOnTheCentreLineAndSmokesAndBurnsAsItTakesDamage) {
    Drive drive;
    {
        CrashRun run;
        drive = run.Run();
    }
    const std::vector<TickState>& ticks = drive.ticks;
    ASSERT_GT(drive.steer_tick, 0);
    ASSERT_GT(drive.pending_tick, drive.steer_tick);
    ASSERT_GT(drive.puff_tick, drive.pending_tick);
    ASSERT_GT(drive.recovered_tick, drive.puff_tick);
    ASSERT_GT(drive.fire_tick, drive.recovered_tick);

    // Accelerating, the accelerating engine's two takes take turns at their
    // cues; at the top speed the fifth level's.
    EXPECT_TRUE(PlayedBetween(drive, "snd_accel_1_1", 1, 3));
    EXPECT_TRUE(PlayedBetween(drive, "snd_accel_1_2", 1, drive.steer_tick));
    EXPECT_FALSE(PlayedBetween(drive, "snd_smallEngine5_1_1", 1, drive.steer_tick - 1));
    for (int k = 1; k < drive.pending_tick; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(ticks[k].sounds[SoundIndex("snd_accel_1_1")] || ticks[k].sounds[SoundIndex("snd_accel_1_2")] ||
                    ticks[k].sounds[SoundIndex("snd_smallEngine5_1_1")] ||
                    ticks[k].sounds[SoundIndex("snd_smallEngine5_1_2")])
            << "an engine sound at every tick of the drive";
    }

    // The first hard hit of the race crashes the car; the next tick the
    // spin begins, with the crash sound the bank's draw picks.
    const int p = drive.pending_tick;
    EXPECT_LT(ticks[p].x, 814 - 90) << "over on the left";
    EXPECT_TRUE(ticks[p + 1].busy);
    EXPECT_EQ(ticks[p + 1].crash_frame, 25);
    ChanceGenerator chance(kChanceSeed);
    const std::string crash_sound = "snd_Crash" + std::to_string(chance.UpTo(2) + 1);
    EXPECT_TRUE(ticks[p + 1].sounds[SoundIndex(crash_sound)]) << crash_sound;
    for (const char* other : {"snd_Crash1", "snd_Crash2", "snd_Crash3"}) {
        if (other != crash_sound) {
            EXPECT_FALSE(PlayedBetween(drive, other, 0, static_cast<int>(ticks.size()) - 1)) << other;
        }
    }
    EXPECT_EQ(drive.crash_count, 1) << "counted from the race's start";
    // The car itself waits while its crash view spins.
    for (int k = p + 2; k < drive.recovered_tick; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(ticks[k].x, ticks[p + 1].x) << ticks[k];
        EXPECT_TRUE(ticks[k].crash_frame >= 25 && ticks[k].crash_frame <= 40) << ticks[k];
    }
    // Sixteen pictures at 0.05 s (about as many race ticks), in turn, then
    // the puff with its sound.
    for (int k = p + 2; k < drive.puff_tick; ++k) EXPECT_GE(ticks[k].crash_frame, ticks[k - 1].crash_frame) << k;
    EXPECT_EQ(ticks[drive.puff_tick].crash_frame, 40);
    EXPECT_NEAR(drive.puff_tick - (p + 1), 16, 4);
    EXPECT_TRUE(PlayedBetween(drive, "snd_8x10_endOfCrash", drive.puff_tick, drive.puff_tick + 1));

    // Back on the centre line, straight up, standing, more damaged; then off
    // again with the start sound.
    const int r = drive.recovered_tick;
    EXPECT_EQ(ticks[r].x, 814);
    EXPECT_EQ(ticks[r].heading, 16);
    EXPECT_EQ(ticks[r].damage, ticks[p].damage + 10);
    EXPECT_EQ(ticks[r].speed, 18) << "from its standstill, 0.3 of the top speed";
    EXPECT_TRUE(PlayedBetween(drive, "snd_starting", r, r + 1));

    // Smoke once the damage passes a third of the durability, fire past
    // two thirds.
    EXPECT_FALSE(ticks[r + kSmokeAfter - 1].smoke);
    EXPECT_TRUE(ticks[r + kSmokeAfter].smoke);
    EXPECT_FALSE(ticks[r + kSmokeAfter].fire);
    EXPECT_EQ(drive.fire_tick, r + kFireAfter);
    EXPECT_TRUE(ticks[drive.fire_tick].smoke);

    ASSERT_EQ(drive.shots.size(), 3u);
    const GoldenFrame golden[] = {
        {"crash mid-spin", 0x8dd09ca2e17ccf6dull},
        {"crash at the end puff", 0xbacaedfcd274cac9ull},
        {"crash with smoke and fire", 0xd0b2eb2bbbf78d95ull},
    };
    for (size_t i = 0; i < 3; ++i) test_support::ExpectGoldenFrame(drive.shots[i].frame, golden[i]);
}

}  // namespace
}  // namespace vardo
