// The rendering of a player's car pictures on the title test host, over the
// stand-in race setup screen: a viewer and a canvas that note each call they
// get, the part meshes from a fake car viewer, and a picture writer that
// can refuse a file. The calls of each pose, the files in their order, and
// what a failure leaves.
#include "title/tracks/car_picture_pre_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/actors/text/canvas_actor.h"
#include "engine/actors/view3d/viewer_actor.h"
#include "engine/runtime/events/events.h"
#include "platform/paths.h"
#include "tests/support/fake_car_viewer.h"
#include "tests/support/recording_viewer.h"
#include "tests/support/root_actors.h"
#include "tests/support/scoped_path_prefixes.h"
#include "tests/support/temp_root.h"
#include "tests/support/title_test_host.h"
#include "title/framework/proxies/picture_files.h"
#include "title/framework/proxies/viewer_proxy.h"
#include "title/framework/screens/root_document.h"
#include "title/framework/screens/screen_base.h"
#include "title/framework/screens/screen_factory.h"
#include "title/race/collision/hit_mask_canvas.h"

namespace vardo {
namespace {

namespace fs = std::filesystem;
using test_support::Lines;
using test_support::RecordingViewer;
using test_support::TempRoot;
using test_support::TitleTestHost;
using R = CarPicturePreRender;

constexpr uint16_t kSetupId = 36;
constexpr const char* kSetupName = "scr_8x12";
// The slot folder of player 7 and the car file in it. The constructor checks that the scanned car
// has just this path, so the slot number it uses and this text must change together.
constexpr const char* kCar = "C:\\WINDOWS\\Pellam\\Vardo Speedline\\USER7\\racer.car";
// The path of the car file without ".car": the folder that takes the set. Its files repeat the
// car's name, as in "racer.b28".
constexpr const char* kFolder = "C:\\WINDOWS\\Pellam\\Vardo Speedline\\USER7\\racer";

// The suffix of a file, from its last ".".
std::string Suffix(const std::string& path) { return path.substr(path.rfind('.')); }

// A canvas that notes its calls and makes them.
class RecordingCanvas final : public HitMaskCanvas {
public:
    RecordingCanvas(TitleTestHost& host, EventTarget* owner, ContextHolder* holder)
        : HitMaskCanvas(R::kCanvasName, owner, holder), host_(host) {}

    // Each override notes first and calls the base after, so a note stands ahead of whatever the
    // base call itself leads to, and an attempt is in the log even when it fails.
    void Fill(int32_t colour) override {
        host_.Note("canvas fill " + std::to_string(colour));
        HitMaskCanvas::Fill(colour);
    }
    void Show() override {
        host_.Note("canvas show");
        HitMaskCanvas::Show();
    }
    void Hide() override {
        host_.Note("canvas hide");
        HitMaskCanvas::Hide();
    }
    void MoveTo(int32_t x, int32_t y) override {
        host_.Note("canvas move (" + std::to_string(x) + ", " + std::to_string(y) + ")");
        HitMaskCanvas::MoveTo(x, y);
    }
    void DrawActor(int32_t x, int32_t y, const ActorLink* actor, bool rebuild) override {
        host_.Note("canvas draw (" + std::to_string(x) + ", " + std::to_string(y) + ")");
        HitMaskCanvas::DrawActor(x, y, actor, rebuild);
    }
    // The log holds only the suffix, so the expected lists do not depend on the temporary folder.
    // FilesWritten() cuts these notes at fixed places, so the word before the suffix must stay
    // four letters and a space.
    bool SavePicture(const std::string& path, bool rebuild) override {
        host_.Note("save " + Suffix(path) + (rebuild ? " with mask" : ""));
        return HitMaskCanvas::SavePicture(path, rebuild);
    }
    // A const method can still write to the log, because `host_` is a reference and the constness
    // of the canvas does not reach what it refers to.
    bool WriteMaskFile(const std::string& path) const override {
        host_.Note("mask " + Suffix(path));
        return HitMaskCanvas::WriteMaskFile(path);
    }

private:
    TitleTestHost& host_;
};

// The picture writer: each write noted by its suffix, refused for one
// suffix while `refused` names it.
class PictureWriter final : public PictureFiles {
public:
    // A refused picture returns before it is noted, so `written` holds only what was accepted,
    // while the host's log also has the refused attempt. No file is made on disk either way.
    bool WritePictureFile(const std::string& path, const Bitmap&) override {
        if (Suffix(path) == refused) return false;
        written.push_back(Suffix(path));
        return true;
    }
    std::unique_ptr<MemoryBitmap> ReadPictureFile(const std::string&) override { return nullptr; }

    // Compared with the whole suffix, dot included, as in ".030". A cleared string refuses
    // nothing, since a suffix has at least its dot.
    std::string refused;
    std::vector<std::string> written;
};

// Every file of a set, in the order written.
std::vector<std::string> WholeSet() {
    std::vector<std::string> files;
    char suffix[8];
    // Nine steering frames of three pictures each: n = 16 gives .016, .b16, .017 and .018, and n =
    // 40 ends with .042. With the masks that makes 36 files.
    for (int n = 16; n <= 40; n += 3) {
        for (int v = 0; v < 3; ++v) {
            std::snprintf(suffix, sizeof suffix, ".%03d", n + v);
            files.push_back(suffix);
            // Only the first picture of a frame has a mask, and the mask comes straight after it,
            // ahead of the other two pictures.
            if (v == 0) {
                std::snprintf(suffix, sizeof suffix, ".b%02d", n);
                files.push_back(suffix);
            }
        }
    }
    // The 21 pictures from .055 to .075 have no mask. The whole set is therefore 48 pictures and 9
    // masks, 57 files.
    for (int n = 55; n <= 75; ++n) {
        std::snprintf(suffix, sizeof suffix, ".%03d", n);
        files.push_back(suffix);
    }
    return files;
}

// The files of a set up to the one given.
std::vector<std::string> SetUpTo(const std::string& last) {
    std::vector<std::string> files = WholeSet();
    // The step past the found entry keeps `last` in the list. `last` must be a file of the set,
    // since the search result is not checked. ".b25" leaves 14 files: four for each of the frames
    // 16, 19 and 22, then .025 and .b25.
    files.erase(std::find(files.begin(), files.end(), last) + 1, files.end());
    return files;
}

class CarPicturePreRenderTest : public ::testing::Test {
protected:
    // What the host must know before the document exists. The fixture declares its World ahead of
    // the factory and the document, so the root actors, the setup screen and the canvas actor are
    // in place when those are built.
    struct World {
        explicit World(TitleTestHost& host) {
            test_support::DeclareRootActors(host);
            host.DeclareScreen(kSetupId, kSetupName);
            host.AddEngineClass(ViewerActor::kClassId, [](uint16_t id, LoadedContext* context) {
                return std::make_unique<ViewerActor>(id, context);
            });
            host.AddEngineClass(CanvasActor::kTypeId, [](uint16_t id, LoadedContext* context) {
                return std::make_unique<CanvasActor>(id, context);
            });
            // The actor has the name that the canvas proxy is built with. Its id is kept so that a
            // test can tell that the proxy found this actor.
            auto& canvas = static_cast<CanvasActor&>(
                host.AddEngineActor(R::kCanvasName, test_support::kRootContextId, CanvasActor::kTypeId));
            canvas.SetRect(Rect(0, 0, R::kViewerSize, R::kViewerSize));
            canvas.Activate();
            canvas_id = canvas.Id();
        }
        uint16_t canvas_id = 0;
    };

    CarPicturePreRenderTest() {
        // The screen pointer is taken only after the entered event has been sent to the setup
        // screen's actor. Everything below works through that pointer.
        host_.SendActorEvent(*host_.FindActor(kSetupName), kContextEntered);
        screen_ = document_.CurrentScreen();
        PlayerFiles& files = document_.player_files;
        files.SetPlayerFolder(PlayerFiles::PlayerSlotFolder(7));
        // The slot folder must exist on the host before the car file can be written into it.
        fs::create_directories(Host(PlayerFiles::PlayerSlotFolder(7)));
        // A car of four parts with models, and the tyres.
        Car car;
        const struct {
            CarPartRole role;
            const char* name;
            int32_t index;
        } parts[] = {{kBackBody, "b201all", 27}, {kMiddleBody, "m201all", 17}, {kFrontBody, "f201all", 5},
                     {kBackTyres, "tb201all", 62}, {kFrontTyres, "tf201all", 47}};
        for (const auto& p : parts) {
            car.body.parts[p.role].model_name = p.name;
            car.body.parts[p.role].model_index = p.index;
        }
        EXPECT_TRUE(car.WriteFile(kCar));
        // The scan comes after the write, so that the list includes the new car. The test takes
        // the last entry and then checks its path, which guards against a list with other cars or
        // another order.
        files.ScanCars();
        index_ = files.CarCount() - 1;
        EXPECT_EQ(files.CarFilePath(index_, ".car"), kCar);
        // Only two of the five models can be loaded, and the render is still expected to succeed.
        // A part without a mesh is no failure as long as some part has one.
        meshes_.loadable = {"C:\\install\\models\\f201all.x", "C:\\install\\models\\tf201all.x"};

        // The recorders go into the screen before the first render, which uses the viewer and
        // canvas it finds there. Otherwise the calls would not reach the log.
        screen_->SetPictureViewer(std::make_unique<RecordingViewer>(host_, R::kViewerName, screen_, *screen_, R::kViewerSize));
        screen_->SetPictureCanvas(new RecordingCanvas(host_, screen_, &screen_->ScreenHolder()));
        render_ = std::make_unique<CarPicturePreRender>(*screen_);
        render_->SetMeshViewer(&meshes_);
        // Drops the notes of the setup, because the tests compare the log from its very first
        // line.
        host_.ClearLog();
    }

    // `path` must be one that the platform can map, as the result is dereferenced unchecked.
    static std::string Host(const std::string& path) { return *platform::Paths().ToHost(path); }
    // The files the render wrote, pictures and masks, in order.
    std::vector<std::string> FilesWritten() const {
        std::vector<std::string> files;
        for (const std::string& line : host_.Log()) {
            // Both words are five characters long with their space, so four characters from there
            // are the suffix: "save .016 with mask" gives ".016". The notes are of attempts, so a
            // file that failed is listed as the last one.
            if (line.starts_with("save ") || line.starts_with("mask ")) files.push_back(line.substr(5, 4));
        }
        return files;
    }
    // The viewer's calls before the picture of each suffix, since the
    // picture before.
    std::map<std::string, Lines> PoseCalls() const {
        std::map<std::string, Lines> poses;
        Lines calls;
        for (const std::string& line : host_.Log()) {
            // A save closes the pose: the calls gathered so far go under its suffix, and the list
            // starts again empty. Fills, draws and moves are left out, as they do not tell one
            // pose from another.
            if (line.starts_with("save ")) {
                poses[line.substr(5, 4)] = calls;
                calls.clear();
            } else if (line.starts_with("orient car") || line.starts_with("rotate car") ||
                       line.starts_with("position car") || line.starts_with("render")) {
                calls.push_back(line);
            }
        }
        return poses;
    }

    // The order of the members matters. Each is built after those it needs and destroyed before
    // them: the folder precedes the path prefixes and the host, and the render, which holds
    // pointers to the screen and the meshes, goes first.
    TempRoot root_;
    test_support::ScopedPathPrefixes prefixes_{"C:\\data\\", "C:\\install\\"};
    TitleTestHost host_;
    World world_{host_};
    ScreenFactory factory_;
    RootDocument document_{factory_};
    PictureWriter writer_;
    ScreenBase* screen_ = nullptr;
    test_support::FakeCarViewer meshes_;
    std::unique_ptr<CarPicturePreRender> render_;
    int index_ = 0;
};

TEST_F(CarPicturePreRenderTest, TheToolsAreTheViewerAndTheCanvasInTheScreensMembers) {
    // A separate object, whose new tools take the place of the recorders that the fixture put into
    // the screen.
    CarPicturePreRender tools(*screen_);
    tools.CreatePictureTools();
    ViewerProxy* viewer = screen_->PictureViewer();
    ASSERT_NE(viewer, nullptr);
    ASSERT_NE(viewer->Viewer(), nullptr);
    EXPECT_EQ(viewer->Viewer()->RequestedRect(), Rect(0, 0, 180, 180));
    ASSERT_NE(screen_->PictureCanvas(), nullptr);
    EXPECT_EQ(screen_->PictureCanvas()->GetActorId(), world_.canvas_id);
    const size_t children = screen_->ScreenHolder().ChildCount();
    tools.CreatePictureTools();
    EXPECT_NE(screen_->PictureViewer(), viewer) << "a later call replaces them";
    EXPECT_EQ(screen_->ScreenHolder().ChildCount(), children + 1) << "the earlier canvas stays with the holder";
}

TEST_F(CarPicturePreRenderTest, EachPoseIsRenderedAndSavedInTheSetsOrder) {
    EXPECT_TRUE(render_->RenderCarPictures(index_, 0));
    EXPECT_EQ(screen_->PictureCar(), &document_.player_car);
    EXPECT_EQ(document_.player_car.catalogue_index, index_);

    const Lines& log = host_.Log();
    // The scene, then the first steering frame, whole.
    Lines opening = {"viewer hide", "viewer recreate"};
    const Lines scene = test_support::CarPoseSceneNotes();
    opening.insert(opening.end(), scene.begin(), scene.end());
    // One frame in full. The second and third pictures turn the car on from where it stands,
    // without a new "orient", so their small turns add up. A fill follows each save; of the two at
    // the end, one belongs to .018 and the other opens the next frame.
    opening.insert(opening.end(), {
        "canvas fill 0",
        "canvas show",
        "orient car (0, -0.99786, -0.065403; 0, 0.065403, -0.99786)",
        "rotate car (0, 1, 0) -0.7854",
        "render 1 85",
        "canvas draw (0, 0)",
        "canvas move (142, 130)",
        "save .016 with mask",
        "mask .b16",
        "canvas fill 0",
        "rotate car (0, 0, 1) 0.041888",
        "render 1 85",
        "canvas draw (0, 0)",
        "canvas move (142, 130)",
        "save .017",
        "canvas fill 0",
        "rotate car (1, 0, 0) -0.041888",
        "render 1 85",
        "canvas draw (0, 0)",
        "canvas move (142, 130)",
        "save .018",
        "canvas fill 0",
        "canvas fill 0",
    });
    // Stops the test if the log is too short, since the iterator steps below would run past its
    // end.
    ASSERT_GT(log.size(), opening.size());
    EXPECT_EQ(Lines(log.begin(), log.begin() + static_cast<long>(opening.size())), opening);
    EXPECT_EQ(Lines(log.end() - 4, log.end()), (Lines{"save .075", "canvas fill 0", "viewer hide", "canvas hide"}));
    EXPECT_EQ(FilesWritten(), WholeSet());
    EXPECT_EQ(writer_.written.back(), ".075");
    // Nine frames of three pictures and 21 single ones: 27 + 21 = 48 renders, one for each
    // picture.
    EXPECT_EQ(std::count(log.begin(), log.end(), "render 1 85"), 48);

    // Each pose's own calls.
    const std::map<std::string, Lines> poses = PoseCalls();
    // The steering tilt: 0.065403 is the sine of 3.75 degrees.
    const std::string base = "orient car (0, -0.99786, -0.065403; 0, 0.065403, -0.99786)";
    // A frame n turns by (n - 28) / 3 steps of 0.19635: .025 by one step back, .040 by four,
    // 0.7854. The tilts of .055 to .058 lie 15 and 30 degrees either side of the steering tilt;
    // .055 has the sine of 11.25 degrees, 0.19509. The lift of .059 lasts until .060 sets the
    // position back to zero.
    const struct {
        const char* picture;
        Lines calls;
    } cases[] = {
        {".028", {base, "render 1 85"}},  // straight: not turned
        {".029", {"rotate car (0, 0, 1) 0.041888", "render 1 85"}},
        {".030", {"rotate car (1, 0, 0) -0.041888", "render 1 85"}},
        {".025", {base, "rotate car (0, 1, 0) -0.19635", "render 1 85"}},
        {".040", {base, "rotate car (0, 1, 0) 0.7854", "render 1 85"}},
        {".055", {"orient car (0, -0.98079, 0.19509; 0, -0.19509, -0.98079)", "position car (0, 0, -3)", "render 1 85"}},
        {".056", {"orient car (0, -0.89687, 0.44229; 0, -0.44229, -0.89687)", "position car (0, 0, -4)", "render 1 85"}},
        {".057", {"orient car (0, -0.94693, -0.32144; 0, 0.32144, -0.94693)", "position car (0, 0, -3)", "render 1 85"}},
        {".058", {"orient car (0, -0.83147, -0.55557; 0, 0.55557, -0.83147)", "position car (0, 0, -4)", "render 1 85"}},
        {".059", {base, "position car (0, 0, -5)", "render 1 85"}},  // the steering tilt, lifted
        {".060",
         {"position car (0, 0, 0)", "orient car (-0.064333, -0.87548, -0.47896; 0.21169, 0.45706, -0.86388)",
          "render 1 85"}},
        {".065", {"orient car (0.94178, 0.3054, 0.14063; -0.2998, 0.57343, 0.76243)", "render 1 85"}},
        {".066", {"orient car (0.94178, 0.3054, 0.14063; -0.2998, 0.57343, 0.76243)", "render 1 85"}},
        {".067", {"orient car (0.69724, 0.12528, 0.70581; -0.67251, 0.45518, 0.58356)", "render 1 85"}},
        {".075", {"orient car (-0.30845, -0.92152, -0.2359; 0.33906, 0.1252, -0.9324)", "render 1 85"}},
    };
    for (const auto& c : cases) {
        // An absent suffix ends the test here with its name, before at() could throw.
        ASSERT_EQ(poses.count(c.picture), 1u) << c.picture;
        EXPECT_EQ(poses.at(c.picture), c.calls) << c.picture;
    }

    // The handles are gone: the lights' and the camera's at once, the
    // models' at the end.
    EXPECT_EQ(screen_->PictureViewer()->LiveHandleCount(), 0u);
    // The masks reach the disk, unlike the pictures, which end in the test's writer.
    EXPECT_TRUE(fs::exists(Host(std::string(kFolder) + "\\racer.b28")));
}

TEST_F(CarPicturePreRenderTest, AFailureWritesNothingOrStopsBeforeTheLastPicture) {
    const struct {
        const char* what;
        std::function<void()> given;
        bool complete;
        std::vector<std::string> written;  // the first files; all of them when complete
    } cases[] = {
        {"a folder that exists without .075", [&] { fs::create_directories(Host(kFolder)); }, true, WholeSet()},
        {"a car file that does not read",
         [&] { root_.Write(fs::relative(Host(kCar), root_.Path()), "not a car"); }, false, {}},
        {"no part mesh", [&] { meshes_.loadable.clear(); }, false, {}},
        {"a picture folder that is a link to another folder",
         [&] {
             // The link replaces the car's own picture folder. Nothing may be written through it,
             // so not even the first save is tried.
             const fs::path elsewhere = root_.Path() / "drive_c/install/data/cars/stock";
             fs::create_directories(elsewhere);
             fs::create_directory_symlink(elsewhere, Host(kFolder));
         },
         false,
         {}},
        {"a mask not written whole",
         [&] {
             // A folder that already has the mask's name keeps the mask file from being created.
             // The picture .025 before it is accepted, and the attempt at the mask is the last
             // note.
             fs::create_directories(Host(std::string(kFolder) + "\\racer.b25"));
         },
         false,
         SetUpTo(".b25")},
        {"a picture not written whole", [&] { writer_.refused = ".030"; }, false,
         SetUpTo(".030")},
    };
    // Read before the cases, because one of them overwrites the car file and the later ones need
    // it whole.
    const std::string car_bytes = TempRoot::Read(Host(kCar));
    for (const auto& c : cases) {
        // Every case starts from no picture folder. For the case with the link this removes the
        // link alone, not the folder it points to.
        fs::remove_all(Host(kFolder));
        root_.Write(fs::relative(Host(kCar), root_.Path()), car_bytes);
        meshes_.loadable = {"C:\\install\\models\\f201all.x"};
        writer_.refused.clear();
        writer_.written.clear();
        host_.ClearLog();
        // Runs after the resets, which would otherwise undo the case's own change.
        c.given();

        EXPECT_EQ(render_->RenderCarPictures(index_, 1), c.complete) << c.what;
        EXPECT_EQ(FilesWritten(), c.written) << c.what;
        // The last picture is accepted only in a complete run, so its presence tells a whole set
        // from one cut short.
        EXPECT_EQ(std::count(writer_.written.begin(), writer_.written.end(), ".075"), c.complete ? 1 : 0) << c.what;
        EXPECT_EQ(screen_->PictureViewer()->LiveHandleCount(), 0u) << c.what;
        // A case that fails before its first picture is not held to this ending, and its log may
        // be too short to step back two lines.
        if (!c.written.empty()) {
            EXPECT_EQ(Lines(host_.Log().end() - 2, host_.Log().end()), (Lines{"viewer hide", "canvas hide"})) << c.what;
        }
        if (c.written.empty()) EXPECT_TRUE(writer_.written.empty()) << c.what;
    }

    // The set cut short at .030 is made whole at the next run.
    writer_.refused.clear();
    writer_.written.clear();
    host_.ClearLog();
    EXPECT_TRUE(render_->RenderCarPictures(index_, 0));
    // The new run begins again at .016 and does not carry on from .030.
    EXPECT_EQ(FilesWritten(), WholeSet());
}

}  // namespace
}  // namespace vardo
