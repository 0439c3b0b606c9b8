#pragma once
// The 3D view: a scene of car models rendered into an ordinary 8-bit bitmap
// mapped onto the title's palette, so the engine draws it like any other
// picture. It holds a scene frame with, under it, a model frame into which
// models are loaded, a camera frame and the lights; one mesh of the models
// can be selected to be recoloured or to have a texture wrapped onto it.
// The 3D view actor owns one view and is its only user.
//
// Frames, textures and other scene objects are shared by counted
// references: what an operation here hands out carries a reference for the
// caller, who gives it back with DeleteFrame or ReleaseObject. A frame
// argument of none means the model frame. Positions, orientations and
// rotations are relative to the scene frame. Results are 1 for success and
// 0 for failure unless said otherwise.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/devices/display/palette.h"
#include "engine/runtime/core/geometry.h"
#include "platform/scene/frame.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/texture.h"

namespace vardo {

class Bitmap;
class TextureImage;

using Object3D = platform::scene::Object;
using Frame3D = platform::scene::Frame;
using Texture3D = platform::scene::Texture;

class View3D {
public:
    // The target's size is the size the view renders at.
    explicit View3D(Bitmap* target) : target_(target) {}
    virtual ~View3D() = default;
    View3D(const View3D&) = delete;
    View3D& operator=(const View3D&) = delete;

    Bitmap* Target() const { return target_; }

    // Advances the scene's frame rotations by one step, clears and renders
    // the picture; 0 on success.
    virtual int32_t Render() = 0;
    virtual Frame3D* GetCameraFrame() = 0;
    // A new child of the model frame holding the model file's frames and
    // meshes; none when the file does not load.
    virtual Frame3D* LoadFrame(std::string_view file_name) = 0;
    virtual Texture3D* LoadTexture(std::string_view file_name) = 0;
    virtual Texture3D* CreateTextureFromImage(const TextureImage& image) = 0;
    // Gives back one reference; none is ignored.
    virtual void ReleaseObject(Object3D* object) = 0;
    // Kind 0 ambient, 1 directional (turned once by the angle about the
    // axis), 2 point (at x, y, z); the light's frame under the scene frame,
    // or none for another kind.
    virtual Frame3D* CreateLight(int32_t kind, float red, float green, float blue, float axis_x, float axis_y,
                                 float axis_z, float angle, float x, float y, float z) = 0;
    virtual int32_t GetObjectName(const Object3D* object, std::string& name) = 0;
    // Takes the frame out of its parent.
    virtual int32_t RemoveFrame(Frame3D* frame) = 0;
    // Only with a flag other than 0: the frame becomes a child of the scene frame.
    virtual int32_t AttachToScene(Frame3D* frame, int32_t flag) = 0;
    // RemoveFrame, then gives back the caller's reference; 0 for none.
    virtual int32_t DeleteFrame(Frame3D* frame) = 0;

    virtual int32_t GetOrientation(float& direction_x, float& direction_y, float& direction_z, float& up_x,
                                   float& up_y, float& up_z, Frame3D* frame = nullptr) = 0;
    virtual int32_t SetOrientation(float direction_x, float direction_y, float direction_z, float up_x, float up_y,
                                   float up_z, Frame3D* frame = nullptr) = 0;
    // The turn a frame takes at each Render (none unless set).
    virtual int32_t GetRotation(float& axis_x, float& axis_y, float& axis_z, float& angle,
                                Frame3D* frame = nullptr) = 0;
    // Turns the frame once, combined after its transform: about the scene's
    // axes, so that its position turns too.
    virtual int32_t AddRotation(float axis_x, float axis_y, float axis_z, float angle, Frame3D* frame = nullptr) = 0;
    virtual int32_t SetRotation(float axis_x, float axis_y, float axis_z, float angle, Frame3D* frame = nullptr) = 0;
    virtual int32_t GetPosition(float& x, float& y, float& z, Frame3D* frame = nullptr) = 0;
    virtual int32_t SetPosition(float x, float y, float z, Frame3D* frame = nullptr) = 0;
    virtual int32_t MovePosition(float dx, float dy, float dz, Frame3D* frame = nullptr) = 0;
    // Gives the colour to every visual named "C..." or "D..." of every frame
    // under the frame (which must be given); 1 when any frame was examined.
    virtual int32_t RecolourVisuals(float red, float green, float blue, Frame3D* frame) = 0;

    // Copies the rendered picture into the bitmap: background pixels 0, the
    // others the nearest of the title's palette entries first to last.
    virtual int32_t CaptureFrame(Bitmap* bitmap, int32_t first, int32_t last) = 0;

    // Selecting a mesh: the one rendered at a point of the picture, or the
    // first whose name begins with the prefix.
    virtual int32_t PickMesh(Point point) = 0;
    virtual int32_t SelectMesh(std::string_view name_prefix) = 0;
    // Empties the name; with a selection, its name and 1.
    virtual int32_t GetSelectedMeshName(std::string& name) = 0;
    virtual void ClearSelection() = 0;
    // These two use the selection up.
    virtual int32_t SetSelectedMeshColour(float red, float green, float blue) = 0;
    virtual int32_t WrapTexture(Texture3D* texture, int32_t wrap_type, int32_t face) = 0;

    // Components of 0 to 1.
    virtual int32_t SetBackgroundColour(float red, float green, float blue) = 0;
    virtual int32_t GetBackgroundColour(double& red, double& green, double& blue) = 0;
    // The palette the rendered colours are first matched against, in place
    // of the display's.
    virtual int32_t SetPalette(const PaletteBytes& palette) = 0;

    virtual int32_t Initialise() { return 1; }
    // Always 1: our view has no window of its own.
    virtual int32_t DestroyWindow() = 0;

private:
    Bitmap* target_;
};

}  // namespace vardo
