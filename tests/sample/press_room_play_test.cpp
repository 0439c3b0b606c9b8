// The sample's press room played end to end through the end-to-end kit, on
// the recording printer: from the trophy room through its door into the
// press room, where the introduction plays on the first visit; each
// category's first page has its golden frame; the cars page and the
// second-place news page with its "?" are printed, one sheet each, with
// their golden hashes. No proxy of the room is unbound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/shell/player_app.h"
#include "platform/true_colour_picture.h"
#include "sample/sample_title.h"
#include "tests/support/golden_frames.h"
#include "tests/support/picture_file_builder.h"
#include "tests/support/title_run.h"
#include "title/framework/screens/root_document.h"
#include "title/records/awards.h"
#include "title/records/car.h"
#include "title/screens/press/press_room_screen.h"
#include "title/screens/trophy/trophy_room_screen.h"

namespace vardo {
namespace {

using platform::RecordedFrame;
using test_support::GoldenFrame;
using test_support::Step;
using Names = std::vector<std::string>;
using P = PressRoomScreen;
using T = TrophyRoomScreen;

constexpr const char* kTrophyRoom = "scr_8x40";
constexpr const char* kPressRoom = "scr_8x41";

// Player 0 holds the most crashes.
constexpr const char* kAwards =
    "[Top10]\n"
    "[FAS]\nT=60\nN=VARDO JOE\nU=-1\n"
    "[FF]\nT=600\nN=POPS\nU=-1\n"
    "[LR]\nT=3000\nN=THADD\nU=-1\n"
    "[MC]\nC=14\nN=ANA\nU=0\n"
    "[PW]\nN=ANA\nU=0\n";

// A printed sheet as a picture, for its golden hash.
platform::TrueColourPicture SheetPicture(const platform::RecordingPrintBackend::Sheet& sheet) {
    // The sheet holds palette indices, so each one is looked up in the sheet's own palette, and a
    // changed palette alters the golden hash just as a changed pixel does.
    platform::TrueColourPicture picture(sheet.width, sheet.height);
    for (int32_t y = 0; y < sheet.height; ++y) {
        for (int32_t x = 0; x < sheet.width; ++x) {
            const platform::DeviceColour colour = sheet.palette[sheet.At(x, y)];
            // Packs a colour as red, green, blue from the high byte down: red 1, green 2, blue 3
            // become 0x010203.
            picture.Set(x, y, (uint32_t{colour.red} << 16) | (uint32_t{colour.green} << 8) | colour.blue);
        }
    }
    return picture;
}

// The player's own car: its picture, a frame round a block, and its file,
// whose statistics the cars page shows.
std::string CarPictureFile() { return FramedBlockPictureFile(356, 260, Rect(80, 60, 200, 140)); }
// Returns void because ASSERT_TRUE needs that. A failed write leaves this helper only, and the
// step that called it carries on. The file shares the stem "1" and the slot 0 folder with the
// picture placed before the boot.
void WriteOwnCar() {
    Car car;
    car.body.parts[kEngine].model_name = "e101all";
    car.body.parts[kEngine].stats = {75, 100, 100, 80, 0};
    ASSERT_TRUE(car.WriteFile(PlayerFiles::PlayerSlotFolder(0) + "1.car"));
}

class PressRoomPlayTest : public test_support::TitleRun {
protected:
    // Null whenever another screen is the document, as it is in the trophy room, so conditions
    // that can be polled early test it before using it.
    P* Room() const { return dynamic_cast<P*>(DocumentScreen()); }
    std::function<bool()> CategoryShows(PressCategory category) {
        // The category is captured by value because the condition is called long after this
        // function has returned.
        return [this, category] { return Room() != nullptr && Room()->ActiveCategory() == category; };
    }
    std::function<bool()> Printed(size_t sheets) {
        // The count is the total over the whole run, so the first print waits for 1 and the second
        // for 2. Waiting for the handle's clip to stop as well keeps the next click from landing
        // while it still moves.
        return [this, sheets] { return printer_.Sheets().size() >= sheets && !IsPlaying(P::kHandleName); };
    }
};

// The body first builds a list of steps, each with a name, a condition to wait for and an action,
// and nothing in it happens until Play. The actions write into locals captured by reference, which
// therefore have to outlive Play.
TEST_F(PressRoomPlayTest, FromTheTrophyRoomThroughEachCategoryAndTwoPrints) {
    sample::SampleTitleOptions options;
    options.user_files = {{"Awards.ini", kAwards}, {"USER0\\1.msp", CarPictureFile()}};
    BootAt(kTrophyRoom, options);
    // A placeholder that is not empty, so the later comparison with an empty list fails if the
    // step that fills it never ran.
    Names unbound{"not looked at"};
    bool introduced = false;
    std::vector<std::pair<std::string, RecordedFrame>> frames;
    // Called once for each step that waits, giving each its own condition, so that a page has time
    // to be drawn before its snapshot.
    const auto drawn = [&] { return SecondsLater(0.3); };
    std::vector<Step> steps;
    steps.push_back({"the trophy room", ProbeShows(kTrophyRoom), [&] {
                         RootDocument& document = *Document();
                         document.current_player_slot = 0;
                         document.current_player_name = "ANA";
                         document.player_files.SetPlayerFolder(PlayerFiles::PlayerSlotFolder(0));
                         // The car file has to exist before the scan below, or the catalogue would
                         // not list it.
                         WriteOwnCar();
                         // The player's car is the own one, after the
                         // sample's stock, other players' and opponents' cars.
                         document.player_files.ScanCars();
                         // Indices start at 0, so the last of 12 cars is 11. The count is right
                         // only after the scan.
                         document.player_car.catalogue_index =
                             static_cast<int16_t>(document.player_files.CarCount() - 1);
                         // The last race: the player finished second.
                         document.award_results.kind = kOnlySecondFinishedAward;
                     }});
    // Pointing at the door comes first, and the click waits until the gears' clip is playing.
    steps.push_back({"the opening", ClipEnded(T::kOpeningName), [&] { PointAt(CentreOf(T::kDoorName)); }});
    steps.push_back({"the door open", [] { return IsPlaying(T::kGearsName); }, [&] { Click(T::kDoorName); }});
    steps.push_back({"the press room", ProbeShows(kPressRoom), [&] { unbound = UnboundProxies(); }});
    steps.push_back({"the introduction", ClipEnded(P::kIntroName), [&] {
                         introduced = true;
                         Click("hsp_8x41_racer");
                     }});
    // An empty action makes this a pure wait: the drawing delay is a separate step that follows
    // once the category is active.
    steps.push_back({"the cars", CategoryShows(kCarsCategory), [] {}});
    steps.push_back({"the cars drawn", drawn(), [&] {
                         frames.emplace_back("press room cars", Snapshot());
                         Click("hsp_8x41_print");
                     }});
    steps.push_back({"the cars printed", Printed(1), [&] { Click("hsp_8x41_track"); }});
    // Each row's click leads to the category of the row after it, and the last one to the news,
    // which is handled apart because two of its pages are visited. Reordering the rows means
    // relinking the clicks and reordering the golden frames.
    const struct {
        PressCategory category;
        const char* frame;
        const char* next;
    } pages[] = {
        {kTrackCategory, "press room track", "hsp_8x41_vardo"},
        {kBrandCategory, "press room brand", "hsp_8x41_trophy"},
        {kTrophiesCategory, "press room trophies", "hsp_8x41_newspaper"},
    };
    for (const auto& page : pages) {
        steps.push_back({"a category", CategoryShows(page.category), [] {}});
        // The row is copied into the action, since the loop variable is gone by the time Play runs
        // it.
        steps.push_back({"its first page drawn", drawn(), [&, page] {
                             frames.emplace_back(page.frame, Snapshot());
                             Click(page.next);
                         }});
    }
    steps.push_back({"the news", CategoryShows(kNewsCategory), [] {}});
    steps.push_back({"the most crashes drawn", drawn(), [&] {
                         frames.emplace_back("press room news", Snapshot());
                         Click("hsp_8x41_right");
                     }});
    // Pages count from 0, so one click to the right of the first page gives 1.
    steps.push_back({"the second place", [this] { return Room() != nullptr && Room()->PageOf(kNewsCategory) == 1; },
                     [] {}});
    steps.push_back({"the second place drawn", drawn(), [&] {
                         frames.emplace_back("press room news, second place", Snapshot());
                         Click("hsp_8x41_print");
                     }});
    steps.push_back({"the news printed", Printed(2), [&] { Quit(); }});
    EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
    EXPECT_TRUE(boxes_.Shown().empty());
    EXPECT_EQ(ScreensShown(), (Names{kTrophyRoom, kPressRoom}));
    EXPECT_EQ(unbound, Names{});
    EXPECT_TRUE(introduced);

    const GoldenFrame golden[] = {
        {"press room cars", 0xb802241dfd3067deull},
        {"press room track", 0x4f2b2a400527c5caull},
        {"press room brand", 0xb09098c081610150ull},
        {"press room trophies", 0xe03cde53063b4addull},
        {"press room news", 0x903b55d906b5e9a8ull},
        {"press room news, second place", 0xb404024eb5510e3full},
    };
    // Stops the test on a mismatch, because the loop indexes both lists with the same number.
    ASSERT_EQ(frames.size(), std::size(golden));
    for (size_t frame = 0; frame < frames.size(); ++frame) {
        // Names are compared as well as hashes, so a missing or swapped snapshot shows up as such
        // and not just as a wrong picture.
        EXPECT_EQ(frames[frame].first, golden[frame].name);
        test_support::ExpectGoldenFrame(frames[frame].second, golden[frame]);
    }

    const auto& jobs = printer_.Jobs();
    // Each press of print makes a job of its own, in the order pressed: the cars page, then the
    // news page.
    ASSERT_EQ(jobs.size(), 2u);
    const GoldenFrame sheets[] = {{"printed cars page", 0xa37092a862266fdeull}, {"printed second-place news page", 0xb317ebec1809134bull}};
    for (size_t job = 0; job < jobs.size(); ++job) {
        EXPECT_EQ(jobs[job].orientation, platform::PrintOrientation::kPortrait);
        ASSERT_EQ(jobs[job].sheets.size(), 1u);
        test_support::ExpectGoldenFrame(SheetPicture(jobs[job].sheets[0]), sheets[job]);
    }
}

}  // namespace
}  // namespace vardo
