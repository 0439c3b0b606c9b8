/*
 * Turns one car file into a set of picture and mask files, in a single blocking call.
 * RenderCarPictures reads the car, sets up the scene in the viewer and hands viewer and canvas to
 * a Session, whose three passes pose the car and call Shoot for each picture. Both tools are
 * shared by all passes, so the canvas is blanked after each shot and a pose holds until the next
 * scene call changes it. The screen has to own both tools beforehand, which is the work of
 * CreatePictureTools.
 */
#include "title/tracks/car_picture_pre_render.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/runtime/io/file_system.h"
#include "platform/paths.h"
#include "title/framework/proxies/viewer_proxy.h"
#include "title/framework/screens/root_document.h"
#include "title/framework/screens/screen_base.h"
#include "title/race/collision/hit_mask_canvas.h"
#include "title/race/screen/car_frames.h"
#include "title/race/screen/car_scene_viewer.h"
#include "title/race/vehicles/crash_view.h"
#include "title/race/vehicles/steering_view.h"
#include "title/race/vehicles/tilt_view.h"

namespace vardo {
namespace {

namespace scene = car_scene;

constexpr const char* kCarExtension = ".car";
constexpr int32_t kBlank = 0;
constexpr int32_t kViewerZ = 0;

// A folder itself, not a link to one elsewhere.
bool IsFolder(const std::string& path) {
    // With the error_code overload a missing path does not throw; its status is simply not that of
    // a directory.
    std::error_code ignored;
    const std::string host = platform::Paths().ToHostOrInvalid(path);
    return std::filesystem::is_directory(std::filesystem::symlink_status(host, ignored));
}

// The car's picture folder, made when missing; false when it cannot be had,
// when it is a link (the pictures would go wherever it leads), or when the
// car's pictures would not lie in it (a car showing another car's pictures
// is not rendered over them).
bool PictureFolderReady(const PlayerFiles& files, int index) {
    const std::string folder = files.CarFilePath(index, "");
    // The added backslash makes the match end at a whole folder name: a folder ending in 1 is not
    // taken for the start of one ending in 10.
    if (folder.empty() || !files.CarPicturePath(index, "").starts_with(folder + "\\")) return false;
    // When MakeDirectory answers false, a real folder already standing at the path still counts.
    return MakeDirectory(folder) || IsFolder(folder);
}

// Holds references only, so the viewer, the canvas and the player's files have to outlive it.
class Session {
public:
    Session(ViewerProxy& viewer, HitMaskCanvas& canvas, const PlayerFiles& files, int index)
        : viewer_(viewer), canvas_(canvas), files_(files), index_(index) {}

    // The viewer's rendering shown in the canvas and saved as the picture
    // of the suffix; with a mask suffix the mask is built and written too.
    bool Shoot(const std::string& picture, const std::string& mask = {}) {
        scene::Render(viewer_);
        canvas_.DrawActor(0, 0, &viewer_, false);
        canvas_.MoveTo(CarPicturePreRender::kCanvasX, CarPicturePreRender::kCanvasY);
        SceneLayer::RedrawAll();
        // The last argument asks for the mask along with the picture, so this call has to come
        // before WriteMaskFile.
        if (!canvas_.SavePicture(files_.CarPicturePath(index_, picture), !mask.empty())) return false;
        return mask.empty() || canvas_.WriteMaskFile(files_.CarPicturePath(index_, mask));
    }

    // Three pictures a frame: 0 as posed, 1 after the roll, 2 after the pitch, which follows the
    // roll with no new pose between. Only picture 0 has a mask.
    bool SteeringFrames() {
        for (int16_t frame = SteeringView::kFirstFrame; frame <= SteeringView::kLastFrame; ++frame) {
            scene::PoseSteering(viewer_, frame);
            if (!Shoot(SteeringPictureSuffix(frame, 0), SteeringMaskSuffix(frame))) return false;
            canvas_.Fill(kBlank);
            scene::Roll(viewer_);
            if (!Shoot(SteeringPictureSuffix(frame, 1))) return false;
            canvas_.Fill(kBlank);
            scene::Pitch(viewer_);
            if (!Shoot(SteeringPictureSuffix(frame, 2))) return false;
            canvas_.Fill(kBlank);
            canvas_.Fill(kBlank);
        }
        return true;
    }

    bool JumpPoses() {
        for (int16_t pose = TiltView::kUp1; pose <= TiltView::kLevel; ++pose) {
            scene::PoseJump(viewer_, pose);
            if (!Shoot(JumpPoseSuffix(pose))) return false;
            canvas_.Fill(kBlank);
        }
        return true;
    }

    bool CrashPoses() {
        // Done once for the whole pass, ahead of the first crash pose.
        scene::CentreForCrashes(viewer_);
        for (int16_t frame = CrashView::kFirstFrame; frame <= CrashView::kLastFrame; ++frame) {
            scene::PoseCrash(viewer_, frame);
            if (!Shoot(CrashPoseSuffix(frame))) return false;
            canvas_.Fill(kBlank);
        }
        return true;
    }

private:
    ViewerProxy& viewer_;
    HitMaskCanvas& canvas_;
    const PlayerFiles& files_;
    int index_;
};

}  // namespace

void CarPicturePreRender::CreatePictureTools() {
    screen_.SetPictureViewer(std::make_unique<ViewerProxy>(kViewerName, &screen_, screen_, nullptr, 0, 0, kViewerSize,
                                                           kViewerSize, kViewerZ, 1.0, 1.0));
    screen_.SetPictureCanvas(new HitMaskCanvas(kCanvasName, &screen_, &screen_.ScreenHolder()));
}

bool CarPicturePreRender::RenderCarPictures(int index, int racer) {
    ViewerProxy* viewer = screen_.PictureViewer();
    HitMaskCanvas* canvas = screen_.PictureCanvas();
    // Leaves before the car or the screen is touched when a tool is missing or the racer is
    // neither 0 nor 1.
    if (viewer == nullptr || canvas == nullptr || (racer != 0 && racer != 1)) return false;
    RootDocument& root = screen_.Root();
    const PlayerFiles& files = root.player_files;
    Car& car = racer == 0 ? root.player_car : root.second_car;
    screen_.SetPictureCar(&car);
    // The result is kept for the test below, so the car gets its catalogue index even when the
    // file does not read.
    const bool read = car.ReadFile(files.CarFilePath(index, kCarExtension));
    car.catalogue_index = static_cast<int16_t>(index);
    if (!read || !PictureFolderReady(files, index)) return false;

    viewer->Hide();
    viewer->RecreateView();
    // Wraps the view just recreated; it loads the meshes only when SetMeshViewer named no other
    // viewer.
    ViewerCarView own_meshes(*viewer);
    CarBody::Models models;
    car.body.LoadMeshes(meshes_ != nullptr ? meshes_ : &own_meshes, &models);
    // One loaded part is enough to go on.
    const bool any_mesh = std::any_of(models.begin(), models.end(), [](const auto& model) { return model != nullptr; });
    if (!any_mesh) return false;

    std::unique_ptr<ViewerCamera> root_frame = scene::SetUpScene(*viewer);

    canvas->Fill(kBlank);
    canvas->Show();
    Session session(*viewer, *canvas, files, index);
    // The passes run in this order and the first failure skips the rest, so the last crash picture
    // is reached only when every earlier file was written.
    const bool complete = session.SteeringFrames() && session.JumpPoses() && session.CrashPoses();

    // Runs for a set cut short as well, so the tools end up hidden and the models released either
    // way. The models go only after the stage is redrawn without them.
    viewer->Hide();
    canvas->Hide();
    SceneLayer::RedrawAll();
    scene::ReleaseModels(*viewer, models);
    // The camera stays in the scene; only its handle goes.
    root_frame.reset();
    return complete;
}

}  // namespace vardo
