#pragma once
// The baseline most benchmarks measure their work against in the same run:
// a memcpy of a frame's bytes (or of any other count) between two buffers
// of its own. A benchmark registers the one it needs by name:
//
//   using vardo::bench::BM_FrameMemcpy;
//   BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMicrosecond);

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace vardo::bench {

inline constexpr size_t kFramePixels = size_t{640} * 480;

// One memcpy of `bytes` an iteration.
inline void TimeMemcpy(benchmark::State& state, size_t bytes) {
    std::vector<uint8_t> from(bytes, 7);
    std::vector<uint8_t> to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// The 640 x 480 frame of palette indices.
inline void BM_FrameMemcpy(benchmark::State& state) { TimeMemcpy(state, kFramePixels); }
// The same frame as 32-bit pixels.
inline void BM_MemcpyOf32BitFrame(benchmark::State& state) { TimeMemcpy(state, kFramePixels * 4); }

}  // namespace vardo::bench
