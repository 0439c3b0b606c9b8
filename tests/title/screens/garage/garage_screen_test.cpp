// The garage on the title test host, its 3D view a recording one, over a
// private user-data folder and install tree: the poses, the turntable's
// circles, the return button by what is open, a click on a monitor slot,
// a load from drive A: that fails, and the car saved over its own files or
// as a new set.
#include "title/screens/garage/garage_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/title/screens/garage/garage_test_fixture.h"
#include "title/framework/proxies/cycle_timer.h"
#include "title/framework/proxies/media_proxies.h"
#include "title/framework/scene/recurrent_scheduler.h"

namespace vardo {
namespace {

using namespace garage_test;

std::string Numbers(std::initializer_list<float> values) {
    std::string text;
    for (const float value : values) {
        // "%g" keeps six significant digits and drops trailing zeros, so 30.0f is logged as "30"
        // and a small angle as "0.0418879". The expected lines below are written in that form. A
        // float in this format with its leading space stays well below 32 characters.
        char number[32];
        std::snprintf(number, sizeof number, "%s%g", text.empty() ? "" : " ", value);
        text += number;
    }
    return text;
}

// The view's scene calls, one line each: the frame ("car" for none, else
// "camera") and the values.
class RecordingViewer final : public ViewerProxy {
public:
    // The log is held by reference, so it has to outlive the viewer. The fixture passes its own
    // view_, which is declared before the document and so is destroyed after it.
    RecordingViewer(GarageScreen& garage, Lines& log)
        : ViewerProxy(G::kViewerName, &garage, garage, nullptr, 0, 0, 640, 480, G::kViewerLayer, 0, 0), log_(log) {}

    // The scene calls are recorded and reported as done without going to the base class, so the
    // log holds what the garage asked for, in the order it asked.
    bool SetOrientation(float dx, float dy, float dz, float ux, float uy, float uz, const ViewerFrame* frame) override {
        log_.push_back("orient " + Frame(frame) + " " + Numbers({dx, dy, dz, ux, uy, uz}));
        return true;
    }
    bool AddRotation(float x, float y, float z, float angle, const ViewerFrame* frame) override {
        log_.push_back("turn " + Frame(frame) + " " + Numbers({x, y, z, angle}));
        return true;
    }
    bool SetPosition(float x, float y, float z, const ViewerFrame* frame) override {
        log_.push_back("place " + Frame(frame) + " " + Numbers({x, y, z}));
        return true;
    }
    int32_t RenderToBitmap(int32_t first, int32_t last) override {
        log_.push_back("render " + std::to_string(first) + ".." + std::to_string(last));
        return 0;
    }

private:
    // A null frame stands for the car itself. Any other frame is logged as the camera, without
    // telling one frame from another.
    static std::string Frame(const ViewerFrame* frame) { return frame == nullptr ? "car" : "camera"; }
    Lines& log_;
};

// A car whose first part's name claims 300 bytes.
std::string LongNameCar() {
    // Four zero bytes, then the length as a 32-bit integer in the machine's byte order, then 400
    // characters. As 400 is more than the claimed 300, the bytes for the name are all there, and a
    // reader can't reject the file just because it ends inside the name.
    std::string bytes(4, '\0');
    const int32_t length = 300;
    bytes.append(reinterpret_cast<const char*>(&length), sizeof length);
    return bytes + std::string(400, 'x');
}

// A car of the title's own parts.
Car SomeCar() {
    Car car;
    car.body.parts[kFrontBody].model_name = "f201all";
    car.body.parts[kFrontBody].model_index = 5;
    return car;
}

class GarageScreenTest : public GarageTest {
protected:
    // The base class gets the function that makes the viewer and calls it when a garage is
    // created, handing over view_ as the log. The tests then read the scene calls from view_.
    GarageScreenTest()
        : GarageTest([](GarageScreen& garage, Lines& view) { return std::make_unique<RecordingViewer>(garage, view); }) {
        // The host stands in for the engine here, so it needs an answer ready when the garage asks
        // whether a member's hotspot takes the mouse. All of them say yes.
        for (const G::MemberNames& member : G::kMembers) {
            host_.Answer(member.hotspot, method_ids::kIsMouseEnabled, ScriptValue::OfBool(1));
        }
        // Two cars in the install tree's models folder are the stock cars. They come first in the
        // catalogue, so index 0 is a stock car and StockCarCount() is the index of the player's
        // first own car.
        for (const char* name : {"alpha.car", "beta.car"}) WriteCar(root_.Path() / kModels / name);
    }

    static void WriteCar(const fs::path& path) { GarageTest::WriteCar(path, SomeCar()); }
    G* Enter(int16_t car_index, bool visited = true) { return EnterGarage(car_index, visited); }
};

TEST_F(GarageScreenTest, EachPoseTurnsTheCarAndPlacesTheCamera) {
    G* garage = Enter(0);
    ASSERT_NE(garage, nullptr);
    struct Row {
        int32_t pose;
        Lines view;
    };
    // The log is compared as a whole, so the order counts too: the car is turned, the camera is
    // turned and placed, and the render comes last with the final pose. The lift and normal poses
    // turn both alike and differ in the camera's place, (-3.5, -2, -48) against (-3, 5, -48). The
    // picture pose renders 1..85, the others 1..254.
    const Row rows[] = {
        {G::kPicturePose,
         {"orient car 0 0 1 0 1 0", "orient camera -0.684508 -0.405336 0.605931 -0.283758 0.913767 0.290707",
          "place camera 30 18 -29", "render 1..85"}},
        {G::kLiftPose,
         {"orient car -0.998255 -0.013893 0.057401 -0.027321 0.970321 -0.240273", "orient camera 0 0 1 0 1 0",
          "place camera -3.5 -2 -48", "render 1..254"}},
        {G::kNormalPose,
         {"orient car -0.998255 -0.013893 0.057401 -0.027321 0.970321 -0.240273", "orient camera 0 0 1 0 1 0",
          "place camera -3 5 -48", "render 1..254"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pose);
        // Entering the garage and the pose before this one log scene calls as well, so the log is
        // emptied to leave those of this pose alone.
        view_.clear();
        garage->SetCameraPose(row.pose);
        EXPECT_EQ(view_, row.view);
    }
}

TEST_F(GarageScreenTest, TheTurntableTurnsTheCarAndLightsTheCirclesInTurn) {
    G* garage = Enter(0);
    ASSERT_NE(garage, nullptr);
    // Stopping first puts the turntable in a known state before it starts, whatever entering the
    // garage did with it.
    garage->StopTurntable();
    garage->StartTurntable();
    using Circles = std::vector<bool>;
    // The lights go round in four steps: first, second, third, then none. The dark step is part of
    // the round, so a fifth pass would not be the one that follows the third circle.
    const Circles steps[] = {{true, false, false}, {false, true, false}, {false, false, true}, {false, false, false}};
    for (size_t step = 0; step < std::size(steps); ++step) {
        SCOPED_TRACE(step + 1);
        view_.clear();
        host_.Pass(0.2);
        // The whole log must be these two lines, so 0.2 s gives one turn about the y axis and one
        // render, in that order. A second turn within the pass would fail the comparison.
        EXPECT_EQ(view_, (Lines{"turn car 0 1 0 0.0418879", "render 1..85"}));
        Circles lit;
        // Shown goes by the last show or hide since Enter set the mark. A circle lit in an earlier
        // step therefore reads as dark once the garage has really hidden it, not merely because
        // another one was lit.
        for (const char* circle : G::kYellowCircleNames) lit.push_back(Shown(circle));
        EXPECT_EQ(lit, steps[step]);
    }
    // Stopped with a circle lit (as the monitor stops it), the turntable
    // starts again from the first circle alone.
    garage->StopTurntable();
    garage->StartTurntable();
    host_.Pass(0.2);
    host_.Pass(0.2);
    // Two passes after a start reach the second step, so the second circle is lit when the
    // turntable stops. Without this the restart below would prove nothing about a light left on.
    ASSERT_TRUE(Shown(G::kYellowCircleNames[1]));
    garage->StopTurntable();
    garage->StartTurntable();
    host_.Pass(0.2);
    Circles lit;
    for (const char* circle : G::kYellowCircleNames) lit.push_back(Shown(circle));
    // One pass after the restart must give the first step again. Had the stop or the start left
    // the second circle lit, the result would be true, true, false.
    EXPECT_EQ(lit, steps[0]);
}

// An idle movie that cannot play, or that another movie takes the place
// of, lets the next one come; one the garage stops as a panel opens does
// not.
TEST_F(GarageScreenTest, AnIdleMovieThatCannotPlayLetsTheNextOneCome) {
    const struct {
        const char* how;
        uint32_t event;
        bool panel_opened;
        bool next;
    } rows[] = {
        {"failed to start", kMovieFailedToStart, false, true},
        {"taken over", kMovieStoppedByRestart, false, true},
        {"stopped for a panel", kMovieStoppedOnRequest, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.how);
        G* garage = Enter(0);
        ASSERT_NE(garage, nullptr);
        RecurrentScheduler& idle = garage->Scheduler();
        idle.Restart();
        // The idle scheduler waits before it picks a movie, so the test ticks its timer until an
        // item is current. The bound of 25 ticks turns a scheduler that picks nothing into a
        // failed assertion instead of an endless loop.
        for (int tick = 0; tick < 25 && idle.CurrentItem() == nullptr; ++tick) {
            host_.MediaClock(*idle.Timer()->BoundActor(), 1.0, 1);
        }
        ASSERT_NE(idle.CurrentItem(), nullptr);
        // The actor is taken before the panel opens, so the event below goes to this movie
        // whatever opening the panel does to the current item.
        const vardo::Actor& movie = *idle.CurrentItem()->link->BoundActor();
        if (row.panel_opened) garage->OpenPanel(G::kShieldsPanel);
        // The mark comes after OpenPanel and before the event, so a play of the timer counted
        // below is the answer to the event and not part of opening the panel.
        Mark();
        host_.SendActorEvent(movie, row.event);
        // Playing the timer again is what starts the wait for the next idle movie. After a stop
        // for a panel it must stay unplayed, or a movie could come up over the open panel.
        EXPECT_EQ(Played(G::kRecurrentTimerName), row.next);
        if (row.next) {
            EXPECT_TRUE(Called(idle.CurrentItem()->link->Name(), method_ids::kHide));
        }
        Leave();
    }
}

TEST_F(GarageScreenTest, TheReturnButtonLeavesOrClosesTheMonitor) {
    G* garage = Enter(0);
    ASSERT_NE(garage, nullptr);
    // Opening the monitor changes what the return button will do and stops the turntable. Both are
    // checked first, so that the changes after GoBack are known to come from it.
    garage->OpenMonitor();
    ASSERT_EQ(garage->Mode(), G::kCloseMonitor);
    EXPECT_FALSE(garage->Turntable().IsPlaying());
    Mark();
    garage->GoBack();
    EXPECT_EQ(garage->Mode(), G::kLeave);
    EXPECT_TRUE(garage->Turntable().IsPlaying());
    EXPECT_FALSE(Shown(G::kMonitorFrameName));
    EXPECT_EQ(view_.back(), "render 1..254");
    // The first press uses up the monitor's mode and stays in the garage. With the mode back at
    // kLeave, the second press is the one that leaves.
    EXPECT_EQ(document_.CurrentScreen(), garage);

    garage->GoBack();
    const Lines log = host_.TakeLog();
    // The jump shows up in the host's log as a call on the document with the hub's context id, 40,
    // as aid. The search accepts it anywhere in the log, since leaving may log other calls around
    // it.
    EXPECT_NE(std::find(log.begin(), log.end(), "document: 201(aid " + std::to_string(kHubId) + ", ptok 1801)"),
              log.end());
}

TEST_F(GarageScreenTest, AClickedSlotBecomesTheCarAndTheMonitorClosesAtTheClicksEnd) {
    WriteCar(PlayerFolder() / "1.car");
    G* garage = Enter(0);
    ASSERT_NE(garage, nullptr);
    // Only the first slot's picture reads: the first car after the base.
    pictures_.next_picture = test_support::OneColourPicture(sample::kGarageCarPicture.width,
                                                            sample::kGarageCarPicture.height, 5);
    garage->OpenMonitor();
    ASSERT_TRUE(garage->SlotHoldsCar(0));
    ASSERT_FALSE(garage->SlotHoldsCar(1));
    // The slot's car is read before the click, because the click reopens the pages with that car
    // as their base and the slots then count from there.
    const int car = *garage->Pages().CarAt(0);

    Mark();
    // The empty slot is clicked first. Played counts from the mark, so after a click on a filled
    // slot the sound would already be there and this check could not tell the two apart.
    host_.Mouse(kMouseDown, &Actor("hsp_8x21_stage1"));
    EXPECT_FALSE(Played(G::kCarClickName)) << "an empty slot";
    host_.Mouse(kMouseDown, &Actor("hsp_8x21_stage0"));
    EXPECT_TRUE(Played(G::kCarClickName));
    EXPECT_EQ(garage->Pages().Base(), car);
    EXPECT_EQ(document_.player_car.catalogue_index, car);
    // The car has changed by now, but the monitor stays open while the click sound plays. The
    // sound's end event below is what closes it and sets the mode back.
    EXPECT_EQ(garage->Mode(), G::kCloseMonitor);

    view_.clear();
    host_.SendActorEvent(Actor(G::kCarClickName), kSoundEnded);
    // The assertion guards the index on the next line: with an empty log, view_[0] would read past
    // the end instead of reporting a failure.
    ASSERT_GE(view_.size(), 2u);
    EXPECT_EQ(view_[0], "render 1..85");
    EXPECT_EQ(garage->Mode(), G::kLeave);
    EXPECT_FALSE(Shown(G::kMonitorFrameName));
}

// A failed load shows the error picture for its 2 s (the missing disk's
// speech too), and leaves the folder, the catalogue and the page alone.
TEST_F(GarageScreenTest, AFailedLoadShowsTheErrorAndKeepsEverything) {
    WriteCar(PlayerFolder() / "1.car");
    const fs::path floppy = root_.Path() / "drive_a";  // drive A:
    struct Row {
        const char* what;
        std::optional<std::string> car;
        bool no_disk_speech;
    };
    const Row rows[] = {
        {"no floppy car", std::nullopt, true},
        {"a floppy car with a name of 300 bytes", LongNameCar(), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The drive's folder is emptied for each row, so a car file of one row can't be found by
        // another. The picture is written in both rows, which leaves the car file as the
        // difference: absent in the first, unreadable in the second.
        fs::remove_all(floppy);
        fs::create_directories(floppy);
        root_.Write("drive_a/floppy.msp", "picture");
        if (row.car) root_.Write("drive_a/floppy.car", *row.car);
        G* garage = Enter(0);
        ASSERT_NE(garage, nullptr);
        garage->OpenMonitor();
        const int cars = document_.player_files.CarCount();
        // The count and the file names are taken after the monitor has opened and before the load
        // button is pressed, so they show changes made by the load alone.
        const std::vector<std::string> files = Files();
        Mark();
        host_.Mouse(kMouseDown, &Actor(G::kLoadName));
        host_.Mouse(kMouseUp, &Actor(G::kLoadName));
        EXPECT_EQ(Played(G::kNoFloppyName), row.no_disk_speech);
        EXPECT_TRUE(Shown(G::kLoadErrorName));
        EXPECT_EQ(Files(), files);
        EXPECT_EQ(document_.player_files.CarCount(), cars);
        EXPECT_EQ(document_.player_car.catalogue_index, 0);
        EXPECT_EQ(garage->Pages().Base(), 0);
        EXPECT_EQ(view_, Lines{}) << "the view is left as it is";
        // The error stays up for 2 s. Passing 2.1 s goes just beyond that, so the hide must have
        // happened without relying on an exact tie.
        host_.Pass(2.1);
        EXPECT_FALSE(Shown(G::kLoadErrorName));
        Leave();
    }
}

TEST_F(GarageScreenTest, SavingWritesOverTheOwnCarOrAsTheNextFreeSet) {
    WriteCar(PlayerFolder() / "1.car");
    fs::create_directories(PlayerFolder() / "2");  // an older car's picture folder
    struct Row {
        const char* what;
        bool own_car;  // else a stock car
        bool overwrite;
        std::vector<std::string> files;
        const char* picture;  // the picture written, if any
        bool origin_stored;
    };
    const Row rows[] = {
        {"the own car over itself", true, true, {"1.car", "2"}, "1.msp", false},
        {"a stock car over itself: nothing", false, true, {"1.car", "2"}, nullptr, false},
        {"the own car as new", true, false, {"1.car", "2", "3.car"}, "3.msp", false},
        {"a stock car as new", false, false, {"1.car", "2", "3.car"}, "3.msp", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // What an earlier row saved is removed, leaving "1.car" and "2" as the start for the row.
        // Files() returns a finished list, so removing entries doesn't disturb a directory walk in
        // progress.
        for (const std::string& name : Files()) {
            if (name != "1.car" && name != "2") fs::remove_all(PlayerFolder() / name);
        }
        document_.player_files.SetPlayerFolder(PlayerFiles::PlayerSlotFolder(kSlot));
        // The scan follows the clean-up, so the catalogue matches the folder and the next free
        // number is worked out from it. The folder "2" counts as taken although there is no 2.car,
        // which is why a new set gets number 3.
        document_.player_files.ScanCars();
        const int16_t own = static_cast<int16_t>(document_.player_files.StockCarCount());
        G* garage = Enter(row.own_car ? own : 0);
        ASSERT_NE(garage, nullptr);
        // The save writes the picture held by the title's temporary canvas, so the canvas needs
        // one of the car's size before SaveCar runs.
        FillTempCanvas();
        const bool saved = garage->SaveCar(row.overwrite);
        // Of the four combinations one is refused: a stock car saved over itself, where false ||
        // !true is false. Such a save must also write no picture and add no file.
        EXPECT_EQ(saved, row.own_car || !row.overwrite);
        EXPECT_EQ(Files(), row.files);
        const std::string size = std::to_string(sample::kGarageCarPicture.width) + "x" +
                                 std::to_string(sample::kGarageCarPicture.height);
        // The fake logs a picture write and puts no file in the folder, so a .msp name shows up in
        // this log and not in Files().
        EXPECT_EQ(pictures_.log, row.picture == nullptr ? Lines{}
                                                        : Lines{"write " + PlayerFiles::PlayerSlotFolder(kSlot) +
                                                                row.picture + " " + size});
        pictures_.log.clear();
        if (!row.overwrite) {
            EXPECT_EQ(document_.player_files.CarFilePath(document_.player_car.catalogue_index, ".car"),
                      PlayerFiles::PlayerSlotFolder(kSlot) + "3.car");
            // The stock car was entered at index 0, and a new set made from it keeps that index as
            // its origin. A copy of the player's own car must hold some other index there.
            EXPECT_EQ(garage->Upgrades().catalogue_index == 0, row.origin_stored);
        }
        Leave();
    }
}


// Every picture file reads, as one picture of the car picture's size.
class EveryPictureReads final : public PictureFiles {
public:
    bool WritePictureFile(const std::string& /*path*/, const Bitmap& /*bitmap*/) override { return true; }
    std::unique_ptr<MemoryBitmap> ReadPictureFile(const std::string& /*path*/) override {
        return test_support::OneColourPicture(sample::kGarageCarPicture.width, sample::kGarageCarPicture.height, 5);
    }
};

// A car file that does not read is no car on the monitor, even beside its
// picture: it shows neither the stats of the car shown before it nor takes
// a click.
TEST_F(GarageScreenTest, ACarFileThatDoesNotReadLeavesItsSlotEmpty) {
    Car own = SomeCar();
    own.body.parts[kMiddleBody].model_index = 12;
    ASSERT_TRUE(own.WriteFile((PlayerFolder() / "1.car").string()));
    // The root's Write takes a path relative to the root, while PlayerFolder() is absolute, hence
    // the conversion.
    root_.Write(fs::relative(PlayerFolder() / "2.car", root_.Path()).string(), "not a car");
    EveryPictureReads pictures;
    document_.player_files.SetPlayerFolder(PlayerFiles::PlayerSlotFolder(kSlot));
    document_.player_files.ScanCars();
    const int16_t first_own = static_cast<int16_t>(document_.player_files.StockCarCount());
    G* garage = Enter(first_own);
    ASSERT_NE(garage, nullptr);
    garage->OpenMonitor();
    // This pins slot 1 to the unreadable file. If the catalogue were in another order, the checks
    // below could pass on the wrong car.
    ASSERT_EQ(document_.player_files.CarFilePath(*garage->Pages().CarAt(1), ".car"),
              PlayerFiles::PlayerSlotFolder(kSlot) + "2.car");
    EXPECT_TRUE(garage->SlotHoldsCar(0));
    EXPECT_FALSE(garage->SlotHoldsCar(1));
    EXPECT_TRUE(Shown("img_8x21gg100all_noCar_1"));
    // "none" would mean the text was not set at all. The loop runs to its end without a break, so
    // the last value set wins, and "str " with nothing after it is an empty string: the slot's
    // statistics were cleared, not left from slot 0.
    std::string durability = "none";
    for (const test_support::RecordedCall& call : host_.Calls()) {
        if (call.actor == "text_8x21_durability1" && call.method == method_ids::kTextSet) {
            durability = test_support::ValueText(call.arguments[0]);
        }
    }
    EXPECT_EQ(durability, "str ");

    Mark();
    host_.Mouse(kMouseDown, &Actor("hsp_8x21_stage1"));
    EXPECT_FALSE(Played(G::kCarClickName));
    // The click changed nothing: the base is still the car the garage was entered with, so slot 1
    // was not taken as a choice.
    EXPECT_EQ(garage->Pages().Base(), first_own);
}


// The monitor's pictures resize the temporary canvas as they load; the car's
// own picture is still saved at the size the title gave the canvas.
TEST_F(GarageScreenTest, TheCarsPictureKeepsItsSizeAfterTheMonitorShowedAnother) {
    WriteCar(PlayerFolder() / "1.car");
    // Here the canvas gets its size alone, with no picture in it. That size is the one the save at
    // the end has to come back to.
    static_cast<CanvasActor*>(temp_canvas_)->SetRect(Rect(Point(0, 0), sample::kGarageCarPicture));
    document_.player_files.SetPlayerFolder(PlayerFiles::PlayerSlotFolder(kSlot));
    document_.player_files.ScanCars();
    G* garage = Enter(static_cast<int16_t>(document_.player_files.StockCarCount()));
    ASSERT_NE(garage, nullptr);
    // A picture of 12 by 8 is unlike the car's picture size, so a canvas left at the monitor's
    // size would show in the logged write below.
    pictures_.next_picture = test_support::OneColourPicture(12, 8, 5);
    garage->OpenMonitor();
    ASSERT_TRUE(garage->SlotHoldsCar(0));
    garage->GoBack();
    pictures_.log.clear();
    EXPECT_TRUE(garage->SaveCar(true));
    EXPECT_EQ(pictures_.log, Lines{"write " + PlayerFiles::PlayerSlotFolder(kSlot) + "1.msp " +
                                   std::to_string(sample::kGarageCarPicture.width) + "x" +
                                   std::to_string(sample::kGarageCarPicture.height)});
}

}  // namespace
}  // namespace vardo
