/*
 * Drives SdlMessageBoxes through a temporary log file, first with SDL's video stopped and then on
 * the dummy driver, and checks BoxTextLines on plain strings. The log is read once, after the last
 * box, so its lines also prove the order of the calls.
 */
#include "platform/sdl/sdl_message_boxes.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace vardo::platform {
namespace {

// The rewind is also what lets a stream just written to be read. The int keeps a 0xFF byte apart
// from EOF.
std::string Contents(std::FILE* file) {
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
    return text;
}

// Without a display to show them on, the boxes only leave their line and
// take their default button, so a run without a user never waits.
TEST(SdlMessageBoxesTest, WithoutADisplayEachBoxIsALineAndItsDefaultButton) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::FILE* log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    SdlMessageBoxes boxes(log);
    EXPECT_FALSE(SdlMessageBoxes::CanShowBoxes()) << "SDL's video is not running";
    EXPECT_EQ(boxes.Show(MessageBoxKind::kError, false, "Vardo Speedline", "Install is required."),
              MessageBoxAnswer::kOk);

    // SDL picks its driver here, so the variable must be set before this call.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    EXPECT_FALSE(SdlMessageBoxes::CanShowBoxes()) << "the dummy driver has no display";
    // The line break in this text becomes a space in the log.
    EXPECT_EQ(boxes.Show(MessageBoxKind::kRetryCancel, false, "Vardo Speedline", "Insert the disc\nthen Retry"),
              MessageBoxAnswer::kCancel);
    EXPECT_EQ(boxes.Show(MessageBoxKind::kOkCancel, false, "Vardo Speedline", "Remove it?"), MessageBoxAnswer::kOk)
        << "a question's first button";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);

    EXPECT_EQ(Contents(log), "Vardo Speedline: Install is required.\nVardo Speedline: Insert the disc then Retry\n"
                             "Vardo Speedline: Remove it?\n");
    std::fclose(log);
}

TEST(SdlMessageBoxesTest, AWindowsLineEndIsOneLineBreak) {
    EXPECT_EQ(BoxTextLines("head\r\n\r\n    * a mouse"), "head\n\n    * a mouse");
    EXPECT_EQ(BoxTextLines("one\ntwo\r"), "one\ntwo\r") << "only the pair is a Windows line end";
    // The first \r stays and the pair after it becomes \n; the \r\n this forms is not converted
    // again.
    EXPECT_EQ(BoxTextLines("\r\r\n"), "\r\n");
}

}  // namespace
}  // namespace vardo::platform
