// A canvas's pictures through the picture-file service, end to end: a file
// made by the builder is loaded into a canvas actor through its proxy,
// saved to another file and read back.
#include "easel/picture_files/picture_file_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "easel/picture_files/picture_file.h"
#include "engine/actors/text/canvas_actor.h"
#include "tests/easel/picture_files/picture_fixtures.h"
#include "tests/support/picture_file_builder.h"
#include "tests/support/temp_root.h"
#include "tests/support/title_test_host.h"
#include "title/framework/proxies/visual_proxies.h"

namespace vardo {
namespace {

using Bytes = std::vector<uint8_t>;
using test_support::GridOf;
using test_support::RecordingTarget;
using test_support::TempRoot;
using test_support::TitleTestHost;

// The test drives one canvas actor by name through its proxy and compares three things with the
// same expected grid: the actor's picture, the bytes of the saved file and the picture read back
// from it. Paths on C: lead into the temporary root's drive_c folder, where the test also writes
// and reads files directly. The service must be alive throughout, as it is what
// PictureFiles::Instance() answers.
constexpr uint16_t kGarage = 30;

class CanvasPicturesTest : public ::testing::Test {
protected:
    CanvasPicturesTest() {
        host_.DeclareScreen(kGarage, "scr_8x21");
        canvas_actor_ = dynamic_cast<CanvasActor*>(host_.AddEngineActor(
            "cvs_8x21_car", kGarage, CanvasActor::kTypeId,
            [](uint16_t id, LoadedContext* context) { return std::make_unique<CanvasActor>(id, context); }));
        canvas_actor_->SetRect(Rect(0, 0, 64, 48));
        canvas_actor_->Activate();
        // Saving does not succeed in a folder that is missing, so this one has to exist before the
        // test saves into it.
        std::filesystem::create_directories(root_.DriveC() / "cars");
    }

    TitleTestHost host_;
    TempRoot root_;
    RecordingTarget owner_{host_, "owner"};
    // Borrowed from the host, so it is good only as long as host_ lives.
    CanvasActor* canvas_actor_ = nullptr;
    PictureFileService files_;
};

TEST_F(CanvasPicturesTest, ALoadedPictureIsSavedAsItWasLoaded) {
    ASSERT_NE(canvas_actor_, nullptr);
    ASSERT_EQ(PictureFiles::Instance(), &files_);
    PixelGrid image(12, 5);
    for (int32_t y = 0; y < image.height; ++y) {
        // Four equal pixels start each row, and after them each differs from its neighbour by one,
        // so the run-length data holds both a run and single values.
        for (int32_t x = 0; x < image.width; ++x) image.At(x, y) = static_cast<uint8_t>(x < 4 ? 0 : 10 + x + y);
    }
    PictureWords words = PictureWords::Plain(12, 5, 12, 1);
    // The stored 12 x 5 piece sits at (7, 3) in a picture of 30 x 9. It ends at column 18 and row
    // 7, so there is a margin on every side, which must load as 0.
    words.full_width = 30;
    words.full_height = 9;
    words.x = 7;
    words.y = 3;
    root_.Write("drive_c/cars/floppy.msp",
                [&] {
                    const Bytes file = PictureFileBuilder().Record(words).Data(EncodeRunLength(image)).Build();
                    return std::string(file.begin(), file.end());
                }());
    PixelGrid expected(30, 9);
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) expected.At(7 + x, 3 + y) = image.At(x, y);
    }

    CanvasProxy canvas("cvs_8x21_car", &owner_, nullptr);
    ASSERT_TRUE(canvas.LoadPicture("C:\\cars\\floppy.msp"));
    ASSERT_NE(canvas_actor_->Picture(), nullptr);
    // Loading gives the actor the picture's full size in place of its 64 x 48, not the size of the
    // stored piece.
    EXPECT_EQ(canvas_actor_->Bounds(), Rect(0, 0, 30, 9));
    EXPECT_EQ(GridOf(*canvas_actor_->Picture()), expected);

    ASSERT_TRUE(canvas.SavePicture("C:\\cars\\car.msp"));
    // The whole picture is saved raw, not as the run-length piece it came from. Each row takes 32
    // bytes: 30 pixels and 2 of padding, which reading back must drop again to give a width of 30.
    EXPECT_EQ(TempRoot::Read(root_.DriveC() / "cars" / "car.msp"),
              [&] {
                  const Bytes file = RawPictureFile(expected, 32);
                  return std::string(file.begin(), file.end());
              }());
    const auto back = ReadPictureFile("C:\\cars\\car.msp");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Width(), 30);
    EXPECT_EQ(back->Height(), 9);
    EXPECT_EQ(GridOf(*back), expected);

    // The canvas still holds a picture that has just been saved, so the folder alone makes this
    // fail.
    EXPECT_FALSE(canvas.SavePicture("C:\\no such folder\\car.msp"));
}

}  // namespace
}  // namespace vardo
