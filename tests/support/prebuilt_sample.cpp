#include "tests/support/prebuilt_sample.h"

#include <cstdio>
#include <optional>
#include <string_view>

namespace vardo::test_support {
namespace {

// The fingerprint of the prebuilt sample this program was built with.
constexpr std::string_view kBuiltFingerprint =
#include VARDO_PREBUILT_SAMPLE_FINGERPRINT
    ;

// The build's prebuilt sample when it matches; empty otherwise (said once).
const std::filesystem::path& MatchingPrebuiltSample() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path prebuilt = VARDO_PREBUILT_SAMPLE;
        if (sample::PrebuiltSampleFingerprint(prebuilt) == kBuiltFingerprint) return prebuilt;
        std::fprintf(stderr, "The prebuilt sample in %s is missing or not this program's: titles are built anew.\n",
                     prebuilt.c_str());
        return std::filesystem::path();
    }();
    return folder;
}

}  // namespace

sample::SampleTitleOptions WithPrebuiltSample(sample::SampleTitleOptions options) {
    options.prebuilt = MatchingPrebuiltSample();
    return options;
}

}  // namespace vardo::test_support
