/*
 * Renders a 3D scene into memory, loads models and textures for it, and copies the picture into an
 * 8-bit palette bitmap. Views share one context, made by the first and deleted with the last, so
 * Initialise has to succeed before the rest is useful. It builds a device, a root scene frame with
 * a model frame and a camera frame below it, and a viewport. Loaded models hang under the model
 * frame, lights under the root. Render draws into the device, and CaptureFrame then reads its
 * colours and coverage. PickMesh or SelectMesh chooses a mesh that the next recolour or wrap uses
 * up.
 */
#include "engine/devices/view3d/d3d_view.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "engine/devices/pictures/bitmap.h"
#include "engine/devices/display/display.h"
#include "engine/devices/display/full_screen_mode.h"
#include "engine/devices/display/palette_manager.h"
#include "engine/devices/view3d/texture_image.h"
#include "engine/runtime/core/exceptions.h"
#include "engine/runtime/io/binary_file.h"
#include "engine/runtime/io/path_prefixes.h"
#include "engine/runtime/io/record_bytes.h"
#include "platform/paths.h"

namespace vardo {

namespace scene = platform::scene;

namespace {

// Owned jointly by the views that took it in Initialise; g_shared_views counts them, and the
// destructor that brings the count to 0 deletes the context.
scene::Context* g_shared_context = nullptr;
int16_t g_shared_views = 0;

// Picture size for a view that has no target bitmap.
constexpr int32_t kDefaultWidth = 640;
constexpr int32_t kDefaultHeight = 480;
constexpr float kBackPlane = 5000.0f;
// No model or texture of the title comes near this.
constexpr uint64_t kMaxFileBytes = uint64_t{64} << 20;
// Mesh names are compared as the first 63 characters, as they were read
// into a 64-byte buffer.
constexpr size_t kMeshNameLength = 63;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && platform::NamesEqualIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// A relative path that stays where it starts: no drive, no root, no "..".
bool StaysInside(std::string_view relative) {
    // A colon anywhere refuses the name, which covers drive letters as well as a colon further
    // along.
    if (relative.empty() || IsSeparator(relative.front()) || relative.find(':') != std::string_view::npos) {
        return false;
    }
    size_t start = 0;
    // The bound is <= so that a trailing separator is still seen: for "a/" the second pass starts
    // at 2, the size, finds an empty component and refuses the path. "a/b" ends with start at 4
    // and passes.
    while (start <= relative.size()) {
        size_t end = start;
        while (end < relative.size() && !IsSeparator(relative[end])) ++end;
        const std::string_view component = relative.substr(start, end - start);
        if (component.empty() || component == "." || component == "..") return false;
        start = end + 1;
    }
    return true;
}

// The path a model or texture name opens: a path inside the install or the
// data folder, or a relative name joined onto the data folder; nothing for
// any other name.
std::optional<std::string> InsideTitleFolders(std::string_view name) {
    // The first folder that matches decides: a name inside it with a bad remainder is refused
    // outright and not tried against the other folder or as a relative name.
    for (const String* prefix : {&InstallPathPrefix(), &DataPathPrefix()}) {
        const std::string_view folder = prefix->View();
        if (folder.empty() || !StartsWithIgnoringCase(name, folder)) continue;
        std::string_view rest = name.substr(folder.size());
        // A folder stored without its final separator must be followed by one in the name,
        // otherwise a folder "x\game" would also accept "x\game2\model".
        if (!IsSeparator(folder.back())) {
            if (rest.empty() || !IsSeparator(rest.front())) continue;
            rest.remove_prefix(1);
        }
        if (!StaysInside(rest)) return std::nullopt;
        return std::string(name);
    }
    const std::string_view data = DataPathPrefix().View();
    // Names that matched neither folder end here; an absolute one fails StaysInside by its drive
    // colon or leading separator.
    if (data.empty() || !StaysInside(name)) return std::nullopt;
    return platform::JoinPath(data, name);
}

// The folder part of a path, its separator kept.
std::string_view FolderOf(std::string_view path) {
    // The result is a view into the path, so it lives only as long as the path's own storage. A
    // path without a separator gives an empty folder.
    const size_t last = path.find_last_of("\\/");
    return last == std::string_view::npos ? std::string_view{} : path.substr(0, last + 1);
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path) {
    try {
        BinaryFile file;
        if (!file.Open(path, BinaryFile::kOpenRead)) return std::nullopt;
        RecordReader in(file);
        // The size is checked before the vector is made, so an oversized file costs no allocation.
        if (in.Failed() || in.Remaining() > kMaxFileBytes) return std::nullopt;
        std::vector<uint8_t> bytes(static_cast<size_t>(in.Remaining()));
        if (!in.Bytes(bytes.data(), bytes.size())) return std::nullopt;
        return bytes;
    } catch (const EX_FileIOFailure&) {
        return std::nullopt;  // not a file that can be read
    }
}

// Clamps to 0..1. The comparison with 0 comes first so that NaN, which fails it, becomes 0 and can
// be converted to an integer later.
float Unit(float component) { return component > 0.0f ? (component < 1.0f ? component : 1.0f) : 0.0f; }

// The first visual whose name begins with the prefix: for each child in
// order, the child's own frames first, then the child's visuals.
scene::Mesh* FindVisual(const Frame3D& frame, std::string_view prefix) {
    // Depth first, so a match deeper down wins over one on the child itself. Visuals attached
    // directly to the starting frame are not looked at.
    for (const scene::Ref<Frame3D>& child : frame.Children()) {
        if (scene::Mesh* found = FindVisual(*child, prefix)) return found;
        for (const scene::Ref<scene::Mesh>& visual : child->Visuals()) {
            const std::string_view name = std::string_view(visual->Name()).substr(0, kMeshNameLength);
            // The comparison is case-sensitive. An empty prefix takes the first mesh reached, and
            // a prefix longer than 63 characters can match nothing.
            if (name.starts_with(prefix)) return visual.Get();
        }
    }
    return nullptr;
}

// Answers whether the frame has a child at all, not whether a colour changed. The starting frame's
// own visuals are left alone.
bool RecolourUnder(Frame3D& frame, float red, float green, float blue) {
    bool examined = false;
    for (const scene::Ref<Frame3D>& child : frame.Children()) {
        // The recursive call stands on the left of || so that it runs even when examined is
        // already true; swapped, later subtrees would be skipped.
        examined = RecolourUnder(*child, red, green, blue) || examined;
        for (const scene::Ref<scene::Mesh>& visual : child->Visuals()) {
            // Only meshes whose name starts with a capital C or D take the colour; the empty test
            // guards front().
            const std::string& name = visual->Name();
            if (!name.empty() && (name.front() == 'C' || name.front() == 'D')) visual->SetColourRgb(red, green, blue);
        }
        examined = true;
    }
    return examined;
}

// The projection of each wrap face: its direction and up vector, and the
// two box sides its scales span.
struct WrapFace {
    scene::Vector3 direction;
    scene::Vector3 up;
    int u_side;  // 0 x, 1 y, 2 z
    int v_side;
};

// Indexed by the face argument of WrapTexture, 0 to 4. Faces 2 and 3 share a direction and differ
// only in their up vector.
constexpr WrapFace kWrapFaces[] = {
    {{1, 0, 0}, {0, -1, 0}, 2, 1},  {{-1, 0, 0}, {0, -1, 0}, 2, 1}, {{0, 1, 0}, {0, 0, -1}, 0, 2},
    {{0, 1, 0}, {0, 0, 1}, 0, 2},   {{0, 0, 1}, {0, -1, 0}, 0, 1},
};

float Side(scene::Vector3 v, int side) { return side == 0 ? v.x : (side == 1 ? v.y : v.z); }

// Rendered colours to palette indices, remembered for the capture's pixels.
class ColourCache {
public:
    // The map must stay the same for the life of a cache, since a stored index does not record
    // which map produced it.
    template <typename Map>
    uint8_t Index(uint32_t colour, const Map& map) {
        // One slot per hash, with no probing: 0x2 and 0x1000 both land in slot 2, and the later
        // one replaces the earlier. A collision costs another map call but never gives a wrong
        // index, because the whole colour is compared.
        Entry& entry = entries_[(colour ^ (colour >> 11) ^ (colour >> 19)) % entries_.size()];
        if (!entry.used || entry.colour != colour) entry = {colour, map(colour), true};
        return entry.index;
    }

private:
    struct Entry {
        uint32_t colour = 0;
        uint8_t index = 0;
        // Needed because 0 is a possible colour: without the flag an untouched entry would pass
        // for a remembered 0.
        bool used = false;
    };
    std::array<Entry, 4096> entries_{};
};

}  // namespace

D3DView::D3DView(Bitmap* target) : View3D(target) {}

// The references are dropped by hand because members are destroyed only after this body, when the
// context that made these objects may already be deleted.
D3DView::~D3DView() {
    selection_.Reset();
    device_.Reset();
    camera_.Reset();
    viewport_.Reset();
    scene_.Reset();
    model_.Reset();
    surface_palette_.reset();
    // Null when Initialise never took the context, in which case this view was not counted and
    // must not lower the count.
    if (context_ != nullptr) {
        if (--g_shared_views <= 0) {
            delete g_shared_context;
            g_shared_context = nullptr;
            g_shared_views = 0;
        }
        context_ = nullptr;
    }
}

const scene::Context* D3DView::SharedContext() { return g_shared_context; }

int32_t D3DView::SharedViewCount() { return g_shared_views; }

// Answers 1 on success, 0 on failure. It raises the shared count and the destructor lowers it
// once, so it is to be called once per view.
int32_t D3DView::Initialise() {
    if (g_shared_context == nullptr) {
        // The version is probed only while no context exists; later views reuse the shared one
        // without asking again.
        if (ProbeDirectXVersion().version < kDirectX5) return 0;
        g_shared_context = new scene::Context;
    }
    context_ = g_shared_context;
    // Counted before the steps that can still fail, so the destructor of a half-built view gives
    // back exactly what was taken.
    ++g_shared_views;

    // The size is read once here; the device and viewport keep it for the rest of the view's life.
    const int32_t width = Target() != nullptr ? Target()->Width() : kDefaultWidth;
    const int32_t height = Target() != nullptr ? Target()->Height() : kDefaultHeight;
    // The picture is rendered in memory of its own: our renderer needs no
    // window, and draws Gouraud-shaded, lit, solid faces.
    device_ = context_->CreateDevice(width, height);
    if (!device_) return 0;

    scene_ = context_->CreateFrame(nullptr);
    model_ = context_->CreateFrame(scene_.Get());
    camera_ = context_->CreateFrame(scene_.Get());
    camera_->SetPosition(scene_.Get(), {0, 0, 0});
    viewport_ = context_->CreateViewport(device_.Get(), camera_.Get(), 0, 0, width, height);
    if (!viewport_) return 0;
    viewport_->SetBack(kBackPlane);
    return 1;
}

// Failure is -1 here, unlike the 0 of most other methods; otherwise the answer is the device's
// own. device_ needs no test, since a viewport is made only after it.
int32_t D3DView::Render() {
    if (!viewport_ || !scene_) return -1;
    scene_->Move(1.0f);
    if (!viewport_->Clear(*scene_) || !viewport_->Render(*scene_)) return -1;
    return device_->Update();
}

// The caller gets a reference of its own and gives it back through ReleaseObject; the view keeps
// the one in camera_.
Frame3D* D3DView::GetCameraFrame() { return camera_ ? scene::Ref<Frame3D>::Share(camera_.Get()).Detach() : nullptr; }

Frame3D* D3DView::LoadFrame(std::string_view file_name) {
    if (!model_) return nullptr;
    const std::optional<std::string> path = InsideTitleFolders(file_name);
    if (!path) return nullptr;
    const std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(*path);
    if (!bytes) return nullptr;

    // Textures the model names lie beside it, named plainly.
    const std::string folder(FolderOf(*path));
    // Captures folder by reference, so the loader may be used only while this call runs. A texture
    // that cannot be read yields null, and Load decides what that means for the model.
    const scene::TextureLoader load_texture = [this, &folder](const std::string& name) -> scene::Ref<Texture3D> {
        if (!platform::IsPlainFileName(name)) return nullptr;
        const std::optional<std::vector<uint8_t>> texture = ReadWholeFile(folder + name);
        return texture ? context_->LoadTexture(*texture, name) : nullptr;
    };
    // The frame joins the model's tree before anything is loaded into it, so a failed load has to
    // take it out again or an empty or partial frame would stay in the scene.
    scene::Ref<Frame3D> frame = context_->CreateFrame(model_.Get());
    if (!context_->Load(*bytes, *frame, load_texture)) {
        model_->DeleteChild(frame.Get());
        return nullptr;
    }
    // On success the frame stays under the model and the caller also holds a reference, which
    // DeleteFrame gives up along with the place in the tree.
    return frame.Detach();
}

Texture3D* D3DView::LoadTexture(std::string_view file_name) {
    if (context_ == nullptr) return nullptr;
    const std::optional<std::string> path = InsideTitleFolders(file_name);
    if (!path) return nullptr;
    const std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(*path);
    // The texture is given the name the caller passed, not the resolved path.
    return bytes ? context_->LoadTexture(*bytes, std::string(file_name)).Detach() : nullptr;
}

// Takes only 8-bit images, whose pixels are indices into the palette passed along with them.
Texture3D* D3DView::CreateTextureFromImage(const TextureImage& image) {
    if (context_ == nullptr || image.header.depth != 8) return nullptr;
    const scene::IndexedPicture picture{image.header.width, image.header.height, image.header.bytes_per_line,
                                        image.pixels,       image.palette,       image.header.palette_size};
    return context_->CreateTexture(picture).Detach();
}

void D3DView::ReleaseObject(Object3D* object) {
    if (object != nullptr) object->Release();
}

Frame3D* D3DView::CreateLight(int32_t kind, float red, float green, float blue, float axis_x, float axis_y,
                              float axis_z, float angle, float x, float y, float z) {
    if (!scene_) return nullptr;
    scene::LightKind light_kind;
    // The kind is settled before anything is created, so an unknown one leaves the scene
    // unchanged.
    switch (kind) {
        case 0:
            light_kind = scene::LightKind::kAmbient;
            break;
        case 1:
            light_kind = scene::LightKind::kDirectional;
            break;
        case 2:
            light_kind = scene::LightKind::kPoint;
            break;
        default:
            return nullptr;
    }
    scene::Ref<scene::Light> light = context_->CreateLight(light_kind, red, green, blue);
    scene::Ref<Frame3D> frame = context_->CreateFrame(scene_.Get());
    frame->AddLight(light.Get());
    // The axis and angle count only for a directional light, the position only for a point light;
    // an ambient light ignores both.
    if (light_kind == scene::LightKind::kDirectional) AddRotation(axis_x, axis_y, axis_z, angle, frame.Get());
    if (light_kind == scene::LightKind::kPoint) SetPosition(x, y, z, frame.Get());
    return frame.Detach();
}

// On a null object the name is left as it was, whereas GetSelectedMeshName empties it.
int32_t D3DView::GetObjectName(const Object3D* object, std::string& name) {
    if (object == nullptr) return 0;
    name = object->Name();
    return 1;
}

int32_t D3DView::RemoveFrame(Frame3D* frame) {
    if (frame == nullptr || frame->Parent() == nullptr) return 0;
    return frame->Parent()->DeleteChild(frame) ? 1 : 0;
}

int32_t D3DView::AttachToScene(Frame3D* frame, int32_t flag) {
    if (flag == 0 || !scene_) return 0;
    return scene_->AddChild(frame) ? 1 : 0;
}

// Removal comes first because it reads the frame's parent, and Release may end the frame's life.
// Its answer is ignored, so a frame without a parent is still released.
int32_t D3DView::DeleteFrame(Frame3D* frame) {
    if (frame == nullptr) return 0;
    RemoveFrame(frame);
    frame->Release();
    return 1;
}

int32_t D3DView::GetOrientation(float& direction_x, float& direction_y, float& direction_z, float& up_x, float& up_y,
                                float& up_z, Frame3D* frame) {
    Frame3D* target = FrameOrModel(frame);
    if (target == nullptr) return 0;
    scene::Vector3 direction;
    scene::Vector3 up;
    // Orientation and position are read and written relative to the scene's root frame, while the
    // rotation methods pass no reference frame.
    target->GetOrientation(scene_.Get(), direction, up);
    direction_x = direction.x;
    direction_y = direction.y;
    direction_z = direction.z;
    up_x = up.x;
    up_y = up.y;
    up_z = up.z;
    return 1;
}

int32_t D3DView::SetOrientation(float direction_x, float direction_y, float direction_z, float up_x, float up_y,
                                float up_z, Frame3D* frame) {
    Frame3D* target = FrameOrModel(frame);
    if (target == nullptr) return 0;
    return target->SetOrientation(scene_.Get(), {direction_x, direction_y, direction_z}, {up_x, up_y, up_z}) ? 1 : 0;
}

int32_t D3DView::GetRotation(float& axis_x, float& axis_y, float& axis_z, float& angle, Frame3D* frame) {
    Frame3D* target = FrameOrModel(frame);
    if (target == nullptr) return 0;
    scene::Vector3 axis;
    target->GetRotation(axis, angle);
    axis_x = axis.x;
    axis_y = axis.y;
    axis_z = axis.z;
    return 1;
}

int32_t D3DView::AddRotation(float axis_x, float axis_y, float axis_z, float angle, Frame3D* frame) {
    Frame3D* target = FrameOrModel(frame);
    if (target == nullptr) return 0;
    target->AddRotation({axis_x, axis_y, axis_z}, angle);
    return 1;
}

int32_t D3DView::SetRotation(float axis_x, float axis_y, float axis_z, float angle, Frame3D* frame) {
    Frame3D* target = FrameOrModel(frame);
    if (target == nullptr) return 0;
    target->SetRotation({axis_x, axis_y, axis_z}, angle);
    return 1;
}

int32_t D3DView::GetPosition(float& x, float& y, float& z, Frame3D* frame) {
    Frame3D* target = FrameOrModel(frame);
    if (target == nullptr) return 0;
    const scene::Vector3 position = target->GetPosition(scene_.Get());
    x = position.x;
    y = position.y;
    z = position.z;
    return 1;
}

int32_t D3DView::SetPosition(float x, float y, float z, Frame3D* frame) {
    Frame3D* target = FrameOrModel(frame);
    if (target == nullptr) return 0;
    target->SetPosition(scene_.Get(), {x, y, z});
    return 1;
}

// Reads the position, adds the offsets and writes it back, both relative to the root: x 2 with dx
// 3 becomes 5. If no frame is found, nothing is written.
int32_t D3DView::MovePosition(float dx, float dy, float dz, Frame3D* frame) {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    if (GetPosition(x, y, z, frame) == 0) return 0;
    return SetPosition(x + dx, y + dy, z + dz, frame);
}

int32_t D3DView::RecolourVisuals(float red, float green, float blue, Frame3D* frame) {
    if (frame == nullptr) return 0;
    return RecolourUnder(*frame, red, green, blue) ? 1 : 0;
}

// A palette given to SetPalette wins, then the display's current one, then all black. The black
// one is static because a reference is returned.
const PaletteBytes& D3DView::SurfacePalette() const {
    static const PaletteBytes kBlack{};
    if (surface_palette_) return *surface_palette_;
    return Display::Instance() != nullptr ? Display::Instance()->CurrentPalette() : kBlack;
}

// Converts the device's last picture to palette indices within first..last. Answers 0 and writes
// nothing when there is no device, the range is empty or the bitmap's layout does not fit.
int32_t D3DView::CaptureFrame(Bitmap* bitmap, int32_t first, int32_t last) {
    if (!device_ || bitmap == nullptr) return 0;
    // Colour 0 is the background's alone: only pixels no face covered get it.
    first = std::max(first, 1);
    last = std::min(last, kPaletteEntries - 1);
    if (first > last) return 0;
    uint8_t* const pixels = bitmap->Pixels();
    const int32_t stride = bitmap->Info().stride;
    // Rows are addressed from the start of the buffer with a positive stride, so a bitmap whose
    // first row lies elsewhere is refused.
    if (pixels == nullptr || pixels != bitmap->Data() || stride <= 0) return 0;

    // Only inside the bitmap: its rows as far as its buffer holds them.
    const int32_t width = std::min({device_->Width(), bitmap->Width(), static_cast<int32_t>(stride)});
    const size_t available = bitmap->CodedSize();
    // Also keeps the unsigned subtraction in the row count below from wrapping.
    if (width <= 0 || available < static_cast<size_t>(width)) return 0;
    // The last row needs only its width, not a full stride. With width 100, stride 104 and 1000
    // bytes, 900 / 104 + 1 gives 9 rows: the ninth ends at 932, a tenth would end at 1036.
    const int32_t rows = static_cast<int32_t>(std::min<size_t>(
        {static_cast<size_t>(device_->Height()), static_cast<size_t>(std::max(bitmap->Height(), 0)),
         (available - static_cast<size_t>(width)) / static_cast<size_t>(stride) + 1}));

    // Each colour to the nearest entry of the palette the picture is matched
    // against, then that entry's colour to the nearest of first..last.
    const PaletteBytes& surface = SurfacePalette();
    const PaletteBytes& title = Display::Instance() != nullptr ? Display::Instance()->CurrentPalette() : surface;
    const auto map = [&](uint32_t colour) {
        const int entry = NearestColour(surface, static_cast<int>((colour >> 16) & 0xFF),
                                        static_cast<int>((colour >> 8) & 0xFF), static_cast<int>(colour & 0xFF), 0,
                                        kPaletteEntries - 1);
        // Palettes hold three bytes per entry, so entry 5 has its colour at 15, 16 and 17.
        const size_t at = 3 * static_cast<size_t>(entry);
        return static_cast<uint8_t>(NearestColour(title, surface[at], surface[at + 1], surface[at + 2], first, last));
    };
    // Made anew for each capture, since the palettes and the range may differ next time.
    ColourCache cache;
    // Neighbours often share a colour: the last one found is tried first.
    uint32_t last_colour = 0;
    uint8_t last_index = 0;
    // Keeps the initial last_colour of 0 from passing for a colour already looked up.
    bool found_one = false;
    const size_t device_width = static_cast<size_t>(device_->Width());
    for (int32_t y = 0; y < rows; ++y) {
        uint8_t* const row = pixels + static_cast<size_t>(y) * static_cast<size_t>(stride);
        // The device's rows are packed at its own width, which may be more than the width copied,
        // while the bitmap's rows are a stride apart.
        const uint32_t* const colours = device_->Colours().data() + static_cast<size_t>(y) * device_width;
        const uint8_t* const covered = device_->Covered().data() + static_cast<size_t>(y) * device_width;
        int32_t x = 0;
        while (x < width) {
            // Eight pixels no face covered at once: the background is most of a frame.
            uint64_t marks = 1;
            // marks starts at 1 so that a tail of fewer than eight pixels goes to the pixel loop:
            // at width 20, x 16 reads nothing here. memcpy allows the read at any alignment.
            if (x + 8 <= width) std::memcpy(&marks, covered + x, sizeof marks);
            if (marks == 0) {
                std::memset(row + x, 0, 8);
                x += 8;
                continue;
            }
            // A group with any covered pixel is walked singly up to its end, after which the
            // eight-at-once test is tried again.
            const int32_t group_end = std::min(x + 8, width);
            for (; x < group_end; ++x) {
                if (covered[x] == 0) {
                    row[x] = 0;
                    continue;
                }
                const uint32_t colour = colours[x];
                if (!found_one || colour != last_colour) {
                    last_colour = colour;
                    last_index = cache.Index(colour, map);
                    found_one = true;
                }
                row[x] = last_index;
            }
        }
    }
    return 1;
}

// The old selection goes first, so a miss leaves nothing selected.
int32_t D3DView::PickMesh(Point point) {
    ClearSelection();
    if (!viewport_) return 0;
    const std::optional<scene::Viewport::Picked> picked = viewport_->Pick(point.x, point.y);
    if (!picked || !picked->visual || !picked->frame) return 0;
    selection_ = picked->visual;
    return 1;
}

// Searches only below the model frame, by FindVisual's order and prefix rule. The selection holds
// its own reference to the mesh.
int32_t D3DView::SelectMesh(std::string_view name_prefix) {
    ClearSelection();
    if (!model_) return 0;
    scene::Mesh* found = FindVisual(*model_, name_prefix);
    if (found == nullptr) return 0;
    selection_ = scene::Ref<scene::Mesh>::Share(found);
    return 1;
}

int32_t D3DView::GetSelectedMeshName(std::string& name) {
    name.clear();
    if (!selection_) return 0;
    name = selection_->Name();
    return 1;
}

void D3DView::ClearSelection() { selection_.Reset(); }

// Uses up the selection: a second call answers 0 until a mesh is picked or selected again.
int32_t D3DView::SetSelectedMeshColour(float red, float green, float blue) {
    if (!selection_) return 0;
    selection_->SetColourRgb(red, green, blue);
    ClearSelection();
    return 1;
}

// The selection is cleared whether or not the wrap succeeds. A face outside the table or a wrap
// type other than flat answers 0 and leaves the mesh unchanged.
int32_t D3DView::WrapTexture(Texture3D* texture, int32_t wrap_type, int32_t face) {
    if (!selection_) return 0;
    int32_t result = 0;
    const scene::Box box = selection_->GetBox();
    if (face >= 0 && face < static_cast<int32_t>(std::size(kWrapFaces)) &&
        wrap_type == static_cast<int32_t>(scene::WrapKind::kFlat)) {
        const WrapFace& f = kWrapFaces[face];
        scene::Wrap wrap;
        wrap.origin = box.min;
        wrap.direction = f.direction;
        wrap.up = f.up;
        // Scales the side to one texture width: a box from 2 to 6 along the side gives 1 / 4, so
        // the coordinate grows by 1 across it.
        wrap.scale_u = 1.0f / (Side(box.max, f.u_side) - Side(box.min, f.u_side));
        wrap.scale_v = 1.0f / (Side(box.max, f.v_side) - Side(box.min, f.v_side));
        if (selection_->ApplyWrap(wrap)) {
            selection_->SetColourRgb(1.0f, 1.0f, 1.0f);
            selection_->SetTexture(texture);
            result = 1;
        }
    }
    ClearSelection();
    return result;
}

int32_t D3DView::SetBackgroundColour(float red, float green, float blue) {
    if (!scene_) return 0;
    // Clamped first so that no component spills into its neighbour's bits, then truncated: 0.5
    // gives 127, which GetBackgroundColour reads back as about 0.498.
    const auto byte = [](float component) { return static_cast<uint32_t>(static_cast<double>(Unit(component)) * 255.0); };
    // Packed as alpha, red, green, blue from the top byte down, with alpha full. CaptureFrame does
    // not use this colour; it writes index 0 where no face was drawn.
    scene_->SetBackground(0xFF000000u | byte(red) << 16 | byte(green) << 8 | byte(blue));
    return 1;
}

int32_t D3DView::GetBackgroundColour(double& red, double& green, double& blue) {
    if (!scene_) return 0;
    const uint32_t argb = scene_->Background();
    constexpr double kPerByte = 1.0 / 255.0;
    red = ((argb >> 16) & 0xFF) * kPerByte;
    green = ((argb >> 8) & 0xFF) * kPerByte;
    blue = (argb & 0xFF) * kPerByte;
    return 1;
}

// Changes only how later captures match colours; bitmaps already captured keep their indices.
int32_t D3DView::SetPalette(const PaletteBytes& palette) {
    surface_palette_ = palette;
    return 1;
}

// Answers null when Initialise fails; destroying the half-built view then gives back its share of
// the context.
std::unique_ptr<View3D> CreateD3DView(Bitmap* target) {
    auto view = std::make_unique<D3DView>(target);
    if (view->Initialise() != 1) return nullptr;
    return view;
}

}  // namespace vardo
