// One race tick against the frame's budget, in the worst case: the
// two-player race the race screen builds from the sample's first stock
// track, played on the headless screen as the end-to-end tests play it.
// Both cars and their copies on their courses, the track's obstacles and
// the pick-ups, both heads-up displays, the minimap and the effects; both
// halves of the split screen are redrawn at every tick. Both cars play back
// a weave as a recording would hold it (accelerate held, steering into the
// left edge and the right edge in turn). When the recording is played out,
// or a car stops driving (a crash, a pit stop, a jump), the race is put
// back on its start line outside the timing, so every timed tick moves
// both cars through their collision sub-steps. One iteration is one tick of
// the race (its input, its physics with every collision sub-step, the
// scroll) and the pass that redraws the dirty region and presents it to
// the headless screen, which records nothing meanwhile. The last lines give the time a tick, its share of a
// 16 ms frame, and the drawing's time against a memcpy of one 640 x 480
// frame.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "bench/ratio_reporter.h"
#include "engine/actors/stage/stage_refresher.h"
#include "tests/support/race_hand_over.h"
#include "tests/support/title_run.h"
#include "title/race/control/race_controller.h"
#include "title/race/screen/race_screen.h"
#include "title/race/vehicles/vehicle.h"

namespace {

using vardo::RaceScreen;
using vardo::test_support::Step;

constexpr double kFrameBudgetSeconds = 0.016;
constexpr const char* kCredits = "scr_8xc1";

// The title run of the end-to-end kit, outside a test.
class RaceBenchRun final : public vardo::test_support::TitleRun {
public:
    void TestBody() override {}

    // Boots, enters the race, starts it and runs the benchmarks inside the
    // run.
    void Run(vardo::bench::RatioReporter& reporter);

    void OneTick(bool timed_tick, benchmark::State& state) {
        if (!CarsDrive()) {
            state.PauseTiming();
            Restart();
            state.ResumeTiming();
        }
        if (!timed_tick) state.PauseTiming();
        Race()->Controller()->Tick();
        ++ticks_since_start_;
        if (!timed_tick) state.ResumeTiming();
        vardo::StageRefresher::Instance()->RedrawDirty();
        host_.screen.PresentIfChanged();
    }

private:
    RaceScreen* Race() const { return dynamic_cast<RaceScreen*>(DocumentScreen()); }
    // Whether the next tick moves both cars through their collisions. The
    // benchmark runs inside one step of the run, so no timer or movie event
    // comes: a jump, a crash or a pit stop would leave a car waiting for
    // ever, and ticks that do next to nothing would be timed.
    bool CarsDrive() const;
    // The race back on its start line, started, its timer stopped (the
    // benchmark ticks it), the whole stage drawn.
    void Restart();

    size_t ticks_since_start_ = 0;
    size_t recording_length_ = 0;
};

RaceBenchRun* the_run = nullptr;

// Accelerate held throughout; left, then right for twice as long, then
// left again: into one edge and the other.
std::vector<int32_t> Weave() {
    constexpr int32_t kLeft = 8, kRight = 4, kAccelerate = 2;
    std::vector<int32_t> words;
    for (int tick = 0; tick < 640; ++tick) {
        const int phase = tick % 64;
        words.push_back(kAccelerate | (phase < 16 || phase >= 48 ? kLeft : kRight));
    }
    return words;
}

void BM_RaceTick(benchmark::State& state) {
    for (auto _ : state) the_run->OneTick(true, state);
}

void BM_RaceDrawing(benchmark::State& state) {
    for (auto _ : state) the_run->OneTick(false, state);
}

using vardo::bench::BM_FrameMemcpy;

BENCHMARK(BM_RaceTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaceDrawing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMicrosecond);

bool RaceBenchRun::CarsDrive() const {
    if (ticks_since_start_ >= recording_length_) return false;
    for (int player = 1; player <= 2; ++player) {
        const vardo::Vehicle& car = *Race()->Player(player);
        if (!car.IsRunning() || car.IsBusy() || car.Crashed() || car.IsFinished() || car.LapWrapStarted()) return false;
    }
    return true;
}

void RaceBenchRun::Restart() {
    vardo::RaceController& controller = *Race()->Controller();
    controller.Stop();
    controller.Reset();
    for (vardo::ShortPtrList<int32_t>& list : Document()->input_lists) list.ResetCursor();
    controller.Start();
    Race()->StopRaceTimer();
    ticks_since_start_ = 0;
    vardo::StageRefresher::Instance()->RedrawDirty();
    host_.screen.PresentIfChanged();
}

void RaceBenchRun::Run(vardo::bench::RatioReporter& reporter) {
    BootAt(kCredits);
    std::vector<Step> steps;
    steps.push_back({"the credits", Displayed(kCredits), [&] {
                         vardo::test_support::HandOverRace(*Document(), vardo::kTwoPlayers, 0);
                         DocumentScreen()->SwitchScreen(RaceScreen::kScreenName, vardo::TitleDocument::kFreezeRedraw);
                     }});
    steps.push_back({"the keys", [&] { return Race() != nullptr && IsPlaying("snd_chad_keys"); }, [&] { Key('\r'); }});
    steps.push_back({"the start", [&] { return Race()->RaceStarted(); }, [&] {
                         const std::vector<int32_t> weave = Weave();
                         recording_length_ = weave.size();
                         for (vardo::ShortPtrList<int32_t>& list : Document()->input_lists) {
                             list.ClearOwned();
                             for (const int32_t word : weave) list.Append(new int32_t(word));
                         }
                         Race()->Controller()->SetInputMode(vardo::RaceReferee::InputMode::kPlayback);
                         // The race runs; its ticks are the benchmark's. The
                         // headless screen's hash of every whole frame is the
                         // tests' record, no part of the player's present.
                         Restart();
                         host_.screen.KeepHashes(false);
                         benchmark::RunSpecifiedBenchmarks(&reporter);
                         host_.screen.KeepHashes(true);
                         Quit();
                     }});
    Play(std::move(steps));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    vardo::bench::RatioReporter reporter;
    {
        RaceBenchRun run;
        the_run = &run;
        run.Run(reporter);
        the_run = nullptr;
    }
    const vardo::bench::RatioReporter::Timing* tick = reporter.Find("BM_RaceTick");
    if (tick != nullptr) {
        std::printf("race tick: %.3f ms, %.3f of a 16 ms frame\n", tick->real_seconds * 1e3,
                    tick->real_seconds / kFrameBudgetSeconds);
    }
    std::printf("drawing a tick / memcpy of a 640 x 480 frame: %.2f\n", reporter.Ratio("BM_RaceDrawing", "BM_FrameMemcpy"));
    vardo::bench::PrintGoal("race tick / the 16 ms frame", tick != nullptr ? tick->real_seconds / kFrameBudgetSeconds : 0.0,
                            vardo::bench::Goal::kAtMost, 0.1);
    return 0;
}
