// The screen kit's placeholder builder, played by the player: a title of one
// context built from a table with a row of every kind comes up with every
// actor of its table, each as the row authored it, in the kit's media, and
// its probe showing; a row over the probe is refused.
#include "tests/support/placeholder_screen.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/actors/media/sound_actor.h"
#include "engine/actors/media/sprite_movie_actor.h"
#include "engine/actors/media/stream_movie_actor.h"
#include "engine/actors/media/timer_actor.h"
#include "engine/actors/pictures/image_actor.h"
#include "engine/actors/scrolling/camera_actor.h"
#include "engine/actors/stage/hotspot_actor.h"
#include "engine/actors/stage/stage_actor.h"
#include "engine/actors/text/canvas_actor.h"
#include "engine/actors/text/font_actor.h"
#include "engine/actors/text/text_actor.h"
#include "engine/runtime/shell/player_app.h"
#include "sample/title_builder.h"
#include "tests/support/screen_probe.h"
#include "tests/support/title_run.h"

namespace vardo {
namespace {

using test_support::AssetKind;
using test_support::AssetRow;
using test_support::Step;

// One table of asset rows is turned into a title on disk, played, and compared with what came up.
// Table feeds both BuildPlaceholderScreen, through WriteOneScreenTitle, and the checks, so the
// rows and the expected values must change together. The title's files have to be written before
// Play; a single step then copies actor state and pixels into locals while the screen is up, and
// the expectations read those locals after the run. The rules test plays nothing: it calls the
// builder directly and looks for std::logic_error.
constexpr const char* kScreen = "scr_8x21";
constexpr int16_t kContext = 200;
constexpr int16_t kContextStream = 3;
// Stream ids double as file ids in the header below, so the movie's streams are numbered from 10
// to stay clear of the context's 3.
constexpr int16_t kFirstMovieStream = 10;

// The rows are built once and shared by reference. The pixel positions read in the first test are
// worked out from these rectangles, so moving a row means moving its sample point too.
const std::vector<AssetRow>& Table() {
    using enum AssetKind;
    static const std::vector<AssetRow> rows = {
        {.kind = kPicture, .name = "img_8x21_background", .rect = titles::kStageRect, .layer = 100},
        {.kind = kPicture, .name = "img_8x21_frame", .rect = {100, 60, 200, 100}, .layer = 50, .takes_mouse = true,
         .hole = Rect(50, 25, 100, 50)},
        // Black all over, in front of the background: colour 0 of the
        // first shows, of the second lets the background through.
        {.kind = kPicture, .name = "img_8x21_shade", .rect = {500, 380, 40, 40}, .layer = 60, .opaque = true,
         .picture = PixelGrid(40, 40, 0)},
        {.kind = kPicture, .name = "img_8x21_veil", .rect = {550, 380, 40, 40}, .layer = 60,
         .picture = PixelGrid(40, 40, 0)},
        {.kind = kSprite, .name = "spr_8x21_wheel", .rect = {320, 60, 60, 60}, .layer = 40, .visible = false,
         .sequences = {{7, 3}, {8, 2}}},
        {.kind = kSprite, .name = "spr_8x21_light", .rect = {400, 60, 40, 40}, .layer = 40, .frames = 5},
        {.kind = kMovie, .name = "mov_8x21_demo", .rect = {40, 200, 160, 120}, .layer = 30, .visible = false,
         .seconds = 0.5},
        {.kind = kSound, .name = "snd_8x21_talk", .seconds = 0.5},
        {.kind = kTimer, .name = "tmr_8x21_tick", .period = 0.25},
        {.kind = kText, .name = "text_8x21_name", .rect = {240, 200, 200, 30}, .layer = 20, .takes_mouse = true,
         .horizontal = 1, .max_length = 12, .text = "Vardo"},
        {.kind = kCanvas, .name = "cvs_8x21_monitor", .rect = {460, 200, 120, 90}, .layer = 20},
        {.kind = kHotspot, .name = "hsp_8x21_go", .rect = {460, 320, 80, 40}, .takes_mouse = true},
        {.kind = kStage, .name = "stg_8x21_window", .rect = {40, 340, 200, 100}, .layer = 10,
         .wrap = Size(200, 400)},
        {.kind = kPicture, .name = "img_8x21_inside", .rect = {0, 0, 200, 400}, .stage = "stg_8x21_window"},
        {.kind = kCamera, .name = "cam_8x21_view", .rect = {0, 0, 200, 100}, .stage = "stg_8x21_window",
         .view = Point(0, 50)},
    };
    return rows;
}

// Adds to the kit's run a title written from the table, in place of the sample title that BootAt
// would set up.
class PlaceholderScreenTest : public test_support::TitleRun {
protected:
    // A title of the one context, its screen a stand-in.
    void WriteOneScreenTitle() {
        test_support::PlaceholderScreen screen =
            test_support::BuildPlaceholderScreen({kScreen, kContext, kFirstMovieStream, Table()});
        // The folder must exist before the loop below writes the first stream file into it.
        std::filesystem::create_directories(TitleFolder());
        titles::TitleHeaderSpec header;
        header.actor_count = 400;
        header.files = {{titles::kBootFileId, titles::kBootFileName},
                        {titles::kProfileFileId, titles::kProfileFileName},
                        {kContextStream, sample::kContextFileName}};
        // Each stream entry gives the stream's id and then the id of the file that holds it, so
        // every file id used here must also stand in the file list above.
        header.streams = {{titles::kBootStreamId, titles::kBootFileId, 0},
                          {titles::kProfileStreamId, titles::kProfileFileId, 0},
                          {kContextStream, kContextStream, 0}};
        // Streams that the builder keeps apart from the context get a file each, with the stream's
        // id as the file's id. Both header lists must be complete before the boot stream is made
        // from the header further down.
        for (const auto& own : screen.own_streams) {
            header.files.push_back({own.stream_id, own.file_name});
            header.streams.push_back({own.stream_id, own.stream_id, 0});
            own.stream.WriteTo(TitleFolder() / own.file_name);
        }
        header.contexts = {{kContext, kContextStream, kScreen, {}}};
        // The title has one context, so it is paired with itself.
        header.screen_pairs = {{kContext, kContext}};
        titles::BootStream(header, kContext, test_support::PlaceholderColours()).WriteTo(BootStreamPath());
        // Nothing is added to this builder: the header lists a profile file, so one is written
        // even though it holds no streams.
        StreamFileBuilder(titles::kTitleOrder).WriteTo(TitleFolder() / titles::kProfileFileName);
        screen.context.WriteTo(TitleFolder() / sample::kContextFileName);
        titles::WriteInstallSetting((TitleFolder() / sample::kContextFileName).string());
    }

    // Gives null both when no actor has the name and when the actor is of another class. The
    // checks skip a null and leave the local at its start value, so a row that became the wrong
    // kind of actor fails its expectation instead of crashing the run.
    template <typename T>
    static T* Named(std::string_view name) {
        return dynamic_cast<T*>(ActorNamed(name));
    }
};

TEST_F(PlaceholderScreenTest, EveryRowBecomesItsActorAsAuthored) {
    WriteOneScreenTitle();
    // An empty list is also the expected result, so this check alone would pass if the step never
    // ran; the probe's name, empty until the step sets it, shows that it did.
    std::vector<std::string> missing;
    std::string probe;
    // Start values are picked to differ from the fixed results: the shade must turn from 1 to 0
    // and the frame from 0 to 254. The flags below follow the same rule, so a value that is never
    // read cannot pass.
    uint8_t frame_pixel = 0, hole_pixel = 1, camera_pixel = 0, shade_pixel = 1, veil_pixel = 0;
    std::vector<uint16_t> wheel_segments;
    int32_t wheel_cels = 0, light_cels = 0;
    bool wheel_shown = true, light_shown = false, movie_shown = true, attached = false;
    std::string text;
    bool text_has_font = false;
    bool picture_takes_mouse = false, hotspot_takes_mouse = false;
    std::vector<Step> steps;
    steps.push_back({"the screen", Displayed(kScreen), [&] {
                         for (const AssetRow& row : Table()) {
                             if (ActorNamed(row.name) == nullptr) missing.push_back(row.name);
                         }
                         // A screen without a probe reads as "none", which fails the comparison by
                         // name.
                         probe = std::string(ProbedScreen().value_or("none"));
                         const platform::StagePicture& picture = host_.screen.Picture();
                         // One pixel in from the frame picture's corner at (100, 60), so it falls
                         // on the border and not on the fill.
                         frame_pixel = picture.At(101, 61);
                         // The hole is given relative to its picture: 100 + 50 and 60 + 25 put its
                         // corner at (150, 85), and with a size of 100 by 50 its middle is (200,
                         // 110).
                         hole_pixel = picture.At(200, 110);
                         // The middle of the stage's window: 40 + 100 and 340 + 50. The picture
                         // inside fills the whole 200 by 400 surface, so its colour is expected
                         // here wherever the camera looks.
                         camera_pixel = picture.At(140, 390);
                         // The middles of the two 40 by 40 squares. Both are filled with colour 0
                         // and differ only in the opaque flag, so different results here come from
                         // that flag.
                         shade_pixel = picture.At(520, 400);
                         veil_pixel = picture.At(570, 400);
                         if (const auto* wheel = Named<SpriteMovieActor>("spr_8x21_wheel")) {
                             for (const auto& segment : wheel->Segments()) wheel_segments.push_back(segment.id);
                             wheel_cels = wheel->Cels()->Count();
                             wheel_shown = wheel->IsShown();
                         }
                         if (const auto* light = Named<SpriteMovieActor>("spr_8x21_light")) {
                             light_cels = light->Cels()->Count();
                             light_shown = light->IsShown();
                         }
                         if (const auto* movie = Named<StreamMovieActor>("mov_8x21_demo")) movie_shown = movie->IsVisible();
                         if (const auto* name = Named<TextActor>("text_8x21_name")) {
                             text = name->Text().ToStdString();
                             // A font that is attached but lacks the letters would still show
                             // nothing, so the first letter of the row's text is looked up as
                             // well.
                             text_has_font = name->Font() != nullptr && name->Font()->FindGlyph('V') != nullptr;
                         }
                         if (const auto* camera = Named<CameraActor>("cam_8x21_view")) attached = camera->IsAttached();
                         if (const auto* frame = Named<ImageActor>("img_8x21_frame")) {
                             picture_takes_mouse = frame->IsMouseEnabled();
                         }
                         if (const auto* go = Named<HotspotActor>("hsp_8x21_go")) hotspot_takes_mouse = go->IsMouseEnabled();
                         Quit();
                     }});
    EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
    EXPECT_TRUE(boxes_.Shown().empty());

    EXPECT_EQ(missing, std::vector<std::string>{});
    EXPECT_EQ(probe, kScreen) << "the background covers the stage, so it carries the probe";
    EXPECT_EQ(frame_pixel, 254) << "the frame of a framed rectangle";
    EXPECT_EQ(hole_pixel, test_support::PlaceholderColourEntry("img_8x21_background"))
        << "the background shows through the hole";
    EXPECT_EQ(camera_pixel, test_support::PlaceholderColourEntry("img_8x21_inside"))
        << "the stage's picture, seen through its camera";
    EXPECT_EQ(shade_pixel, 0) << "an opaque picture draws its colour 0";
    EXPECT_EQ(veil_pixel, test_support::PlaceholderColourEntry("img_8x21_background"))
        << "any other picture's colour 0 is see-through";
    // The row authors only sequences 7 and 8; the two further ids are expected after them, in this
    // order.
    EXPECT_EQ(wheel_segments, (std::vector<uint16_t>{7, 8, 1200, 1201}));
    // Three cels of sequence 7 and two of sequence 8; the further segments add none.
    EXPECT_EQ(wheel_cels, 5);
    EXPECT_EQ(light_cels, 5);
    EXPECT_FALSE(wheel_shown);
    EXPECT_TRUE(light_shown);
    EXPECT_FALSE(movie_shown);
    EXPECT_EQ(text, "Vardo");
    EXPECT_TRUE(text_has_font);
    EXPECT_TRUE(attached);
    EXPECT_TRUE(picture_takes_mouse);
    EXPECT_TRUE(hotspot_takes_mouse);
}

// No title is played here, so the plain TEST form is enough: the builder refuses a bad table by
// throwing before anything is written.
TEST(PlaceholderScreenRulesTest, NothingButAFullStagePictureMayCoverTheProbe) {
    using enum AssetKind;
    // Builds a table of a single row with no background, so whether it throws depends on that row
    // alone.
    const auto build = [](AssetRow row) {
        return test_support::BuildPlaceholderScreen({kScreen, kContext, kFirstMovieStream, {row}});
    };
    EXPECT_THROW(build({.kind = kPicture, .name = "img_8x21_corner", .rect = {600, 440, 40, 40}}), std::logic_error);
    // Small rows count too: this one covers only x 630 to 633 and y 470 to 473.
    EXPECT_THROW(build({.kind = kSprite, .name = "spr_8x21_corner", .rect = {630, 470, 4, 4}}), std::logic_error);
    // Only a picture or a movie carries the probe: what else covers the
    // stage covers the probe too.
    EXPECT_THROW(build({.kind = kSprite, .name = "spr_8x21_all", .rect = titles::kStageRect}), std::logic_error);
    EXPECT_THROW(build({.kind = kText, .name = "txt_8x21_all", .rect = titles::kStageRect}), std::logic_error);
    // A row in a stage covers the probe where its stage's window does.
    const auto build_rows = [](std::vector<AssetRow> rows) {
        return test_support::BuildPlaceholderScreen({kScreen, kContext, kFirstMovieStream, std::move(rows)});
    };
    // Its window lies where the refused corner picture lay. The next two cases share it, so only
    // the row inside decides the outcome.
    const AssetRow corner_stage = {.kind = kStage, .name = "stg_8x21_corner", .rect = {600, 440, 40, 40}};
    // The inner rectangle is in the stage's own coordinates: (0, 0) there is (600, 440) on the
    // screen, which brings the picture over the probe.
    EXPECT_THROW(build_rows({corner_stage, {.kind = kPicture, .name = "img_8x21_in", .rect = {0, 0, 40, 40},
                                            .stage = "stg_8x21_corner"}}),
                 std::logic_error);
    EXPECT_NO_THROW(build_rows({corner_stage, {.kind = kHotspot, .name = "hsp_8x21_in", .rect = {0, 0, 40, 40},
                                               .stage = "stg_8x21_corner"}}))
        << "a stage that holds nothing drawn";
    // The reverse case: the inner rectangle would cover the corner if taken as screen coordinates,
    // but the window ends at x 240 and y 440, so nothing of it reaches the probe.
    EXPECT_NO_THROW(build_rows({{.kind = kStage, .name = "stg_8x21_window", .rect = {40, 340, 200, 100}},
                                {.kind = kPicture, .name = "img_8x21_in", .rect = {600, 440, 40, 40},
                                 .stage = "stg_8x21_window"}}))
        << "the stage's window lies clear of the probe";
    EXPECT_NO_THROW(build({.kind = kHotspot, .name = "hsp_8x21_all", .rect = titles::kStageRect}))
        << "a hotspot draws nothing";
    // Eight pixels narrower than the refused picture: its last column is 631. With the sprite at
    // 630 to 633 refused, the guarded area must begin at column 632 or 633.
    EXPECT_NO_THROW(build({.kind = kPicture, .name = "img_8x21_near", .rect = {600, 440, 32, 40}}));
    // A full-stage picture of the row's own carries the probe as a framed
    // rectangle does, since nothing refuses it for covering the probe.
    const AssetRow own = {.kind = kPicture, .name = "img_8x21_own", .rect = titles::kStageRect,
                          .picture = PixelGrid(640, 480, 1)};
    const PixelGrid drawn = test_support::PlaceholderPicture(kScreen, own);
    EXPECT_EQ(drawn.At(test_support::kProbeCentre.x, test_support::kProbeCentre.y), test_support::ProbeEntry(kScreen));
    EXPECT_EQ(drawn.At(0, 0), 1) << "the rest is the row's picture";
    // The kind and the screen's code are dropped from the front; a name without them comes back
    // whole.
    EXPECT_EQ(test_support::ShortAssetName("img_8xb1_Background"), "Background");
    EXPECT_EQ(test_support::ShortAssetName("background"), "background");
    // The pictures' colours are never the probes'.
    for (const char* name : {"img_8x21_a", "img_8x21_b", "spr_8x21_c", "mov_8x21_d"}) {
        // Entries from kFirstProbeEntry up identify screens, so a picture filled with one of them
        // could be mistaken for a probe.
        EXPECT_LT(test_support::PlaceholderColourEntry(name), test_support::kFirstProbeEntry) << name;
    }
}

}  // namespace
}  // namespace vardo
