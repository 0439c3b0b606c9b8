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

    // The time of `name` over the time of `baseline`; 0 when either is missing.
    double Ratio(const std::string& name, const std::string& baseline) const {
        const auto measured = seconds.find(name);
        const auto base = seconds.find(baseline);
        if (measured == seconds.end() || base == seconds.end() || base->second <= 0.0) return 0.0;
        return measured->second / base->second;
    }

    // Seconds per iteration, by benchmark name.
    std::map<std::string, double> seconds;
};

}  // namespace vardo::bench
