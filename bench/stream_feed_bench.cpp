// Feeding and parsing a large stream against a plain read of the same file.
//
// The stream (about 64 MB of chunks of mixed sizes, some of them for no
// handler) is made by the test builders in a private temporary folder. The
// feed runs at rate 0, so it reads one 131072-byte block per clock pass, and
// its handlers take every body into a buffer as a real consumer would. The
// plain read moves the same file through a buffer of the same size. Both
// print their throughput; the last line gives the ratio of their times.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "engine/runtime/events/clock.h"
#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/events/events.h"
#include "engine/runtime/streams/feed_listener.h"
#include "engine/runtime/streams/stream_feed.h"
#include "engine/runtime/streams/stream_registry.h"
#include "tests/support/stream_file_builder.h"

namespace {

using vardo::ByteOrder;

constexpr uint32_t kBlockSize = 131072;
constexpr size_t kStreamBytes = 64u << 20;
constexpr uint16_t kStreamId = 1;

// Takes each body into a buffer it keeps, like a media actor's handler.
class ConsumingHandler final : public vardo::ChunkHandler {
public:
    explicit ConsumingHandler(const char* id) { SetChunkId(vardo::FourCC(id)); }

    int BeginChunk(uint8_t*& body, uint32_t size) override {
        if (buffer_.size() < size) buffer_.resize(size);
        body = buffer_.data();
        return 0;
    }
    void ChunkComplete(uint8_t* body, uint32_t size, const vardo::ChunkInfo&) override {
        bytes += size;
        if (size > 0) checksum += body[size - 1];
    }
    void EndChunk(uint8_t*, uint32_t) override {}

    uint64_t bytes = 0;
    uint64_t checksum = 0;

private:
    std::vector<uint8_t> buffer_;
};

class EndWatcher final : public vardo::FeedListener {
public:
    void StreamOpened(uint16_t, uint32_t, uint32_t) override {}
    void BlockStarted(uint16_t, uint32_t) override {}
    void StreamEnded(uint16_t) override { ended = true; }
    void StreamClosed(uint16_t) override {}
    bool ended = false;
};

// The stream file, made once for every benchmark and removed at exit.
class BenchStream {
public:
    BenchStream() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vardo-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        folder_ = pattern;
        path_ = folder_ / "big.stm";

        vardo::StreamFileBuilder stream(ByteOrder::LittleEndian);
        stream.Rate(0);
        const size_t sizes[] = {3, 100, 1000, 4097, 16384, 65535, 200000, 0, 777, 1u << 20};
        const char* const ids[] = {"snd1", "img1", "mov1", "skip"};  // nobody handles "skip"
        std::vector<uint8_t> body;
        size_t written = 0;
        for (size_t i = 0; written < kStreamBytes; ++i) {
            body.assign(sizes[i % std::size(sizes)], static_cast<uint8_t>(i));
            stream.Chunk(ids[i % std::size(ids)], body);
            written += body.size() + 8 + (body.size() & 1);
        }
        stream.WriteTo(path_);
        size_ = std::filesystem::file_size(path_);
    }
    ~BenchStream() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    const std::filesystem::path& Path() const { return path_; }
    uint64_t Size() const { return size_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path path_;
    uint64_t size_ = 0;
};

const BenchStream& Stream() {
    static const BenchStream stream;
    return stream;
}

void BM_PlainRead(benchmark::State& state) {
    const BenchStream& stream = Stream();
    std::vector<uint8_t> buffer(kBlockSize);
    for (auto _ : state) {
        const int fd = ::open(stream.Path().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            state.SkipWithError("cannot open the stream file");
            return;
        }
        uint64_t checksum = 0;
        ssize_t got = 0;
        while ((got = ::read(fd, buffer.data(), buffer.size())) > 0) checksum += buffer[static_cast<size_t>(got) - 1];
        ::close(fd);
        benchmark::DoNotOptimize(checksum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.Size()));
}

void BM_FeedAndParse(benchmark::State& state) {
    const BenchStream& stream = Stream();
    vardo::ListenerRegistry listeners;
    vardo::EventLoop loop;
    vardo::Clock clock;
    clock.Register();
    vardo::StreamRegistry registry;
    registry.Files().AddFile(1, stream.Path().string(), false);
    registry.Directory().AddStream(kStreamId, 1, 0);
    ConsumingHandler sound("snd1"), image("img1"), movie("mov1");
    registry.RegisterChunkHandler(&sound);
    registry.RegisterChunkHandler(&image);
    registry.RegisterChunkHandler(&movie);

    for (auto _ : state) {
        EndWatcher watcher;
        vardo::StreamFeed* feed = registry.OpenFeed(kStreamId, 0, kBlockSize);
        feed->Listeners().Subscribe(&watcher);
        feed->Start();
        // One block per clock pass, as the main loop would run it.
        while (!watcher.ended) {
            clock.Tick();
            loop.DispatchEvents();
        }
        feed->Listeners().Unsubscribe(&watcher);
        registry.CloseFeed(feed);
    }
    benchmark::DoNotOptimize(sound.checksum + image.checksum + movie.checksum);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.Size()));
}

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_FeedAndParse)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Stream();  // made before the timing starts
    vardo::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto* plain = reporter.Find("BM_PlainRead/min_time:0.500");
    const auto* fed = reporter.Find("BM_FeedAndParse/min_time:0.500");
    if (plain != nullptr && fed != nullptr && plain->real_seconds > 0.0) {
        std::printf("stream of %.1f MB: feed and parse %.1f ms, plain read %.1f ms, ratio %.2f\n",
                    static_cast<double>(Stream().Size()) / (1 << 20), fed->real_seconds * 1e3,
                    plain->real_seconds * 1e3, fed->real_seconds / plain->real_seconds);
    }
    vardo::bench::PrintGoal("feeding and parsing / a plain read",
                            reporter.Ratio("BM_FeedAndParse/min_time:0.500", "BM_PlainRead/min_time:0.500"),
                            vardo::bench::Goal::kAtMost, 1.25);
    return 0;
}
