#pragma once
// The golden-frame check of tests that draw: each frame a headless screen
// recorded, or each true-colour picture a headless dialog window presented,
// is compared by its hash with a table in the test. A frame that
// does not match fails the test, naming the hash it has, and is written as a
// PNG picture into the test's output folder (test-output/<suite>.<test>/ in
// the build folder, or under $VARDO_TEST_OUTPUT when set) to be looked at.
//
// After a deliberate change of what is drawn, run the test with
// VARDO_PRINT_GOLDEN=1: it prints each frame's table line with its new hash
// instead of failing, to be pasted into the test.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/headless_stage_screen.h"
#include "platform/true_colour_picture.h"
#include "tests/support/frame_png.h"

namespace vardo::test_support {

// One frame of a test's table: its name (also its PNG's) and its hash.
struct GoldenFrame {
    std::string_view name;
    uint64_t hash = 0;
};

inline std::filesystem::path TestOutputFolder() {
    const char* root = std::getenv("VARDO_TEST_OUTPUT");
    std::filesystem::path folder = root != nullptr && root[0] != '\0' ? std::filesystem::path(root)
                                                                       : std::filesystem::path(VARDO_TEST_OUTPUT_DIR);
    if (const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info()) {
        std::string name = std::string(test->test_suite_name()) + "." + test->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        folder /= name;
    }
    return folder;
}

inline bool PrintingGoldenFrames() {
    const char* print = std::getenv("VARDO_PRINT_GOLDEN");
    return print != nullptr && print[0] != '\0' && std::string_view(print) != "0";
}

// Frames of the stage (8-bit, in their palette), 8-bit pictures of any
// size and true-colour pictures.
template <typename Frame>
void ExpectGoldenFrameOf(const Frame& frame, uint64_t hash, const GoldenFrame& golden) {
    if (PrintingGoldenFrames()) {
        std::printf("{\"%.*s\", 0x%016llxull},\n", static_cast<int>(golden.name.size()), golden.name.data(),
                    static_cast<unsigned long long>(hash));
        return;
    }
    if (hash == golden.hash) return;
    const std::filesystem::path folder = TestOutputFolder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path picture = folder / (std::string(golden.name) + ".png");
    const bool written = WriteFramePng(frame, picture);
    char found[19];
    std::snprintf(found, sizeof found, "0x%016llx", static_cast<unsigned long long>(hash));
    ADD_FAILURE() << "frame \"" << golden.name << "\" has hash " << found << "ull; "
                  << (written ? "written to " + picture.string() : "its PNG could not be written to " + picture.string());
}

inline void ExpectGoldenFrame(const platform::RecordedFrame& frame, const GoldenFrame& golden) {
    ExpectGoldenFrameOf(frame, frame.hash, golden);
}

inline void ExpectGoldenFrame(const IndexedPicture& picture, const GoldenFrame& golden) {
    ExpectGoldenFrameOf(picture, IndexedPictureHash(picture), golden);
}

inline void ExpectGoldenFrame(const platform::TrueColourPicture& picture, const GoldenFrame& golden) {
    ExpectGoldenFrameOf(picture, platform::PictureHash(picture), golden);
}

}  // namespace vardo::test_support
