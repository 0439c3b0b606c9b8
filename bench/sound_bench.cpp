// Sound work against plain copies of the same bytes: decoding 10 s of ADPCM
// against a memcpy of the decoded bytes, and mixing eight voices into output
// buffers against a memcpy of the output. The last lines give the ratios.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/memcpy_baseline.h"
#include "bench/ratio_reporter.h"
#include "engine/devices/sound/adpcm.h"
#include "engine/devices/sound/sound_mixing.h"
#include "tests/support/sound_builder.h"

namespace {

// Each sound benchmark is paired with a memcpy of as many bytes as it is meant to produce, so
// their ratio shows the cost beyond moving the data. The inputs are generated sine tones, prepared
// outside the timed loops. After the run, main looks the timings up by benchmark name and prints
// the ratio and the goals.
constexpr uint32_t kSeconds = 10;
constexpr uint32_t kSamples = 22050 * kSeconds;
constexpr int kVoices = 8;
// One output buffer of the wave player: 5000 16-bit samples.
constexpr uint32_t kOutputSamples = 5000;

const std::vector<uint8_t>& Adpcm() {
    static const std::vector<uint8_t> block =
        vardo::test_support::EncodeAdpcm(vardo::test_support::SineWave(440.0, 0.5, kSeconds));
    return block;
}

void BM_CopyDecodedBytes(benchmark::State& state) { vardo::bench::TimeMemcpy(state, kSamples * 2); }

void BM_DecodeAdpcm(benchmark::State& state) {
    const std::vector<uint8_t>& source = Adpcm();
    // Each source byte holds two samples and each decodes to 16 bits, so the output needs four
    // bytes per source byte. The decoder is given the sample count, hence the factor of 2 there.
    std::vector<uint8_t> out(source.size() * 4);
    for (auto _ : state) {
        vardo::DecodeAdpcm(source.data(), out.data(), static_cast<uint32_t>(source.size() * 2), false);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}

void BM_CopyOutputBuffer(benchmark::State& state) { vardo::bench::TimeMemcpy(state, kOutputSamples * 2); }

void BM_MixEightVoices(benchmark::State& state) {
    std::vector<std::vector<uint8_t>> voices;
    for (int v = 0; v < kVoices; ++v) {
        // At the 22050 samples a second used for kSamples, 0.25 s gives about 5512 samples, enough
        // for the 5000 mixed from each voice.
        const std::vector<int16_t> tone = vardo::test_support::SineWave(200.0 + 50 * v, 0.2, 0.25);
        voices.push_back(vardo::test_support::Pcm16Bytes(tone, vardo::ByteOrder::LittleEndian));
    }
    std::vector<uint8_t> out(kOutputSamples * 2);
    for (auto _ : state) {
        // Mixing adds to what the buffer holds, so without clearing it the voices would pile up
        // from one iteration to the next. The clearing is part of the measured time.
        std::memset(out.data(), 0, out.size());
        for (const auto& voice : voices) vardo::MixSamples(out.data(), 16, voice.data(), 16, kOutputSamples);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}

BENCHMARK(BM_CopyDecodedBytes);
BENCHMARK(BM_DecodeAdpcm);
BENCHMARK(BM_CopyOutputBuffer);
BENCHMARK(BM_MixEightVoices);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Adpcm();  // encoded before the timing starts
    vardo::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    using vardo::bench::Goal;
    const auto* decoding = reporter.Find("BM_DecodeAdpcm");
    std::printf("ADPCM decoding of %u s against a memcpy of the decoded bytes: ratio %.2f\n", kSeconds,
                reporter.Ratio("BM_DecodeAdpcm", "BM_CopyDecodedBytes"));
    // This goal is a rate, not a ratio: two samples per ADPCM byte over the seconds of one decode.
    // A block of 110250 bytes is 220500 samples, so decoding it in 735 us just reaches 300. A
    // missing timing passes 0, printed as not measured.
    vardo::bench::PrintGoal("ADPCM decoding, million samples a second",
                            decoding != nullptr && decoding->real_seconds > 0.0
                                ? static_cast<double>(Adpcm().size() * 2) / decoding->real_seconds / 1e6
                                : 0.0,
                            Goal::kAtLeast, 300);
    vardo::bench::PrintGoal("mixing 8 voices / memcpy of the output buffer",
                            reporter.Ratio("BM_MixEightVoices", "BM_CopyOutputBuffer"), Goal::kAtMost, 60);
    return 0;
}
