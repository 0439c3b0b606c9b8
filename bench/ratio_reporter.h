#pragma once
// A console reporter that also keeps the time per iteration of every
// benchmark it reports, so that a benchmark program can print the ratio of
// two of them (our code against a baseline measured in the same run). With
// --benchmark_repetitions it keeps each benchmark's fastest repetition, the
// one that other work on the machine disturbed least.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace vardo::bench {

class RatioReporter final : public benchmark::ConsoleReporter {
public:
    struct Timing {
        double real_seconds = 0.0;  // wall-clock time per iteration
        double cpu_seconds = 0.0;   // CPU time per iteration
    };

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0) {
                const double iterations = static_cast<double>(run.iterations);
                const Timing timing{run.real_accumulated_time / iterations, run.cpu_accumulated_time / iterations};
                const auto [kept, first] = timings.try_emplace(run.benchmark_name(), timing);
                if (!first && timing.cpu_seconds < kept->second.cpu_seconds) kept->second = timing;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The wall-clock time of `name` over that of `baseline`; 0 when either is
    // missing.
    double Ratio(const std::string& name, const std::string& baseline) const {
        const Timing* measured = Find(name);
        const Timing* base = Find(baseline);
        if (measured == nullptr || base == nullptr || base->real_seconds <= 0.0) return 0.0;
        return measured->real_seconds / base->real_seconds;
    }

    // The timing of a benchmark by its reported name, or null when it did not run.
    const Timing* Find(const std::string& name) const {
        const auto found = timings.find(name);
        return found != timings.end() ? &found->second : nullptr;
    }

    std::map<std::string, Timing> timings;
};

// One of the last lines of a benchmark: a figure beside its goal, such as
//   goal: keyed picture / memcpy of the frame 1.83 (<= 2: met)
// A figure of 0 is one that was not measured (its benchmark did not run).
enum class Goal { kAtMost, kAtLeast };

inline void PrintGoal(const char* figure, double value, Goal goal, double bound) {
    const char* const sign = goal == Goal::kAtMost ? "<=" : ">=";
    if (value <= 0.0) {
        std::printf("goal: %s not measured (%s %g)\n", figure, sign, bound);
        return;
    }
    const bool met = goal == Goal::kAtMost ? value <= bound : value >= bound;
    std::printf("goal: %s %.3g (%s %g: %s)\n", figure, value, sign, bound, met ? "met" : "not met");
}

}  // namespace vardo::bench
