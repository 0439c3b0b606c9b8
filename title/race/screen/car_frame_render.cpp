/*
 * Renders cars pose by pose in one shared scene and puts the results into the views of the racer
 * and its copy. For each car the meshes are loaded, a CarSession takes the steering frames, the
 * jump poses and the crash poses in that order, and the models are released. The poses all change
 * the one viewer, so a rendering has to be taken before the next pose is set.
 */
#include "title/race/screen/car_frame_render.h"

#include <memory>

#include "title/framework/proxies/viewer_proxy.h"
#include "title/race/screen/car_scene_viewer.h"
#include "title/race/vehicles/vehicle.h"
#include "title/records/car.h"

namespace vardo {
namespace {

namespace scene = car_scene;

// Steering frames either side of the view's 12 to 20, as far as a quarter
// turn.
constexpr int16_t kFirstRenderedFrame = 8;
constexpr int16_t kLastRenderedFrame = 24;

class CarSession {
public:
    CarSession(ViewerProxy& viewer, const CarToRender& car) : viewer_(viewer), car_(car) {}

    // Roll and Pitch get no frame number: they work on the pose already in the viewer, so the
    // order of the calls fixes which sub-frame is which. The 17 frames from 8 to 24 give 51
    // renderings.
    void SteeringFrames() {
        for (int16_t frame = kFirstRenderedFrame; frame <= kLastRenderedFrame; ++frame) {
            scene::PoseSteering(viewer_, frame);
            Take(frame, 0);
            scene::Roll(viewer_);
            Take(frame, 1);
            scene::Pitch(viewer_);
            Take(frame, 2);
        }
    }

    void JumpPoses() {
        for (int16_t pose = TiltView::kUp1; pose <= TiltView::kLevel; ++pose) {
            scene::PoseJump(viewer_, pose);
            scene::Render(viewer_);
            for (Vehicle* vehicle : {car_.racer, car_.copy}) {
                if (vehicle != nullptr) vehicle->Tilt().DrawFrame(0, 0, &viewer_, pose, 0);
            }
        }
    }

    void CrashPoses() {
        // Done once for the whole crash set; the jump poses have been rendered before it.
        scene::CentreForCrashes(viewer_);
        for (int16_t frame = CrashView::kFirstFrame; frame <= CrashView::kLastFrame; ++frame) {
            scene::PoseCrash(viewer_, frame);
            scene::Render(viewer_);
            for (Vehicle* vehicle : {car_.racer, car_.copy}) {
                if (vehicle != nullptr) vehicle->Crash().DrawFrame(0, 0, &viewer_, frame, 0);
            }
        }
    }

private:
    // The rendering into the racer's steering view (the mask built from
    // sub-frame 0), and into the copy's, which shares the racer's mask.
    void Take(int16_t frame, int16_t sub) {
        scene::Render(viewer_);
        if (car_.racer != nullptr) car_.racer->Steering().DrawFrame(0, 0, &viewer_, frame, sub);
        if (car_.copy == nullptr) return;
        SteeringView& copy = car_.copy->Steering();
        HitMaskCanvas* canvas = copy.Canvas(frame, sub);
        // A frame that the copy's view does not keep has no canvas to draw on.
        if (canvas == nullptr) return;
        canvas->DrawActor(0, 0, &viewer_, false);
        const HitMask* mask = car_.racer != nullptr ? car_.racer->Steering().GetMask(frame) : nullptr;
        // The racer's DrawFrame has to come first, because its sub-frame 0 builds the mask handed
        // over here. One mask serves the whole frame, so it is handed over once.
        if (sub == 0 && mask != nullptr) copy.AdoptMask(frame, *mask);
    }

    ViewerProxy& viewer_;
    const CarToRender& car_;
};

}  // namespace

void RenderFramesFromModels(ViewerProxy& viewer, std::span<const CarToRender> cars) {
    ViewerCarView meshes(viewer);
    std::unique_ptr<ViewerCamera> camera;
    bool first = true;
    for (const CarToRender& car : cars) {
        CarBody::Models models;
        if (car.car != nullptr) car.car->body.LoadMeshes(&meshes, &models);
        // The scene is set up after the first car's meshes are loaded, and not again for later
        // cars. With an empty list the camera stays null.
        if (first) camera = scene::SetUpScene(viewer);
        first = false;
        CarSession session(viewer, car);
        session.SteeringFrames();
        session.JumpPoses();
        session.CrashPoses();
        scene::ReleaseModels(viewer, models);
    }
    viewer.DeleteHandle(camera);
}

}  // namespace vardo
