#pragma once
// The console report of Google Benchmark that also keeps each benchmark's
// time per iteration, so a benchmark program can print the ratios of its
// runs against a baseline measured in the same run.

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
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

    // Seconds per iteration of a benchmark by its reported name, when it ran.
    std::optional<double> Seconds(const std::string& name) const {
        const auto found = seconds.find(name);
        if (found == seconds.end()) return std::nullopt;
        return found->second;
    }

    std::map<std::string, double> seconds;
};

}  // namespace vardo::bench
