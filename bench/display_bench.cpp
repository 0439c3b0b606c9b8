// Presenting the stage: the conversion of a whole 640 × 480 frame of palette
// indices into the texture's 32-bit pixels, against a memcpy of a frame of
// 32-bit pixels (the least any present costs), and one step of a fade (the
// colour table rebuilt for a new palette, then the whole frame converted).
// The last lines give each as a ratio of the memcpy.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "bench/ratio_reporter.h"
#include "platform/screen_colours.h"

namespace {

using vardo::platform::kStageHeight;
using vardo::platform::kStageWidth;

constexpr size_t kPixels = static_cast<size_t>(kStageWidth) * kStageHeight;

// A picture using every colour, in bands and noise.
const vardo::platform::StagePicture& Picture() {
    static const vardo::platform::StagePicture picture = [] {
        std::vector<uint8_t> indices(kPixels);
        uint32_t noise = 12345;
        for (size_t i = 0; i < kPixels; ++i) {
            noise = noise * 1103515245u + 12345u;
            indices[i] = (i / 97) % 3 == 0 ? static_cast<uint8_t>(noise >> 16) : static_cast<uint8_t>(i / 1200);
        }
        vardo::platform::StagePicture made;
        made.CopyFrom({indices.data(), kStageWidth, kStageWidth, kStageHeight}, {0, 0}, vardo::platform::kWholeStage);
        return made;
    }();
    return picture;
}

vardo::platform::DevicePalette PaletteAt(int step) {
    vardo::platform::DevicePalette palette;
    for (int i = 0; i < 256; ++i) {
        palette[i] = {static_cast<uint8_t>(i * step / 64), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(step)};
    }
    return palette;
}

using vardo::bench::BM_MemcpyOf32BitFrame;

void BM_ConvertFrame(benchmark::State& state) {
    vardo::platform::ScreenColourTable table;
    table.Rebuild(PaletteAt(32));
    std::vector<uint32_t> texture(kPixels);
    for (auto _ : state) {
        table.Convert(Picture(), vardo::platform::kWholeStage, texture.data(), kStageWidth * 4);
        benchmark::DoNotOptimize(texture.data());
        benchmark::ClobberMemory();
    }
}

// A frame whose only change is a 64 x 64 area: the present converts that
// area alone, into the texture's rows at its place.
void BM_ConvertChangedArea(benchmark::State& state) {
    vardo::platform::ScreenColourTable table;
    table.Rebuild(PaletteAt(32));
    std::vector<uint32_t> texture(kPixels);
    const vardo::platform::StageArea area{288, 208, 64, 64};
    uint32_t* const at = texture.data() + static_cast<size_t>(area.y) * kStageWidth + area.x;
    for (auto _ : state) {
        table.Convert(Picture(), area, at, kStageWidth * 4);
        benchmark::DoNotOptimize(texture.data());
        benchmark::ClobberMemory();
    }
}

void BM_FadeStep(benchmark::State& state) {
    vardo::platform::ScreenColourTable table;
    std::vector<uint32_t> texture(kPixels);
    int step = 0;
    for (auto _ : state) {
        table.Rebuild(PaletteAt(step++ & 63));
        table.Convert(Picture(), vardo::platform::kWholeStage, texture.data(), kStageWidth * 4);
        benchmark::DoNotOptimize(texture.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_MemcpyOf32BitFrame)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_ConvertFrame)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_ConvertChangedArea)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_FadeStep)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Picture();  // made before the timing starts
    vardo::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto* memcpy_time = reporter.Find("BM_MemcpyOf32BitFrame/min_time:0.500");
    if (memcpy_time == nullptr || memcpy_time->real_seconds <= 0.0) return 0;
    for (const auto& [name, label] : {std::pair{"BM_ConvertFrame/min_time:0.500", "frame converted"},
                                      std::pair{"BM_FadeStep/min_time:0.500", "fade step (table and frame)"}}) {
        const auto* time = reporter.Find(name);
        if (time == nullptr) continue;
        std::printf("%s: %.1f us, memcpy of the 32-bit frame %.1f us, ratio %.2f\n", label, time->real_seconds * 1e6,
                    memcpy_time->real_seconds * 1e6, time->real_seconds / memcpy_time->real_seconds);
    }
    // The changed area's share of the frame is 64 * 64 / (640 * 480), about 0.013:
    // a present converting more than its area would show well above it.
    vardo::bench::PrintGoal("a 64 x 64 change converted / the whole frame converted",
                            reporter.Ratio("BM_ConvertChangedArea/min_time:0.500", "BM_ConvertFrame/min_time:0.500"),
                            vardo::bench::Goal::kAtMost, 0.05);
    return 0;
}
