#pragma once
// The console report of Google Benchmark that also keeps each benchmark's
// time per iteration, so a benchmark program can print ratios against its
// baseline once every run is done.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace vardo::bench {

class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                seconds[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Seconds per iteration, by benchmark name.
    std::map<std::string, double> seconds;
};

}  // namespace vardo::bench
