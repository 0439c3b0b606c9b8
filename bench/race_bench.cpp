// One race tick against the frame's budget: the sample title played on the
// headless screen as the end-to-end tests play it, the race built over its
// stand-in screen on a jungle course of 30 pieces (tests/support/race_rig.h),
// and the car playing back a weave as a recording would hold it
// (accelerate held, steering into the left edge and the right edge in
// turn). One iteration is one tick of the race (its input, its physics
// with every collision sub-step, the scroll) and the pass that redraws the
// dirty region and presents it to the headless screen. The last lines give
// the time a tick, its share of a 16 ms frame, and the drawing's time
// against a memcpy of one 640 x 480 frame.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "bench/ratio_reporter.h"
#include "engine/actors/stage/stage_refresher.h"
#include "tests/support/race_rig.h"
#include "tests/support/title_run.h"

namespace {

using vardo::PieceKind;
using vardo::test_support::RaceRig;
using vardo::test_support::Step;

constexpr double kFrameBudgetSeconds = 0.016;
constexpr int kPieces = 30;

// The title run of the end-to-end kit, outside a test.
class RaceBenchRun final : public vardo::test_support::TitleRun {
public:
    void TestBody() override {}

    // Boots at the race, builds it and runs the benchmarks inside the run.
    void Run(vardo::bench::RatioReporter& reporter);

    void OneTick(bool timed_tick, benchmark::State& state) {
        if (!timed_tick) state.PauseTiming();
        rig_->Tick();
        if (!timed_tick) state.ResumeTiming();
        vardo::StageRefresher::Instance()->RedrawDirty();
        host_.screen.PresentIfChanged();
    }

private:
    std::optional<RaceRig> rig_;
};

RaceBenchRun* the_run = nullptr;

std::vector<PieceKind> Course() {
    const PieceKind middle[] = {PieceKind::kStraight, PieceKind::kSqueeze,       PieceKind::kJump,
                                PieceKind::kSCurve,   PieceKind::kBridgeCrossing, PieceKind::kUnderCrossing};
    std::vector<PieceKind> pieces = {PieceKind::kStartFinish};
    for (int i = 1; i < kPieces - 1; ++i) pieces.push_back(middle[i % 6]);
    pieces.push_back(PieceKind::kStartFinish);
    return pieces;
}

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

void BM_FrameMemcpy(benchmark::State& state) {
    std::vector<uint8_t> from(640 * 480, 7), to(640 * 480);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_RaceTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaceDrawing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMicrosecond);

void RaceBenchRun::Run(vardo::bench::RatioReporter& reporter) {
    BootAt("scr_8x10");
    std::vector<Step> steps;
    steps.push_back({"the race's stand-in", Displayed("scr_8x10"), [&] {
                         rig_.emplace(*Document());
                         rig_->LoadTerrain(*DocumentScreen());
                     }});
    steps.push_back({"the jungle", [&] { return rig_->TerrainReady(); }, [&] {
                         RaceRig::Options options;
                         options.pieces = Course();
                         options.input = vardo::RaceReferee::InputMode::kPlayback;
                         options.recorded = Weave();
                         rig_->Build(options);
                         // The race runs; its ticks are the benchmark's.
                         rig_->Start();
                         rig_->StopRaceTimer();
                         benchmark::RunSpecifiedBenchmarks(&reporter);
                         rig_->TearDown();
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
    return 0;
}
