// Drawing full-screen pictures into a 640 x 480 frame against a memcpy of
// the same 8-bit frame: a run-length picture of mixed runs, literals and
// skips, and a keyed picture (a quarter of it colour 0). The last lines give
// each draw's time as a ratio of the memcpy's.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "bench/ratio_reporter.h"
#include "engine/devices/pictures/bitmap.h"
#include "engine/devices/pictures/blit.h"
#include "tests/support/picture_builder.h"

namespace {

// One generated grid is encoded both ways, and each benchmark draws its own encoding over the same
// destination frame, so the two draws start from the same pixels and differ in format. Shared
// holds the bitmaps, and main calls it first so that building them stays out of the timings. The
// reporter collects the times, which main then looks up by benchmark name.
constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;

// Bands of nothing (skipped), long runs and noise (literals), shifting from row to row.
vardo::PixelGrid FrameGrid() {
    vardo::PixelGrid grid(kWidth, kHeight, 0);
    uint32_t noise = 12345;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            // Bands are 40 pixels wide and repeat every 160; every third row moves them one pixel
            // left. At x = 39 the band is 0 in row 0 but 1 in row 3, as (39 + 1) / 40 is 1.
            const int32_t band = ((x + y / 3) / 40) % 4;
            noise = noise * 1103515245u + 12345u;
            // Noise stays within 1 to 254 and runs within 10 to 16, so 0 comes only from band 0. A
            // run's colour depends on y alone, which keeps it constant along the row.
            grid.At(x, y) = band == 0 ? 0 : band == 1 ? static_cast<uint8_t>(10 + y % 7)
                                                      : static_cast<uint8_t>(1 + (noise >> 16) % 254);
        }
    }
    return grid;
}

std::unique_ptr<vardo::MemoryBitmap> BitmapOver(vardo::BitmapType type, int16_t stride,
                                                const std::vector<uint8_t>& bytes) {
    // The bytes are copied into a buffer that the bitmap then owns, so callers can pass a
    // temporary vector.
    auto buffer = std::make_unique<vardo::PixelBuffer>(bytes.size());
    std::memcpy(buffer->Data(), bytes.data(), bytes.size());
    return std::make_unique<vardo::MemoryBitmap>(vardo::BitmapInfo{kWidth, kHeight, type, stride, nullptr},
                                                 std::move(buffer));
}

struct Pictures {
    std::unique_ptr<vardo::MemoryBitmap> frame = BitmapOver(vardo::BitmapType::kRaw, kWidth,
                                                            std::vector<uint8_t>(kWidth * kHeight, 0));
    std::unique_ptr<vardo::MemoryBitmap> run_length;
    std::unique_ptr<vardo::MemoryBitmap> keyed;

    Pictures() {
        const vardo::PixelGrid grid = FrameGrid();
        run_length = BitmapOver(vardo::BitmapType::kRunLength, 0, vardo::EncodeRunLength(grid));
        keyed = BitmapOver(vardo::BitmapType::kKeyed, kWidth, vardo::EncodeRawRows(grid, kWidth));
    }
};

Pictures& Shared() {
    static Pictures pictures;
    return pictures;
}

using vardo::bench::BM_FrameMemcpy;

void BM_RunLengthPicture(benchmark::State& state) {
    Pictures& pictures = Shared();
    for (auto _ : state) {
        vardo::DrawBitmap(vardo::Point(0, 0), *pictures.run_length, 1.0, nullptr, pictures.frame.get());
        // Makes the compiler treat the frame's bytes as read, so the drawing can't be optimised
        // away.
        benchmark::ClobberMemory();
    }
}

void BM_KeyedPicture(benchmark::State& state) {
    Pictures& pictures = Shared();
    for (auto _ : state) {
        vardo::DrawBitmap(vardo::Point(0, 0), *pictures.keyed, 1.0, nullptr, pictures.frame.get());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunLengthPicture)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyedPicture)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Shared();  // made before the timing starts
    vardo::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto* memcpy_time = reporter.Find("BM_FrameMemcpy");
    // A benchmark filter can leave out the memcpy; with nothing to divide by, the summary is
    // dropped and the exit code is still 0.
    if (memcpy_time == nullptr || memcpy_time->real_seconds <= 0.0) return 0;
    std::printf("run-length picture of %zu bytes\n", Shared().run_length->DataSize());
    for (const char* name : {"BM_RunLengthPicture", "BM_KeyedPicture"}) {
        const auto* found = reporter.Find(name);
        if (found == nullptr) continue;
        std::printf("%s: %.1f us, memcpy of the frame %.1f us\n", name, found->real_seconds * 1e6,
                    memcpy_time->real_seconds * 1e6);
    }
    using vardo::bench::Goal;
    // Ratio gives 0 when a timing is missing, and PrintGoal prints that as not measured. At 30 us
    // against 20 us the figure is 1.5, which meets the bound of 2.
    vardo::bench::PrintGoal("run-length picture / memcpy of the 8-bit frame",
                            reporter.Ratio("BM_RunLengthPicture", "BM_FrameMemcpy"), Goal::kAtMost, 2);
    vardo::bench::PrintGoal("keyed picture / memcpy of the 8-bit frame",
                            reporter.Ratio("BM_KeyedPicture", "BM_FrameMemcpy"), Goal::kAtMost, 2);
    return 0;
}
