#pragma once
// The rendering of a player's car into its frame set, on the race setup
// screen before the car's first race: the car's model drawn by a 3D viewer
// in each pose of the set (car_picture_scene.h), each rendering copied into
// a canvas shown on the stage while the work goes on, and the canvas saved
// as each picture file of the set and, for the straight picture of each
// steering frame, as its mask file (car_frames.h).
//
// A set counts as complete once its last picture (".075") is there, so that
// picture is written last, and only after every file before it was written
// whole: the render stops at the first file that is not, and a set cut
// short is rendered again at the next race. A car file that does not read,
// or a car none of whose part meshes loads, renders and writes nothing.
//
// All of it runs at once, in one timer event, with the stage redrawn after
// each picture. The tools live in the screen's car-picture members.

#include <cstdint>

namespace vardo {

class CarViewer;
class ScreenBase;

class CarPicturePreRender {
public:
    static constexpr const char* kViewerName = "LitViewer";
    static constexpr int32_t kViewerSize = 180;
    static constexpr const char* kCanvasName = "cvs_8x00_RacingPicts";
    // Where the canvas shows each rendering.
    static constexpr int32_t kCanvasX = 142;
    static constexpr int32_t kCanvasY = 130;

    explicit CarPicturePreRender(ScreenBase& screen) : screen_(screen) {}

    // A viewer of 180 × 180 at (0, 0), made beside the screen's own actor,
    // and the canvas, a child of the screen's holder, in the screen's
    // members; a later call replaces them.
    void CreatePictureTools();
    // Renders the frame set of car catalogue index `index` into its picture
    // folder (made when missing), with the document's racer car `racer` (0
    // or 1) as the car rendered; true when the whole set was written.
    bool RenderCarPictures(int index, int racer);

    // The part meshes are loaded through this one instead of the viewer
    // (none: the viewer's own).
    void SetMeshViewer(CarViewer* meshes) { meshes_ = meshes; }

private:
    ScreenBase& screen_;
    CarViewer* meshes_ = nullptr;
};

}  // namespace vardo
