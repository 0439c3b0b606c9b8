/*
 * Lets a test check which scene calls were made, and in what order, while the base viewer still
 * carries them out. Each override writes a line to the host's notes and passes its arguments on
 * unchanged to ViewerProxy. The handles that the load, light and camera calls return are
 * remembered by address, so that later orient, rotate, position and delete notes can say which
 * frame they act on. The host is held by reference and must outlive the viewer, whose destructor
 * still writes a note.
 */
#pragma once
// A 3D viewer that notes its scene calls on the title test host and makes
// them: each frame named as the car (none), the camera, a light, or the
// model loaded from a file ("model <file>"); numbers to five digits.

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/title_test_host.h"
#include "title/framework/proxies/viewer_proxy.h"

namespace vardo::test_support {

// Five significant digits hide float noise, and %g drops trailing zeros: 128/255 is written
// 0.50196 and 0.7f is written 0.7.
inline std::string Numbers(std::initializer_list<float> values) {
    std::string text;
    for (const float value : values) {
        char number[32];
        std::snprintf(number, sizeof number, "%.5g", value);
        text += (text.empty() ? "" : ", ") + std::string(number);
    }
    return text;
}

// The notes of the scene a car is posed in for its pictures and its race
// frames: the background, the camera, the lights in their places, and the
// camera's own place.
inline std::vector<std::string> CarPoseSceneNotes() {
    // The number after "light" is the kind passed to CreateLight, not an index, so "light 1" comes
    // up four times.
    return {
        "background (0.50196, 0.36863, 0.14118)",
        "camera frame",
        "light 0 (0.57059, 0.57059, 0.57059)",
        "light 1 (0.7, 0.48431, 0.28824)",
        "position light (-21.725, 13.3, -29.325)",
        "orient light (0.55902, -0.30902, 0.76942; 0.18164, 0.95106, 0.25)",
        "light 1 (0.28824, 0.28824, 0.7)",
        "position light (0.15, -7.1, 32.9)",
        "orient light (0, 0.20791, -0.97815; 0, 0.97815, 0.20791)",
        "light 1 (0.28824, 0.28824, 0.7)",
        "position light (26.1, -30.125, 40.225)",
        "orient light (-0.46409, 0.54389, -0.69915; 0.27232, 0.83867, 0.47167)",
        "light 1 (0.7, 0.28824, 0.28824)",
        "position light (-21.725, 13.3, -29.325)",
        "orient light (0.55703, -0.30859, 0.77103; 0.19447, 0.95106, 0.24015)",
        "orient camera (0, 0, 1; 0, 1, 0)",
        "position camera (0, 0, -30)",
    };
}

class RecordingViewer final : public ViewerProxy {
public:
    RecordingViewer(TitleTestHost& host, std::string_view name, EventTarget* owner, const ActorLink& beside,
                    int32_t size)
        : ViewerProxy(name, owner, beside, nullptr, 0, 0, size, size, 0, 1.0, 1.0), host_(host) {}
    // With the handles it still knows: none once the scene's are freed.
    ~RecordingViewer() override { host_.Note("viewer deleted (" + std::to_string(LiveHandleCount()) + " handles)"); }

    // The note goes in before the base acts, so any notes made during the base call come after it.
    void Hide() override {
        host_.Note("viewer hide");
        ViewerProxy::Hide();
    }
    void RecreateView() override {
        host_.Note("viewer recreate");
        ViewerProxy::RecreateView();
    }
    bool SetBackgroundColour(float red, float green, float blue) override {
        host_.Note("background (" + Numbers({red, green, blue}) + ")");
        return ViewerProxy::SetBackgroundColour(red, green, blue);
    }
    std::unique_ptr<ViewerModel> LoadModel(std::string_view file_name) override {
        // Here the load runs before its note, because the note tells whether it succeeded.
        auto model = ViewerProxy::LoadModel(file_name);
        host_.Note("model " + std::string(file_name) + (model != nullptr ? "" : " not loaded"));
        // Assigning through [] replaces a name left under the same address by an earlier model.
        if (model != nullptr) models_[model.get()] = "model " + std::string(file_name);
        return model;
    }
    std::unique_ptr<ViewerLight> CreateLight(int32_t kind, float red, float green, float blue, float axis_x,
                                             float axis_y, float axis_z, float angle, float x, float y,
                                             float z) override {
        // The axis, angle and place are passed on but not noted.
        host_.Note("light " + std::to_string(kind) + " (" + Numbers({red, green, blue}) + ")");
        auto light = ViewerProxy::CreateLight(kind, red, green, blue, axis_x, axis_y, axis_z, angle, x, y, z);
        // A null light in the list is never matched: Name answers "car" for a null frame before it
        // looks here.
        lights_.push_back(light.get());
        return light;
    }
    std::unique_ptr<ViewerCamera> GetCameraFrame() override {
        host_.Note("camera frame");
        auto camera = ViewerProxy::GetCameraFrame();
        // A later call replaces the handle, so only the latest is named "camera".
        camera_ = camera.get();
        return camera;
    }
    bool SetOrientation(float dx, float dy, float dz, float ux, float uy, float uz,
                        const ViewerFrame* frame) override {
        host_.Note("orient " + Name(frame) + " (" + Numbers({dx, dy, dz}) + "; " + Numbers({ux, uy, uz}) + ")");
        return ViewerProxy::SetOrientation(dx, dy, dz, ux, uy, uz, frame);
    }
    bool AddRotation(float x, float y, float z, float angle, const ViewerFrame* frame) override {
        host_.Note("rotate " + Name(frame) + " (" + Numbers({x, y, z}) + ") " + Numbers({angle}));
        return ViewerProxy::AddRotation(x, y, z, angle, frame);
    }
    bool SetPosition(float x, float y, float z, const ViewerFrame* frame) override {
        host_.Note("position " + Name(frame) + " (" + Numbers({x, y, z}) + ")");
        return ViewerProxy::SetPosition(x, y, z, frame);
    }
    int32_t RenderToBitmap(int32_t first, int32_t last) override {
        host_.Note("render " + std::to_string(first) + " " + std::to_string(last));
        return ViewerProxy::RenderToBitmap(first, last);
    }

protected:
    bool DeleteFrameOf(ViewerFrame& handle) override {
        host_.Note("delete " + Name(&handle));
        return ViewerProxy::DeleteFrameOf(handle);
    }

private:
    std::string Name(const ViewerFrame* frame) const {
        // Null must be tested first: camera_ is null until GetCameraFrame has run, and a call on
        // the car would otherwise be noted as "camera".
        if (frame == nullptr) return "car";
        if (frame == camera_) return "camera";
        // The map is keyed by model pointers, so the frame is cast down for the lookup. A model
        // missing from the map falls through to the light search.
        if (const auto* model = dynamic_cast<const ViewerModel*>(frame)) {
            const auto found = models_.find(model);
            if (found != models_.end()) return found->second;
        }
        return std::find(lights_.begin(), lights_.end(), frame) != lights_.end() ? "light" : "other";
    }

    TitleTestHost& host_;
    // The remembered pointers are only compared, never followed; the callers own the handles.
    const ViewerFrame* camera_ = nullptr;
    std::vector<const ViewerFrame*> lights_;
    std::map<const ViewerModel*, std::string> models_;
};

}  // namespace vardo::test_support
