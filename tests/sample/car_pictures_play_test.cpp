// A player's car rendered into its frame set over the sample title, end to
// end: on the race setup screen's members, with the player's own 3D view and
// the boot stream's canvas, the sample's player car (of the sample's part
// models, with no frame set yet) in the first player's folder. Pictures are
// checked by their golden hashes, the straight frame's mask against its
// picture's pixels, and the stage as it shows the canvas while the set is
// written.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "easel/picture_files/picture_file.h"
#include "engine/actors/stage/spatial_actor.h"
#include "engine/runtime/shell/player_app.h"
#include "platform/paths.h"
#include "sample/cars.h"
#include "tests/support/golden_frames.h"
#include "tests/support/hit_mask_file_builder.h"
#include "tests/support/temp_root.h"
#include "tests/support/title_run.h"
#include "title/framework/proxies/picture_files.h"
#include "title/race/collision/hit_mask.h"
#include "title/tracks/car_picture_pre_render.h"

namespace vardo {
namespace {

using platform::RecordedFrame;
using test_support::GoldenFrame;
using test_support::IndexedPicture;
using test_support::Step;

constexpr const char* kRaceSetup = "scr_8x12";
constexpr int kPlayerSlot = 0;

// The run's picture writer, which takes a snapshot of the stage as the
// straight picture is saved: the stage was redrawn with the canvas showing
// it just before.
class SnapshotAtStraightPicture final : public PictureFiles {
public:
    explicit SnapshotAtStraightPicture(std::function<void()> snapshot) : snapshot_(std::move(snapshot)) {}

    bool WritePictureFile(const std::string& path, const Bitmap& bitmap) override {
        if (path.ends_with(".028")) snapshot_();
        return vardo::WritePictureFile(path, bitmap);
    }
    std::unique_ptr<MemoryBitmap> ReadPictureFile(const std::string& path) override {
        return vardo::ReadPictureFile(path);
    }

private:
    std::function<void()> snapshot_;
};

// The picture file in the stage's colours; none when it does not read.
std::optional<IndexedPicture> PictureOf(const std::string& path, const platform::DevicePalette& palette) {
    std::unique_ptr<MemoryBitmap> bitmap = vardo::ReadPictureFile(path);
    if (bitmap == nullptr) return std::nullopt;
    IndexedPicture picture{bitmap->Width(), bitmap->Height(), {}, palette};
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) picture.indices.push_back(bitmap->GetPixel(Point(x, y)));
    }
    return picture;
}

// The mask file of the picture's non-zero pixels, with the picture at the
// place given, from the file's layout.
std::vector<uint8_t> MaskFileOf(const IndexedPicture& picture, Point at) {
    const int16_t words_per_row = HitMask::WordsPerRow(picture.width);
    std::vector<uint32_t> words(static_cast<size_t>(picture.height) * static_cast<size_t>(words_per_row), 0u);
    int16_t widest = 0;
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            if (picture.IndexAt(x, y) == 0) continue;
            words[static_cast<size_t>(y * words_per_row + x / 32)] |= 0x80000000u >> (x % 32);
            widest = std::max<int16_t>(widest, static_cast<int16_t>(x / 32));
        }
    }
    return test_support::HitMaskFileBuilder()
        .Header(at.x, at.y, picture.height, picture.width, words_per_row, widest)
        .Words(words)
        .Build();
}

class CarPicturesPlayTest : public test_support::TitleRun {};

TEST_F(CarPicturesPlayTest, APlayersCarIsRenderedThroughThe3DViewIntoItsFrameSet) {
    // A player's folder as the sign-in leaves it.
    sample::SampleTitleOptions options;
    options.user_files = {{"USER0\\INFO", std::string(PlayerFiles::kUserInfoBytes, '\0')}};
    BootAt(kRaceSetup, options);
    std::optional<RecordedFrame> shown;
    Rect canvas_bounds;
    SnapshotAtStraightPicture writer([&] {
        shown = Snapshot();
        const auto* canvas = dynamic_cast<const SpatialActor*>(ActorNamed(CarPicturePreRender::kCanvasName));
        if (canvas != nullptr) canvas_bounds = canvas->Bounds();
    });

    bool complete = false;
    std::map<std::string, std::optional<IndexedPicture>> pictures;
    std::string mask;
    std::vector<Step> steps;
    steps.push_back({"the race setup", Displayed(kRaceSetup), [&] {
                         PlayerFiles& files = Document()->player_files;
                         files.SetPlayerFolder(PlayerFiles::PlayerSlotFolder(kPlayerSlot));
                         Car car = sample::PlayerCar();
                         ASSERT_TRUE(car.WriteFile(PlayerFiles::PlayerSlotFolder(kPlayerSlot) + "1.car"));
                         files.ScanCars();
                         const int index = files.CarCount() - 1;
                         ASSERT_EQ(files.CarFilePath(index, ".car"), car.body.path);

                         CarPicturePreRender render(*DocumentScreen());
                         render.CreatePictureTools();
                         complete = render.RenderCarPictures(index, 0);
                         for (const char* suffix : {".028", ".042", ".059", ".065", ".066"}) {
                             pictures[suffix] = PictureOf(files.CarPicturePath(index, suffix), host_.screen.Palette());
                         }
                         mask = test_support::TempRoot::Read(
                             *platform::Paths().ToHost(files.CarPicturePath(index, ".b28")));
                         Quit();
                     }});
    EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
    EXPECT_TRUE(boxes_.Shown().empty());
    ASSERT_TRUE(complete);

    const GoldenFrame golden[] = {
        {"straight_028", 0x26ae6f8a83d47f32ull},
        {"rolled_and_pitched_042", 0x38790ea62d38b365ull},
        {"lifted_jump_059", 0xa049136b484bff60ull},
        {"crash_065", 0xff0f2018dd54e3acull},
    };
    for (const GoldenFrame& frame : golden) {
        const std::string suffix = "." + std::string(frame.name.substr(frame.name.size() - 3));
        ASSERT_TRUE(pictures[suffix]) << suffix;
        test_support::ExpectGoldenFrame(*pictures[suffix], frame);
    }
    // Crash poses 30 and 31 are one pose.
    ASSERT_TRUE(pictures[".066"]);
    EXPECT_EQ(pictures[".066"]->indices, pictures[".065"]->indices);

    const IndexedPicture& straight = *pictures[".028"];
    EXPECT_EQ(straight.width, CarPicturePreRender::kViewerSize);
    EXPECT_GT(std::count_if(straight.indices.begin(), straight.indices.end(), [](uint8_t i) { return i != 0; }), 1000)
        << "the car is drawn";
    const std::vector<uint8_t> expected =
        MaskFileOf(straight, Point(CarPicturePreRender::kCanvasX, CarPicturePreRender::kCanvasY));
    EXPECT_EQ(mask, std::string(expected.begin(), expected.end()));

    // The canvas on the stage at (142, 130), showing the straight picture.
    EXPECT_EQ(canvas_bounds, Rect(CarPicturePreRender::kCanvasX, CarPicturePreRender::kCanvasY,
                                  CarPicturePreRender::kViewerSize, CarPicturePreRender::kViewerSize));
    ASSERT_TRUE(shown);
    test_support::ExpectGoldenFrame(*shown, {"canvas_on_the_stage", 0x0bf55621ca7ada9bull});
}

}  // namespace
}  // namespace vardo
