// The fill against a memcpy of the 640 x 480 8-bit frame: a click on a
// canvas of one colour, in texture 0 and in texture 1, and on a comb (a
// one-pixel wall every fourth column, open along row 0), whose many short
// spans keep about 160 points waiting in the queue. Each click goes through
// the canvas, with the commit before it and the render after it.
//
// Beside them, the comb filled by a plain copy of the fill's walk alone
// (no commit, no render), once with a queue that shifts every waiting
// point on each take and once with one that takes from a moving front as
// the fill's does: the cost the fill's queue avoids. The last lines give
// each as a ratio of the memcpy.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "bench/ratio_reporter.h"
#include "easel/fill/fill_tool.h"
#include "easel/surface/easel_document_base.h"
#include "easel/surface/easel_settings.h"
#include "easel/surface/easel_tool_host.h"
#include "easel/surface/image_pixels.h"
#include "engine/devices/pictures/bitmap.h"

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr uint8_t kColour = 7;
constexpr uint8_t kWall = 40;

class OneFill final : public vardo::EaselToolHost {
public:
    vardo::EaselTool& CurrentTool() override { return fill_; }
    vardo::Rect SelectTool(const vardo::ToolContext&, int32_t) override { return vardo::Rect(); }

private:
    vardo::FillTool fill_;
};

struct Canvas {
    vardo::MemoryBitmap working;
    vardo::MemoryBitmap overlay;
    vardo::MemoryBitmap target;

    explicit Canvas(bool comb) {
        for (vardo::MemoryBitmap* image : {&working, &overlay, &target}) {
            vardo::EaselDocumentBase::AllocateImage(*image, vardo::Size(kWidth, kHeight));
        }
        vardo::FillImage(working, 255);
        vardo::FillImage(overlay, 0);
        if (!comb) return;
        for (int32_t x = 3; x < kWidth; x += 4) vardo::FillImageRect(working, vardo::Rect(x, 1, 1, kHeight - 1), kWall);
    }
};

Canvas& Plain() {
    static Canvas canvas(false);
    return canvas;
}

Canvas& Comb() {
    static Canvas canvas(true);
    return canvas;
}

using vardo::bench::BM_FrameMemcpy;

// state.range(0): 1 for the comb; state.range(1): the texture.
void BM_Fill(benchmark::State& state) {
    Canvas& canvas = state.range(0) != 0 ? Comb() : Plain();
    vardo::EaselSettings& settings = vardo::CurrentEaselSettings();
    settings = vardo::EaselSettings{};
    settings.current_colour = kColour;
    settings.texture_index = static_cast<int32_t>(state.range(1));
    OneFill fill;
    vardo::EaselDocumentBase document(0, 0, fill, vardo::Ruling::kNone);
    document.SetWorkingImage(&canvas.working);
    document.SetOverlayImage(&canvas.overlay);
    document.Refresh(canvas.target);
    for (auto _ : state) {
        document.MouseDown(canvas.target, vardo::Point(kWidth / 2, kHeight / 2));
        // The fill is thrown away, so that every click fills the same canvas.
        state.PauseTiming();
        vardo::FillImage(canvas.overlay, 0);
        state.ResumeTiming();
        benchmark::ClobberMemory();
    }
}

// A queue whose front is erased on every take.
struct ShiftingQueue {
    std::vector<vardo::Point> points;
    bool IsEmpty() const { return points.empty(); }
    void Push(vardo::Point point) { points.push_back(point); }
    vardo::Point Take() {
        const vardo::Point point = points.front();
        points.erase(points.begin());
        return point;
    }
};

// A queue that takes from a moving front, dropping the points taken once
// they are half of it.
struct FrontQueue {
    std::vector<vardo::Point> points;
    size_t front = 0;
    bool IsEmpty() const { return front == points.size(); }
    void Push(vardo::Point point) { points.push_back(point); }
    vardo::Point Take() {
        const vardo::Point point = points[front++];
        if (front >= 1024 && front * 2 >= points.size()) {
            points.erase(points.begin(), points.begin() + static_cast<ptrdiff_t>(front));
            front = 0;
        }
        return point;
    }
};

// The fill's walk in texture 0 over the canvas's images.
template <typename Queue>
void Walk(Canvas& canvas, vardo::Point seed, std::vector<uint8_t>& filled) {
    const vardo::ImagePixels working(canvas.working);
    const vardo::ImagePixels overlay(canvas.overlay);
    const uint8_t colour = working.Row(seed.y)[seed.x];
    filled.assign(static_cast<size_t>(kWidth) * kHeight, 0);
    const auto fillable = [&](int32_t x, int32_t y) {
        return working.Row(y)[x] == colour && filled[static_cast<size_t>(y) * kWidth + x] == 0;
    };
    Queue queue;
    queue.Push(seed);
    while (!queue.IsEmpty()) {
        const vardo::Point start = queue.Take();
        const int32_t y = start.y;
        if (!fillable(start.x, y)) continue;
        const uint8_t* row = working.Row(y);
        bool above = false;
        bool below = false;
        const auto visit = [&](int32_t x) {
            overlay.Row(y)[x] = kColour;
            filled[static_cast<size_t>(y) * kWidth + x] = 1;
            if (y > 0) {
                const bool can = fillable(x, y - 1);
                if (can && !above) queue.Push(vardo::Point(x, y - 1));
                above = can;
            }
            if (y + 1 < kHeight) {
                const bool can = fillable(x, y + 1);
                if (can && !below) queue.Push(vardo::Point(x, y + 1));
                below = can;
            }
        };
        for (int32_t x = start.x + 1; x < kWidth && row[x] == colour; ++x) visit(x);
        above = below = false;
        for (int32_t x = start.x; x >= 0 && row[x] == colour; --x) visit(x);
    }
}

template <typename Queue>
void BM_CombWalk(benchmark::State& state) {
    Canvas& canvas = Comb();
    std::vector<uint8_t> filled;
    for (auto _ : state) {
        Walk<Queue>(canvas, vardo::Point(kWidth / 2, kHeight / 2), filled);
        state.PauseTiming();
        vardo::FillImage(canvas.overlay, 0);
        state.ResumeTiming();
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Fill)->ArgNames({"comb", "texture"})->Args({0, 0})->Args({0, 1})->Args({1, 0})->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_CombWalk, ShiftingQueue)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_CombWalk, FrontQueue)->Unit(benchmark::kMillisecond);

const char* FillName(const std::string& benchmark) {
    if (benchmark == "BM_Fill/comb:0/texture:0") return "one colour, texture 0";
    if (benchmark == "BM_Fill/comb:0/texture:1") return "one colour, texture 1";
    if (benchmark == "BM_Fill/comb:1/texture:0") return "comb, texture 0";
    if (benchmark == "BM_CombWalk<ShiftingQueue>") return "comb, the walk alone, a queue that shifts";
    return "comb, the walk alone, a queue with a moving front";
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Plain();  // made before the timing starts
    Comb();
    vardo::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto* memcpy_time = reporter.Find("BM_FrameMemcpy");
    if (memcpy_time == nullptr || memcpy_time->real_seconds <= 0.0) return 0;
    for (const auto& [name, timing] : reporter.timings) {
        if (name == "BM_FrameMemcpy") continue;
        std::printf("%s: %.2f ms a fill, memcpy of the frame %.1f us, ratio %.1f\n", FillName(name),
                    timing.real_seconds * 1e3, memcpy_time->real_seconds * 1e6,
                    timing.real_seconds / memcpy_time->real_seconds);
    }
    return 0;
}
