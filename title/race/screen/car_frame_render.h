#pragma once
// A car with no frame set of its own is drawn from its model as the race
// is built: a viewer renders it in each pose of the set (car_scene_viewer.h)
// and each rendering is taken into the racer's views, the steering frames'
// sub-frame 0 giving their masks. Steering frames 8 to 24 are rendered; the
// steering view keeps 12 to 20. A copy of the racer, shown on the other
// course, takes the same pictures and the racer's masks, building none.
//
// Cars are rendered one after the other in the one scene: each car's
// models leave it before the next car's come, so no picture shows two cars.

#include <span>

namespace vardo {

class Car;
class Vehicle;
class ViewerProxy;

struct CarToRender {
    Car* car = nullptr;         // whose part meshes are loaded
    Vehicle* racer = nullptr;
    Vehicle* copy = nullptr;    // none when no copy shows it
};

// Every car's frames into its racer's and its copy's views. The scene is
// set up once; the camera's handle is deleted at the end.
void RenderFramesFromModels(ViewerProxy& viewer, std::span<const CarToRender> cars);

}  // namespace vardo
