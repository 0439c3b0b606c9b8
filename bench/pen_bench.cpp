// The pens' strokes against a memcpy of the 640 x 480 8-bit frame: a
// stroke of 1000 steps across a 640 x 480 canvas, driven through the pen's
// events with each step's render into the canvas's target, for the disc
// brush and the eraser at size code 2 in texture 1, the spray at size code
// 2 with glitter, and the crazy line. The last lines give the time of one
// step as a ratio of the memcpy.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "bench/ratio_reporter.h"
#include "easel/pens/pen_tool.h"
#include "easel/surface/easel_document_base.h"
#include "easel/surface/easel_settings.h"
#include "easel/surface/easel_tool_host.h"
#include "easel/surface/image_pixels.h"
#include "engine/devices/pictures/bitmap.h"

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr int kSteps = 1000;

class OnePen final : public vardo::EaselToolHost {
public:
    explicit OnePen(vardo::ToolCode code) : pen_(code) {}
    vardo::EaselTool& CurrentTool() override { return pen_; }
    vardo::Rect SelectTool(const vardo::ToolContext&, int32_t) override { return vardo::Rect(); }

private:
    vardo::PenTool pen_;
};

// A canvas of bands with its target, and the stroke's points: a loop that
// crosses the whole canvas, a few pixels a step.
struct Canvas {
    vardo::MemoryBitmap working;
    vardo::MemoryBitmap overlay;
    vardo::MemoryBitmap target;
    std::vector<vardo::Point> path;

    Canvas() {
        for (vardo::MemoryBitmap* image : {&working, &overlay, &target}) {
            vardo::EaselDocumentBase::AllocateImage(*image, vardo::Size(kWidth, kHeight));
        }
        const vardo::ImagePixels pixels(working);
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) pixels.Set(x, y, (x + y) / 24 % 2 == 0 ? 7 : 255);
        }
        vardo::FillImage(overlay, 0);
        for (int step = 0; step <= kSteps; ++step) {
            const double t = 2.0 * 3.14159265358979 * step / kSteps;
            path.emplace_back(static_cast<int32_t>(320 + 300 * std::sin(3 * t)),
                              static_cast<int32_t>(240 + 220 * std::sin(2 * t + 0.5)));
        }
    }
};

Canvas& Shared() {
    static Canvas canvas;
    return canvas;
}

using vardo::bench::BM_FrameMemcpy;

// state.range(0): the pen's code. One iteration is the whole stroke.
void BM_Stroke(benchmark::State& state) {
    Canvas& canvas = Shared();
    const auto code = static_cast<vardo::ToolCode>(state.range(0));
    vardo::EaselSettings& settings = vardo::CurrentEaselSettings();
    settings = vardo::EaselSettings{};
    settings.size_code = 2;
    settings.texture_index = code == vardo::ToolCode::kDiscBrush || code == vardo::ToolCode::kEraser ? 1 : 0;
    settings.glitter = code == vardo::ToolCode::kSpray;
    OnePen pen(code);
    vardo::EaselDocumentBase document(0, 0, pen, vardo::Ruling::kNone);
    document.SetWorkingImage(&canvas.working);
    document.SetOverlayImage(&canvas.overlay);
    document.Refresh(canvas.target);
    for (auto _ : state) {
        document.MouseDown(canvas.target, canvas.path[0]);
        for (int step = 1; step <= kSteps; ++step) document.MouseMoved(canvas.target, canvas.path[step]);
        document.MouseUp(canvas.target, canvas.path[kSteps]);
        // The stroke is thrown away, so that every pass draws on the same canvas.
        document.DiscardOverlay(canvas.target);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Stroke)->ArgNames({"pen"})->Arg(2)->Arg(11)->Arg(0)->Arg(9)->Unit(benchmark::kMillisecond);

const char* PenName(const std::string& benchmark) {
    if (benchmark == "BM_Stroke/pen:2") return "disc brush, size 2, texture 1";
    if (benchmark == "BM_Stroke/pen:11") return "eraser, size 2, texture 1";
    if (benchmark == "BM_Stroke/pen:0") return "spray, size 2, glitter";
    return "crazy line";
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Shared();  // made before the timing starts
    vardo::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto* memcpy_time = reporter.Find("BM_FrameMemcpy");
    if (memcpy_time == nullptr || memcpy_time->real_seconds <= 0.0) return 0;
    for (const auto& [name, timing] : reporter.timings) {
        if (name == "BM_FrameMemcpy") continue;
        const double step_seconds = timing.real_seconds / kSteps;
        std::printf("%s: %.2f us a step, memcpy of the frame %.1f us, ratio %.3f\n", PenName(name),
                    step_seconds * 1e6, memcpy_time->real_seconds * 1e6, step_seconds / memcpy_time->real_seconds);
    }
    return 0;
}
