// The install's copy of a models tree (CopyFolderTree through the system's
// file operations: a new file a target, renamed once complete) over a
// 200 MB tree of mixed file sizes, against std::filesystem::copy_file of
// the same files into the same folders.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "setup/install_run/folder_copy.h"
#include "setup/install_run/install_files.h"

namespace {

namespace fs = std::filesystem;

// The source and the target both lie under root, so removing root clears everything the run made.
// The paths in files hold no root, so the same entry names a file on either side of the copy.
struct Tree {
    fs::path root;
    fs::path source;
    fs::path target;
    std::vector<fs::path> files;  // relative to the source
    uint64_t bytes = 0;
};

// 20 files of 5 MB, 200 of 400 KB and 2,000 of 10 KB in 20 folders.
const Tree& Sample() {
    static const Tree tree = [] {
        Tree made;
        std::string pattern = (fs::temp_directory_path() / "vardo-copy-bench-XXXXXX").string();
        // mkdtemp writes the folder's final name over the X's in place, so the string must be
        // writable and root is taken from it only afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        made.root = pattern;
        made.source = made.root / "models";
        made.target = made.root / "target";
        // The sizes are in binary units: 100 MB, about 78 MB and about 19.5 MB, which main prints
        // as 198 MB in 2,220 files.
        const struct {
            int count;
            size_t bytes;
        } kinds[] = {{20, 5u << 20}, {200, 400u << 10}, {2000, 10u << 10}};
        std::string block;
        int serial = 0;
        for (const auto& kind : kinds) {
            block.assign(kind.bytes, '\0');
            for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>((i * 131 + kind.bytes) & 0xFF);
            for (int n = 0; n < kind.count; ++n, ++serial) {
                // The serial runs on across the three sizes, so no name repeats and each of the 20
                // folders gets 1 large, 10 middle and 100 small files; serial 20, the first of 400
                // KB, becomes f0/m20.dat.
                const fs::path relative = fs::path("f" + std::to_string(serial % 20)) / ("m" + std::to_string(serial) + ".dat");
                fs::create_directories(made.source / relative.parent_path());
                std::ofstream(made.source / relative, std::ios::binary).write(block.data(), static_cast<std::streamsize>(block.size()));
                made.files.push_back(relative);
                made.bytes += kind.bytes;
            }
        }
        return made;
    }();
    return tree;
}

void BM_StdCopyFile(benchmark::State& state) {
    const Tree& tree = Sample();
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass starts without a target, so neither copy meets files left by the pass before;
        // the removal stays out of the time.
        fs::remove_all(tree.target);
        state.ResumeTiming();
        for (const fs::path& file : tree.files) {
            // Called for every file and timed, though only the first file of a folder has one to
            // create.
            fs::create_directories(tree.target / file.parent_path());
            fs::copy_file(tree.source / file, tree.target / file, fs::copy_options::overwrite_existing);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * tree.bytes));
}

void BM_CopyFolderTree(benchmark::State& state) {
    const Tree& tree = Sample();
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(tree.target);
        state.ResumeTiming();
        vardo::setup::CopyRecord record;
        if (vardo::setup::CopyFolderTree(vardo::setup::SystemFiles(), tree.target.string(), tree.source.string(), {},
                                         record) != 0) {
            // Any result but 0 marks the run as failed, and the loop must then be left by hand.
            state.SkipWithError("the copy failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * tree.bytes));
}

// The minimum time becomes part of the benchmark's name, so changing it here means changing the
// names main looks up.
BENCHMARK(BM_StdCopyFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CopyFolderTree)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const Tree& tree = Sample();  // made before the timing starts
    vardo::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double ratio = reporter.Ratio("BM_CopyFolderTree/min_time:2.000", "BM_StdCopyFile/min_time:2.000");
    if (ratio > 0.0) {
        std::printf("tree of %.0f MB in %zu files: CopyFolderTree against std::filesystem::copy_file, ratio %.2f\n",
                    static_cast<double>(tree.bytes) / (1 << 20), tree.files.size(), ratio);
    }
    // The early return above comes before the tree is made, so it leaves no folder behind.
    fs::remove_all(tree.root);
    return 0;
}
