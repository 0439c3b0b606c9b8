#pragma once
// The scene of car_picture_scene.h set up in a 3D viewer, and the car's
// pose for each frame of its set. Both ways of drawing a car's frames, into
// files before its first race and in memory as a race is built, pose it
// through these, so the pictures come out the same.
//
// Calls with no frame act on the viewer's default frame, the car's.

#include <cstdint>
#include <memory>

#include "title/records/car.h"

namespace vardo {
class ViewerCamera;
class ViewerProxy;
}  // namespace vardo

namespace vardo::car_scene {

// The background, the five lights (their handles released at once, the
// lights stay) and the camera, placed; the camera's handle, none without a
// view.
std::unique_ptr<ViewerCamera> SetUpScene(ViewerProxy& viewer);

// The steering frame's turn from the steering base (frame 8 to 24).
void PoseSteering(ViewerProxy& viewer, int16_t frame);
// Variant 1 on top of variant 0; variant 2 on top of variant 1.
void Roll(ViewerProxy& viewer);
void Pitch(ViewerProxy& viewer);
void PoseJump(ViewerProxy& viewer, int16_t pose);
// Before the first crash pose: the car back at the scene's centre.
void CentreForCrashes(ViewerProxy& viewer);
void PoseCrash(ViewerProxy& viewer, int16_t frame);
// The viewer's bitmap rendered into the set's palette entries.
void Render(ViewerProxy& viewer);

// Each part's model taken out of the scene, the handles deleted; parts the
// viewer did not load (another viewer's models) are just dropped.
void ReleaseModels(ViewerProxy& viewer, CarBody::Models& models);

}  // namespace vardo::car_scene
