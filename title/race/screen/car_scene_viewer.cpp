/*
 * Drives a 3D viewer with the scene's constants: SetUpScene places the lights and the camera, the
 * pose calls orient the car, and Render draws the result. A steering pose starts from the base
 * each time, while Roll and Pitch add to the orientation left by the call before, so their order
 * matters.
 */
#include "title/race/screen/car_scene_viewer.h"

#include "title/framework/proxies/viewer_proxy.h"
#include "title/race/screen/car_picture_scene.h"

namespace vardo::car_scene {
namespace {

void Orient(ViewerProxy& viewer, const Orientation& o, const ViewerFrame* frame = nullptr) {
    viewer.SetOrientation(o.direction.x, o.direction.y, o.direction.z, o.up.x, o.up.y, o.up.z, frame);
}

void Turn(ViewerProxy& viewer, const Vector& axis, float angle) { viewer.AddRotation(axis.x, axis.y, axis.z, angle); }

}  // namespace

std::unique_ptr<ViewerCamera> SetUpScene(ViewerProxy& viewer) {
    viewer.SetBackgroundColour(kBackground[0], kBackground[1], kBackground[2]);
    std::unique_ptr<ViewerCamera> camera = viewer.GetCameraFrame();
    for (const Light& light : kLights) {
        std::unique_ptr<ViewerLight> handle =
            viewer.CreateLight(light.kind, light.red, light.green, light.blue, 0, 1, 0, 0, 0, 0, 0);
        // The ambient light is done once created; a light that gave no handle is skipped and the
        // rest still go in.
        if (handle == nullptr || !light.placed) continue;
        viewer.SetPosition(light.position.x, light.position.y, light.position.z, handle.get());
        Orient(viewer, light.orientation, handle.get());
    }
    Orient(viewer, kCamera, camera.get());
    viewer.SetPosition(kCameraPosition.x, kCameraPosition.y, kCameraPosition.z, camera.get());
    return camera;
}

void PoseSteering(ViewerProxy& viewer, int16_t frame) {
    Orient(viewer, kSteeringBase);
    const float angle = SteeringAngle(frame);
    // Frame 16 gives exactly 0 × π / 16 = 0, so the comparison needs no tolerance.
    if (angle != 0.0f) Turn(viewer, kSteeringAxis, angle);
}

void Roll(ViewerProxy& viewer) { Turn(viewer, kRollAxis, RollAngle()); }
void Pitch(ViewerProxy& viewer) { Turn(viewer, kPitchAxis, PitchAngle()); }

void PoseJump(ViewerProxy& viewer, int16_t pose) {
    const JumpPose& jump = kJumpPoses[static_cast<size_t>(pose)];
    Orient(viewer, JumpOrientation(jump));
    // This lift outlasts the pose, as PoseCrash sets only an orientation; CentreForCrashes has to
    // undo it first.
    viewer.SetPosition(0, 0, jump.z);
}

void CentreForCrashes(ViewerProxy& viewer) { viewer.SetPosition(0, 0, 0); }

void PoseCrash(ViewerProxy& viewer, int16_t frame) {
    Orient(viewer, kCrashPoses[static_cast<size_t>(frame - kFirstCrashFrame)]);
}

void Render(ViewerProxy& viewer) { viewer.RenderToBitmap(kFirstEntry, kLastEntry); }

void ReleaseModels(ViewerProxy& viewer, CarBody::Models& models) {
    for (std::unique_ptr<CarViewer::Model>& model : models) {
        if (auto* handle = dynamic_cast<ViewerModel*>(model.get())) {
            // For this one statement both pointers own the model; release() must follow before
            // either is destroyed, or the model would be deleted twice.
            std::unique_ptr<ViewerModel> owned(handle);
            model.release();
            viewer.DeleteHandle(owned);
        }
        model.reset();
    }
}

}  // namespace vardo::car_scene
