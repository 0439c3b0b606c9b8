// The easel's zoomed blits and its canvas render against a memcpy of the
// 640 x 480 8-bit frame: enlarging 320 x 240 by 2 and 160 x 120 by 4 into
// the frame, opaque and keyed; shrinking a 640 x 480 picture by 2 and by 4,
// of few colours and of noise; and rendering a whole 640 x 480 canvas at
// zoom 1, 2 and 4. The last lines give each as a ratio of the memcpy.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "bench/ratio_reporter.h"
#include "easel/surface/easel_document_base.h"
#include "easel/surface/easel_tool_host.h"
#include "easel/surface/zoom_blit.h"
#include "engine/devices/pictures/bitmap.h"

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr uint8_t kBackground = 255;

// Bands of four colours and the background; or noise, a quarter of it 0
// (the keyed blits' key).
std::unique_ptr<vardo::MemoryBitmap> Picture(int32_t width, int32_t height, bool noisy) {
    auto picture = std::make_unique<vardo::MemoryBitmap>();
    vardo::EaselDocumentBase::AllocateImage(*picture, vardo::Size(width, height));
    uint32_t noise = 12345;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = picture->Pixels() + y * picture->Info().stride;
        for (int32_t x = 0; x < width; ++x) {
            noise = noise * 1103515245u + 12345u;
            if (noisy) {
                row[x] = (noise >> 16) % 4 == 0 ? 0 : static_cast<uint8_t>(1 + (noise >> 18) % 254);
            } else {
                const int32_t band = ((x + y / 3) / 40) % 5;
                row[x] = band == 4 ? kBackground : static_cast<uint8_t>(10 + 20 * band);
            }
        }
    }
    return picture;
}

class PlainTool final : public vardo::EaselTool {
public:
    vardo::ToolCode Code() const override { return static_cast<vardo::ToolCode>(2); }
};

class OneTool final : public vardo::EaselToolHost {
public:
    vardo::EaselTool& CurrentTool() override { return tool_; }
    vardo::Rect SelectTool(const vardo::ToolContext&, int32_t) override { return vardo::Rect(); }

private:
    PlainTool tool_;
};

struct Pictures {
    std::unique_ptr<vardo::MemoryBitmap> frame = Picture(kWidth, kHeight, false);
    std::unique_ptr<vardo::MemoryBitmap> half = Picture(kWidth / 2, kHeight / 2, true);
    std::unique_ptr<vardo::MemoryBitmap> quarter = Picture(kWidth / 4, kHeight / 4, true);
    std::unique_ptr<vardo::MemoryBitmap> few_colours = Picture(kWidth, kHeight, false);
    std::unique_ptr<vardo::MemoryBitmap> noisy = Picture(kWidth, kHeight, true);
    // The canvas: a drawing of bands under an overlay of noise, with guide lines.
    std::unique_ptr<vardo::MemoryBitmap> working = Picture(kWidth, kHeight, false);
    std::unique_ptr<vardo::MemoryBitmap> overlay = Picture(kWidth, kHeight, true);
    OneTool tools;
    vardo::EaselDocumentBase canvas{0, 0, tools, vardo::Ruling::kMedium};

    Pictures() {
        canvas.SetWorkingImage(working.get());
        canvas.SetOverlayImage(overlay.get());
    }
};

Pictures& Shared() {
    static Pictures pictures;
    return pictures;
}

using vardo::bench::BM_FrameMemcpy;

// state.range(0): the factor; range(1): keyed.
void BM_Enlarge(benchmark::State& state) {
    Pictures& pictures = Shared();
    const int32_t factor = static_cast<int32_t>(state.range(0));
    const vardo::MemoryBitmap& source = factor == 2 ? *pictures.half : *pictures.quarter;
    const vardo::PictureSource from = vardo::PictureSource::Of(source);
    const vardo::PixelTarget to = vardo::PixelTarget::Of(*pictures.frame);
    const vardo::Rect whole(0, 0, source.Width(), source.Height());
    for (auto _ : state) {
        state.range(1) != 0 ? vardo::ZoomBlitKeyed(from, to, whole, vardo::Point(0, 0), factor, kBackground, 0)
                            : vardo::ZoomBlit(from, to, whole, vardo::Point(0, 0), factor, kBackground);
        benchmark::ClobberMemory();
    }
}

// state.range(0): the factor (2 or 4, shrinking); range(1): noisy.
void BM_Shrink(benchmark::State& state) {
    Pictures& pictures = Shared();
    const vardo::MemoryBitmap& source = state.range(1) != 0 ? *pictures.noisy : *pictures.few_colours;
    const vardo::PictureSource from = vardo::PictureSource::Of(source);
    const vardo::PixelTarget to = vardo::PixelTarget::Of(*pictures.frame);
    const int32_t factor = -static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        vardo::ZoomBlit(from, to, vardo::Rect(0, 0, kWidth, kHeight), vardo::Point(0, 0), factor, kBackground);
        benchmark::ClobberMemory();
    }
}

// state.range(0): the zoom.
void BM_RenderCanvas(benchmark::State& state) {
    Pictures& pictures = Shared();
    pictures.canvas.ZoomReset(*pictures.frame);
    while (pictures.canvas.Zoom() < state.range(0)) pictures.canvas.ZoomIn(vardo::Point(320, 240), *pictures.frame);
    for (auto _ : state) {
        pictures.canvas.Refresh(*pictures.frame);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Enlarge)->ArgNames({"factor", "keyed"})->Args({2, 0})->Args({2, 1})->Args({4, 0})->Args({4, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Shrink)->ArgNames({"by", "noisy"})->Args({2, 0})->Args({4, 0})->Args({2, 1})->Args({4, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderCanvas)->ArgNames({"zoom"})->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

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
        std::printf("%s: %.1f us, memcpy of the frame %.1f us, ratio %.2f\n", name.c_str(), timing.real_seconds * 1e6,
                    memcpy_time->real_seconds * 1e6, timing.real_seconds / memcpy_time->real_seconds);
    }
    return 0;
}
