/*
 * Checks a recorded picture against a named hash and looks at what the check leaves behind. A
 * match writes no picture, while a mismatch reports a failure and saves a PNG in a folder named
 * after the running test. A switch in the environment makes the check print a new table line
 * instead. The fixture points the output at its own temporary folder, and the saved PNG is read
 * back through libpng to compare its size and single pixels.
 */
#include "tests/support/golden_frames.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <fstream>

#include "tests/support/temp_root.h"

namespace vardo::test_support {
namespace {

// Paints a 5 by 5 square at (10, 10) in palette entry 7, so x and y from 10 to 14 are orange and
// the rest keeps entry 0, which is black. The frame is returned by value because the screen ends
// with this function.
platform::RecordedFrame OneFrame() {
    platform::HeadlessStageScreen screen(true);
    platform::DevicePalette palette{};
    palette[7] = {255, 128, 0};
    screen.SetPalette(palette);
    screen.FillRect({10, 10, 5, 5}, 7);
    screen.Present();
    return screen.Frames().back();
}

// Reads a PNG back: its size, and the colour of one pixel.
bool ReadPixel(const std::filesystem::path& path, int x, int y, platform::DeviceColour& colour, int& width,
               int& height) {
    png_image image{};
    // libpng's simplified reader expects a zeroed structure with its version set before the file
    // is opened.
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
    // Asking for RGB makes libpng convert to three bytes per pixel. It must be set before the next
    // line, since PNG_IMAGE_SIZE works from the format.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) return false;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    // Rows are packed without gaps, as the stride 0 above asks. In a picture 30 wide, pixel (5, 6)
    // starts at byte (6 * 30 + 5) * 3 = 555. The point must lie inside the picture.
    const size_t at = (static_cast<size_t>(y) * image.width + x) * 3;
    colour = {pixels[at], pixels[at + 1], pixels[at + 2]};
    return true;
}

class GoldenFramesTest : public ::testing::Test {
protected:
    // Clears the print switch as well, because a value inherited from the shell would turn the
    // expected failures into printed lines.
    void SetUp() override {
        ::setenv("VARDO_TEST_OUTPUT", root.Path().c_str(), 1);
        ::unsetenv("VARDO_PRINT_GOLDEN");
    }
    void TearDown() override { ::unsetenv("VARDO_TEST_OUTPUT"); }

    TempRoot root;
};

TEST_F(GoldenFramesTest, AMatchPassesAndWritesNothing) {
    const platform::RecordedFrame frame = OneFrame();
    ExpectGoldenFrame(frame, {"match", frame.hash});
    EXPECT_FALSE(std::filesystem::exists(TestOutputFolder() / "match.png"));
}

TEST_F(GoldenFramesTest, AMismatchFailsAndWritesThePicture) {
    const platform::RecordedFrame frame = OneFrame();
    // Flipping the lowest bit gives a hash that surely differs. The macro passes only if the
    // statement makes one non-fatal failure containing this text.
    EXPECT_NONFATAL_FAILURE(ExpectGoldenFrame(frame, {"changed", frame.hash ^ 1}), "frame \"changed\" has hash 0x");
    const std::filesystem::path picture = root.Path() / "GoldenFramesTest.AMismatchFailsAndWritesThePicture" /
                                          "changed.png";
    platform::DeviceColour colour;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadPixel(picture, 12, 12, colour, width, height));
    EXPECT_EQ(width, platform::kStageWidth);
    EXPECT_EQ(height, platform::kStageHeight);
    EXPECT_EQ(colour, (platform::DeviceColour{255, 128, 0}));
    // Column 9 is just left of the square, so this catches a picture that is shifted or filled all
    // over.
    ASSERT_TRUE(ReadPixel(picture, 9, 12, colour, width, height));
    EXPECT_EQ(colour, (platform::DeviceColour{0, 0, 0}));
}

TEST_F(GoldenFramesTest, ATrueColourPictureIsCheckedAndWrittenAtItsOwnSize) {
    platform::TrueColourPicture picture(30, 20, platform::Rgb(0, 0, 255));
    picture.Fill({4, 5, 2, 2}, platform::Rgb(255, 128, 0));
    ExpectGoldenFrame(picture, {"match", platform::PictureHash(picture)});
    // The true-colour picture is 30 by 20, so a writer that assumed the stage size would fail the
    // checks below.
    EXPECT_NONFATAL_FAILURE(ExpectGoldenFrame(picture, {"dialog", 1}), "frame \"dialog\" has hash 0x");
    const std::filesystem::path written =
        root.Path() / "GoldenFramesTest.ATrueColourPictureIsCheckedAndWrittenAtItsOwnSize" / "dialog.png";
    platform::DeviceColour colour;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadPixel(written, 5, 6, colour, width, height));
    EXPECT_EQ(width, 30);
    EXPECT_EQ(height, 20);
    EXPECT_EQ(colour, (platform::DeviceColour{255, 128, 0}));
    ASSERT_TRUE(ReadPixel(written, 3, 6, colour, width, height));
    EXPECT_EQ(colour, (platform::DeviceColour{0, 0, 255}));
}

TEST_F(GoldenFramesTest, TheSwitchPrintsTheNewHashInsteadOfFailing) {
    ::setenv("VARDO_PRINT_GOLDEN", "1", 1);
    const platform::RecordedFrame frame = OneFrame();
    ::testing::internal::CaptureStdout();
    // The hash 0 is there to mismatch. No failure macro surrounds the call, so a reported failure
    // would fail this test.
    ExpectGoldenFrame(frame, {"step 3", 0});
    const std::string printed = ::testing::internal::GetCapturedStdout();
    ::unsetenv("VARDO_PRINT_GOLDEN");
    char expected[64];
    // The hash is padded to 16 digits. The line is 35 characters long, so 64 bytes hold it and its
    // terminator.
    std::snprintf(expected, sizeof expected, "{\"step 3\", 0x%016llxull},\n", static_cast<unsigned long long>(frame.hash));
    EXPECT_EQ(printed, expected);
}

}  // namespace
}  // namespace vardo::test_support
