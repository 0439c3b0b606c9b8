// One race tick against the frame's budget: the sample title played on the
// headless screen as the end-to-end tests play it, the race built over its
// stand-in screen on a jungle course of 30 pieces (tests/support/race_rig.h)
// with an obstacle on every tile and the pick-ups the document draws, and
// the car playing back a weave as a recording would hold it
// (accelerate held, steering into the left edge and the right edge in
// turn). When the recording is played out, or the car stops driving (a
// crash, a pit stop), the race is built again at its start line outside
// the timing, so every timed tick moves the car through its collision
// sub-steps. One iteration is one tick of the race (its input, its physics
// with every collision sub-step, the scroll) and the pass that redraws the
// dirty region and presents it to the headless screen. The last lines give
// the time a tick, its share of a 16 ms frame, and the drawing's time
// against a memcpy of one 640 x 480 frame.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "bench/ratio_reporter.h"
#include "engine/actors/stage/stage_refresher.h"
#include "tests/support/race_rig.h"
#include "tests/support/title_run.h"
#include "title/race/course/obstacle_field.h"
#include "title/race/course/track_grid.h"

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
        if (!CarDrives()) {
            state.PauseTiming();
            Restart();
            state.ResumeTiming();
        }
        if (!timed_tick) state.PauseTiming();
        rig_->Tick();
        ++ticks_since_start_;
        if (!timed_tick) state.ResumeTiming();
        vardo::StageRefresher::Instance()->RedrawDirty();
        host_.screen.PresentIfChanged();
    }

private:
    // Whether the next tick moves the car through its collisions. The
    // benchmark runs inside one step of the run, so no timer or movie event
    // comes: a jump, a crash or a pit stop would leave the car waiting for
    // ever, and ticks that do next to nothing would be timed.
    bool CarDrives() const;
    // The race built again at its start line, the whole stage drawn.
    void Restart();

    std::optional<RaceRig> rig_;
    RaceRig::Options options_;
    size_t ticks_since_start_ = 0;
};

RaceBenchRun* the_run = nullptr;

// A walk that stays on the editor's map, so that every piece has its cell:
// up from the start, right along row 5, down and left along row 6, down
// and right along row 7, and down to the finish. The pieces between the
// turns run through the straights' kinds in turn.
std::vector<PieceKind> Course() {
    // No jump: the car would wait in the air for a timer that the
    // benchmark's loop never lets fire.
    const PieceKind middle[] = {PieceKind::kStraight, PieceKind::kSqueeze, PieceKind::kSCurve,
                                PieceKind::kBridgeCrossing, PieceKind::kUnderCrossing};
    const char walk[] = "FRssssssssRRssssssLLsssssssRsF";
    std::vector<PieceKind> pieces;
    int next = 0;
    for (int i = 0; i < kPieces; ++i) {
        const char step = walk[i];
        pieces.push_back(step == 'F'   ? PieceKind::kStartFinish
                         : step == 'R' ? PieceKind::kRightTurn
                         : step == 'L' ? PieceKind::kLeftTurn
                                       : middle[next++ % std::size(middle)]);
    }
    return pieces;
}

// An obstacle in the middle of every piece's cell, the jungle's eight
// kinds in turn (the sample has four of each): the map point whose cell
// coordinates are (row + 0.5, column + 0.5) cells.
std::vector<vardo::PlacedObstacle> ObstaclesOnEveryTile(const std::vector<PieceKind>& pieces) {
    vardo::TrackGrid grid;
    grid.Build(pieces);
    std::vector<vardo::PlacedObstacle> obstacles;
    for (int row = 0; row < vardo::TrackGrid::kSide; ++row) {
        for (int column = 0; column < vardo::TrackGrid::kSide; ++column) {
            const int16_t piece = grid.At(row, column).first_piece;
            if (piece < 0) continue;
            const double b = (row + 0.5) * vardo::TrackGrid::kCellLength;
            const double d = (column + 0.5) * vardo::TrackGrid::kCellLength;
            const double across = (b - 294.1575) / 0.7071;  // y - x
            const double along = (d + 67.8825) / 0.7071;    // x + y
            obstacles.push_back({static_cast<int32_t>((along - across) / 2 + 31),
                                 static_cast<int32_t>((along + across) / 2 + 16), 24 + piece % 8});
        }
    }
    return obstacles;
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

using vardo::bench::BM_FrameMemcpy;

BENCHMARK(BM_RaceTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaceDrawing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMicrosecond);

bool RaceBenchRun::CarDrives() const {
    if (!rig_->Built() || ticks_since_start_ >= options_.recorded.size()) return false;
    const vardo::Vehicle& car = rig_->Car();
    return car.IsRunning() && !car.IsBusy() && !car.Crashed() && !car.IsFinished() && !car.LapWrapStarted();
}

void RaceBenchRun::Restart() {
    rig_->TearDown();
    rig_->Build(options_);
    rig_->Start();
    rig_->StopRaceTimer();
    ticks_since_start_ = 0;
    vardo::StageRefresher::Instance()->RedrawDirty();
    host_.screen.PresentIfChanged();
}

void RaceBenchRun::Run(vardo::bench::RatioReporter& reporter) {
    BootAt("scr_8x10");
    // The rig builds its race over the stand-in screen.
    UseStandIns({"scr_8x10"});
    std::vector<Step> steps;
    steps.push_back({"the race's stand-in", Displayed("scr_8x10"), [&] {
                         rig_.emplace(*Document());
                         rig_->LoadTerrain(*DocumentScreen());
                     }});
    steps.push_back({"the jungle", [&] { return rig_->TerrainReady(); }, [&] {
                         options_.pieces = Course();
                         options_.obstacles = ObstaclesOnEveryTile(options_.pieces);
                         options_.pickups = true;
                         options_.input = vardo::RaceReferee::InputMode::kPlayback;
                         options_.recorded = Weave();
                         // Enough to weave through the whole recording without
                         // being wrecked.
                         options_.stats.durability = 250;
                         // The race runs; its ticks are the benchmark's.
                         Restart();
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
    vardo::bench::PrintGoal("race tick / the 16 ms frame", tick != nullptr ? tick->real_seconds / kFrameBudgetSeconds : 0.0,
                            vardo::bench::Goal::kAtMost, 0.1);
    return 0;
}
