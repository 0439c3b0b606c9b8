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
#include "title/race/screen/car_picture_scene.h"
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
    if (folder.empty() || !files.CarPicturePath(index, "").starts_with(folder + "\\")) return false;
    return MakeDirectory(folder) || IsFolder(folder);
}

void Orient(ViewerProxy& viewer, const scene::Orientation& o, const ViewerFrame* frame = nullptr) {
    viewer.SetOrientation(o.direction.x, o.direction.y, o.direction.z, o.up.x, o.up.y, o.up.z, frame);
}

void Turn(ViewerProxy& viewer, const scene::Vector& axis, float angle) {
    viewer.AddRotation(axis.x, axis.y, axis.z, angle);
}

// The lights stay in the scene; their handles go.
void AddLights(ViewerProxy& viewer) {
    for (const scene::Light& light : scene::kLights) {
        std::unique_ptr<ViewerLight> handle =
            viewer.CreateLight(light.kind, light.red, light.green, light.blue, 0, 1, 0, 0, 0, 0, 0);
        if (handle == nullptr || !light.placed) continue;
        viewer.SetPosition(light.position.x, light.position.y, light.position.z, handle.get());
        Orient(viewer, light.orientation, handle.get());
    }
}

// Each part's model out of the scene, the viewer's own handles deleted.
void ReleaseModels(ViewerProxy& viewer, CarBody::Models& models) {
    for (std::unique_ptr<CarViewer::Model>& model : models) {
        if (auto* handle = dynamic_cast<ViewerModel*>(model.get())) {
            std::unique_ptr<ViewerModel> owned(handle);
            model.release();
            viewer.DeleteHandle(owned);
        }
        model.reset();
    }
}

class Session {
public:
    Session(ViewerProxy& viewer, HitMaskCanvas& canvas, const PlayerFiles& files, int index)
        : viewer_(viewer), canvas_(canvas), files_(files), index_(index) {}

    // The viewer's rendering shown in the canvas and saved as the picture
    // of the suffix; with a mask suffix the mask is built and written too.
    bool Shoot(const std::string& picture, const std::string& mask = {}) {
        viewer_.RenderToBitmap(scene::kFirstEntry, scene::kLastEntry);
        canvas_.DrawActor(0, 0, &viewer_, false);
        canvas_.MoveTo(CarPicturePreRender::kCanvasX, CarPicturePreRender::kCanvasY);
        SceneLayer::RedrawAll();
        if (!canvas_.SavePicture(files_.CarPicturePath(index_, picture), !mask.empty())) return false;
        return mask.empty() || canvas_.WriteMaskFile(files_.CarPicturePath(index_, mask));
    }

    bool SteeringFrames() {
        for (int16_t frame = SteeringView::kFirstFrame; frame <= SteeringView::kLastFrame; ++frame) {
            Orient(viewer_, scene::kSteeringBase);
            const float angle = scene::SteeringAngle(frame);
            if (angle != 0.0f) Turn(viewer_, scene::kSteeringAxis, angle);
            if (!Shoot(SteeringPictureSuffix(frame, 0), SteeringMaskSuffix(frame))) return false;
            canvas_.Fill(kBlank);
            Turn(viewer_, scene::kRollAxis, scene::RollAngle());
            if (!Shoot(SteeringPictureSuffix(frame, 1))) return false;
            canvas_.Fill(kBlank);
            Turn(viewer_, scene::kPitchAxis, scene::PitchAngle());
            if (!Shoot(SteeringPictureSuffix(frame, 2))) return false;
            canvas_.Fill(kBlank);
            canvas_.Fill(kBlank);
        }
        return true;
    }

    bool JumpPoses() {
        for (int16_t pose = TiltView::kUp1; pose <= TiltView::kLevel; ++pose) {
            const scene::JumpPose& jump = scene::kJumpPoses[static_cast<size_t>(pose)];
            Orient(viewer_, scene::JumpOrientation(jump));
            viewer_.SetPosition(0, 0, jump.z);
            if (!Shoot(JumpPoseSuffix(pose))) return false;
            canvas_.Fill(kBlank);
        }
        return true;
    }

    bool CrashPoses() {
        viewer_.SetPosition(0, 0, 0);
        for (int16_t frame = CrashView::kFirstFrame; frame <= CrashView::kLastFrame; ++frame) {
            Orient(viewer_, scene::kCrashPoses[static_cast<size_t>(frame - scene::kFirstCrashFrame)]);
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
    if (viewer == nullptr || canvas == nullptr || (racer != 0 && racer != 1)) return false;
    RootDocument& root = screen_.Root();
    const PlayerFiles& files = root.player_files;
    Car& car = racer == 0 ? root.player_car : root.second_car;
    screen_.SetPictureCar(&car);
    const bool read = car.ReadFile(files.CarFilePath(index, kCarExtension));
    car.catalogue_index = static_cast<int16_t>(index);
    if (!read || !PictureFolderReady(files, index)) return false;

    viewer->Hide();
    viewer->RecreateView();
    ViewerCarView own_meshes(*viewer);
    CarBody::Models models;
    car.body.LoadMeshes(meshes_ != nullptr ? meshes_ : &own_meshes, &models);
    const bool any_mesh = std::any_of(models.begin(), models.end(), [](const auto& model) { return model != nullptr; });
    if (!any_mesh) return false;

    viewer->SetBackgroundColour(scene::kBackground[0], scene::kBackground[1], scene::kBackground[2]);
    std::unique_ptr<ViewerCamera> root_frame = viewer->GetCameraFrame();
    AddLights(*viewer);
    Orient(*viewer, scene::kCamera, root_frame.get());
    viewer->SetPosition(scene::kCameraPosition.x, scene::kCameraPosition.y, scene::kCameraPosition.z,
                        root_frame.get());

    canvas->Fill(kBlank);
    canvas->Show();
    Session session(*viewer, *canvas, files, index);
    const bool complete = session.SteeringFrames() && session.JumpPoses() && session.CrashPoses();

    viewer->Hide();
    canvas->Hide();
    SceneLayer::RedrawAll();
    ReleaseModels(*viewer, models);
    // The camera stays in the scene; only its handle goes.
    root_frame.reset();
    return complete;
}

}  // namespace vardo
