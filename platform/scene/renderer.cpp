#include "platform/scene/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace vardo::platform::scene {

namespace {

// Screen positions are snapped to sixteenths of a pixel.
constexpr int64_t kSubpixels = 16;
// How far outside the viewport (in pixels from its centre) a corner may lie
// before the face is cut there: keeps every snapped position well inside 64
// bits' products.
constexpr float kGuardPixels = 16384.0f;
// Faces with a corner farther than this from the camera are not drawn: the
// cutting arithmetic stays finite.
constexpr float kFarthestCoordinate = 1e18f;

bool Usable(Vector3 p) {
    return IsFinite(p) && std::fabs(p.x) <= kFarthestCoordinate && std::fabs(p.y) <= kFarthestCoordinate &&
           std::fabs(p.z) <= kFarthestCoordinate;
}

float Clamped(float value) { return value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f; }

// std::lround for the screen's range (well inside 2^24): halves away from
// zero, without the library call.
int64_t Rounded(float value) {
    const auto whole = static_cast<int64_t>(value);
    const float rest = value - static_cast<float>(whole);  // exact
    return whole + (rest >= 0.5f ? 1 : (rest <= -0.5f ? -1 : 0));
}

uint32_t Channel(float value) { return static_cast<uint32_t>(Clamped(value) * 255.0f + 0.5f); }

// One corner on its way to the screen: camera coordinates, then the
// colour and texture coordinates carried along.
struct Corner {
    Vector3 camera;
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
};

Corner Between(const Corner& a, const Corner& b, float t) {
    const auto mix = [t](float p, float q) { return p + (q - p) * t; };
    return {{mix(a.camera.x, b.camera.x), mix(a.camera.y, b.camera.y), mix(a.camera.z, b.camera.z)},
            mix(a.red, b.red),
            mix(a.green, b.green),
            mix(a.blue, b.blue),
            mix(a.u, b.u),
            mix(a.v, b.v)};
}

// A triangle's corners as the cuts leave them. A cut keeps the corners on
// its side and adds one where an edge crosses it, so it can grow a polygon
// of n corners to at most 3n/2 (a convex one to n + 1): over six cuts a
// triangle stays within 28.
class Polygon {
public:
    static constexpr size_t kCapacity = 28;

    Polygon() {}
    Polygon(const Corner& a, const Corner& b, const Corner& c) {
        push_back(a);
        push_back(b);
        push_back(c);
    }
    // Only the corners held are copied.
    Polygon(const Polygon& other) { *this = other; }
    Polygon& operator=(const Polygon& other) {
        size_ = other.size_;
        std::copy(other.begin(), other.end(), &slots_[0].corner);
        return *this;
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const Corner& operator[](size_t i) const { return slots_[i].corner; }
    const Corner* begin() const { return &slots_[0].corner; }
    const Corner* end() const { return &slots_[0].corner + size_; }
    void push_back(const Corner& corner) { slots_[size_++].corner = corner; }

private:
    // Left unset until a corner is put there: a polygon is made for every
    // triangle drawn.
    union Slot {
        Slot() {}
        Corner corner;
    };
    std::array<Slot, kCapacity> slots_;
    size_t size_ = 0;
};

// Keeps the part of the polygon where distance(corner) >= 0; a polygon
// wholly on that side is left as it is.
template <typename Distance>
void CutBy(Polygon& polygon, Distance distance) {
    if (polygon.empty()) return;
    bool inside = true;
    for (const Corner& corner : polygon) inside = inside && distance(corner.camera) >= 0.0f;
    if (inside) return;
    Polygon kept;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Corner& a = polygon[i];
        const Corner& b = polygon[(i + 1) % polygon.size()];
        const float da = distance(a.camera);
        const float db = distance(b.camera);
        if (da >= 0.0f) kept.push_back(a);
        if ((da >= 0.0f) != (db >= 0.0f)) kept.push_back(Between(a, b, da / (da - db)));
    }
    polygon = kept;
}

// Always made whole; left without initialisers so that the array a face
// is projected into costs nothing to make.
struct ScreenCorner {
    int64_t x;  // sixteenths of a pixel
    int64_t y;
    float inverse_z;
    // Colour and texture coordinates divided by z, for perspective.
    float red;
    float green;
    float blue;
    float u;
    float v;
};

struct Light3 {
    LightKind kind;
    float intensity;
    Vector3 vector;  // toward a directional light, or a point light's position
};

struct Lighting {
    float ambient = 0.0f;
    std::vector<Light3> lights;

    float At(Vector3 position, Vector3 normal) const {
        float total = ambient;
        for (const Light3& light : lights) {
            const Vector3 toward =
                light.kind == LightKind::kDirectional ? light.vector : Normalised(light.vector - position);
            const float cosine = Dot(normal, toward);
            if (cosine > 0.0f) total += light.intensity * cosine;
        }
        return total;
    }
};

void CollectLights(const Frame& frame, const Matrix& parent_world, Lighting& lighting) {
    const Matrix world = frame.Transform() * parent_world;
    for (const Ref<Light>& light : frame.Lights()) {
        switch (light->Kind()) {
            case LightKind::kAmbient:
                lighting.ambient += light->Intensity();
                break;
            case LightKind::kDirectional:
                // It shines along its frame's z axis.
                lighting.lights.push_back({LightKind::kDirectional, light->Intensity(), -Normalised(world.Row(2))});
                break;
            case LightKind::kPoint:
                lighting.lights.push_back({LightKind::kPoint, light->Intensity(), world.Position()});
                break;
        }
    }
    for (const Ref<Frame>& child : frame.Children()) CollectLights(*child, world, lighting);
}

// A triangle waiting for its turn: the transparent ones are drawn last.
struct PendingTriangle {
    std::array<ScreenCorner, 3> corners;
    const Texture* texture = nullptr;
    uint32_t alpha = 255;
    int32_t owner = -1;
    float depth = 0.0f;  // the face's mean camera z
};

class Rasteriser {
public:
    Rasteriser(std::vector<uint32_t>& colours, std::vector<float>& depth, std::vector<uint8_t>& covered,
               std::vector<int32_t>& owners, int32_t stride, int32_t left, int32_t top, int32_t right, int32_t bottom)
        : colours_(colours),
          depth_(depth),
          covered_(covered),
          owners_(owners),
          stride_(stride),
          left_(left),
          top_(top),
          right_(right),
          bottom_(bottom) {}

    void Draw(const PendingTriangle& triangle) {
        const ScreenCorner& a = triangle.corners[0];
        const ScreenCorner& b = triangle.corners[1];
        const ScreenCorner& c = triangle.corners[2];
        const int64_t area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (area <= 0) return;  // facing away, or no area

        // Pixel centres at (px + 1/2, py + 1/2) inside the box of the corners.
        const auto first_pixel = [](int64_t fixed) {
            return static_cast<int32_t>(FloorDivide(fixed - kSubpixels / 2 + kSubpixels - 1, kSubpixels));
        };
        const auto last_pixel = [](int64_t fixed) {
            return static_cast<int32_t>(FloorDivide(fixed - kSubpixels / 2, kSubpixels));
        };
        const int32_t x0 = std::max(left_, first_pixel(std::min({a.x, b.x, c.x})));
        const int32_t x1 = std::min(right_ - 1, last_pixel(std::max({a.x, b.x, c.x})));
        const int32_t y0 = std::max(top_, first_pixel(std::min({a.y, b.y, c.y})));
        const int32_t y1 = std::min(bottom_ - 1, last_pixel(std::max({a.y, b.y, c.y})));
        if (x0 > x1 || y0 > y1) return;

        const Edge e0(b, c);  // weighs corner a
        const Edge e1(c, a);
        const Edge e2(a, b);
        const float to_weight = 1.0f / static_cast<float>(area);
        const bool opaque = triangle.alpha >= 255;
        const int64_t centre_x = int64_t{x0} * kSubpixels + kSubpixels / 2;
        for (int32_t py = y0; py <= y1; ++py) {
            const int64_t centre_y = int64_t{py} * kSubpixels + kSubpixels / 2;
            int64_t w0 = e0.At(centre_x, centre_y);
            int64_t w1 = e1.At(centre_x, centre_y);
            int64_t w2 = e2.At(centre_x, centre_y);
            // The pixels of the row inside all three edges, found without
            // visiting the ones outside.
            int64_t first = 0;
            int64_t last = int64_t{x1} - x0;
            e0.Narrow(w0, first, last);
            e1.Narrow(w1, first, last);
            e2.Narrow(w2, first, last);
            if (first > last) continue;
            w0 += first * e0.step_x;
            w1 += first * e1.step_x;
            w2 += first * e2.step_x;
            size_t index = static_cast<size_t>(py) * static_cast<size_t>(stride_) + static_cast<size_t>(x0 + first);
            const auto span_end = static_cast<int32_t>(x0 + last);
            for (int32_t px = static_cast<int32_t>(x0 + first); px <= span_end;
                 ++px, ++index, w0 += e0.step_x, w1 += e1.step_x, w2 += e2.step_x) {
                const float b0 = static_cast<float>(w0) * to_weight;
                const float b1 = static_cast<float>(w1) * to_weight;
                const float b2 = static_cast<float>(w2) * to_weight;
                const float inverse_z = b0 * a.inverse_z + b1 * b.inverse_z + b2 * c.inverse_z;
                if (!(inverse_z > depth_[index])) continue;
                const float z = 1.0f / inverse_z;
                const auto attribute = [&](float ScreenCorner::*field) {
                    return (b0 * a.*field + b1 * b.*field + b2 * c.*field) * z;
                };
                uint32_t red = Channel(attribute(&ScreenCorner::red));
                uint32_t green = Channel(attribute(&ScreenCorner::green));
                uint32_t blue = Channel(attribute(&ScreenCorner::blue));
                if (triangle.texture != nullptr) {
                    const uint32_t texel =
                        triangle.texture->Sample(attribute(&ScreenCorner::u), attribute(&ScreenCorner::v));
                    red = (((texel >> 16) & 0xFF) * red + 127) / 255;
                    green = (((texel >> 8) & 0xFF) * green + 127) / 255;
                    blue = ((texel & 0xFF) * blue + 127) / 255;
                }
                if (!opaque) {
                    const uint32_t behind = colours_[index];
                    const uint32_t a8 = triangle.alpha;
                    red = (red * a8 + ((behind >> 16) & 0xFF) * (255 - a8) + 127) / 255;
                    green = (green * a8 + ((behind >> 8) & 0xFF) * (255 - a8) + 127) / 255;
                    blue = (blue * a8 + (behind & 0xFF) * (255 - a8) + 127) / 255;
                } else {
                    depth_[index] = inverse_z;
                }
                colours_[index] = red << 16 | green << 8 | blue;
                covered_[index] = 1;
                owners_[index] = triangle.owner;
            }
        }
    }

private:
    static int64_t FloorDivide(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

    // The edge from p to q: positive on the side of the triangle's inside.
    // A pixel centre exactly on an edge belongs to the triangle only when the
    // edge is a top edge (flat, the inside below it) or a left edge.
    struct Edge {
        Edge(const ScreenCorner& p, const ScreenCorner& q) : px(p.x), py(p.y), dx(q.x - p.x), dy(q.y - p.y) {
            step_x = -dy * kSubpixels;
            const bool top_left = (dy == 0 && dx > 0) || dy < 0;
            bias = top_left ? 0 : -1;
        }
        int64_t At(int64_t x, int64_t y) const { return dx * (y - py) - dy * (x - px); }
        // Narrows [first, last], pixels along the row from the one where the
        // edge's value is w, to those where w + k * step_x + bias >= 0.
        void Narrow(int64_t w, int64_t& first, int64_t& last) const {
            const int64_t held = w + bias;  // >= 0 inside
            if (step_x == 0) {
                if (held < 0) last = first - 1;
            } else if (step_x > 0) {
                if (held < 0) first = std::max(first, CeilDivide(-held, step_x));
            } else {
                last = std::min(last, held < 0 ? -1 : held / -step_x);
            }
        }
        static int64_t CeilDivide(int64_t a, int64_t b) { return (a + b - 1) / b; }  // a >= 0, b > 0

        int64_t px;
        int64_t py;
        int64_t dx;
        int64_t dy;
        int64_t step_x = 0;
        int64_t bias = 0;
    };

    std::vector<uint32_t>& colours_;
    std::vector<float>& depth_;
    std::vector<uint8_t>& covered_;
    std::vector<int32_t>& owners_;
    int32_t stride_;
    int32_t left_;
    int32_t top_;
    int32_t right_;
    int32_t bottom_;
};

}  // namespace

Device::Device(int32_t width, int32_t height)
    : width_(width),
      height_(height),
      colours_(static_cast<size_t>(width) * static_cast<size_t>(height), 0),
      depth_(colours_.size(), 0.0f),
      covered_(colours_.size(), 0),
      owners_(colours_.size(), -1) {}

Ref<Device> Device::Create(int32_t width, int32_t height) {
    if (width < 1 || width > kMaxDeviceSide || height < 1 || height > kMaxDeviceSide) return nullptr;
    return Ref<Device>::Adopt(new Device(width, height));
}

Viewport::Viewport(Device* device, Frame* camera, int32_t x, int32_t y, int32_t width, int32_t height)
    : device_(Ref<Device>::Share(device)), camera_(Ref<Frame>::Share(camera)) {
    const int32_t device_width = device != nullptr ? device->Width() : 0;
    const int32_t device_height = device != nullptr ? device->Height() : 0;
    x_ = std::clamp(x, 0, device_width);
    y_ = std::clamp(y, 0, device_height);
    width_ = std::clamp(width, 0, device_width - x_);
    height_ = std::clamp(height, 0, device_height - y_);
}

bool Viewport::Clear(const Frame& scene) {
    if (!device_ || !camera_) return false;
    const uint32_t background = scene.Background() & 0xFFFFFF;
    for (int32_t y = y_; y < y_ + height_; ++y) {
        const size_t row = device_->Index(x_, y);
        std::fill_n(device_->colours_.begin() + static_cast<ptrdiff_t>(row), width_, background);
        std::fill_n(device_->depth_.begin() + static_cast<ptrdiff_t>(row), width_, 0.0f);
        std::fill_n(device_->covered_.begin() + static_cast<ptrdiff_t>(row), width_, uint8_t{0});
    }
    drawn_.clear();
    return true;
}

bool Viewport::Render(const Frame& scene) {
    if (!device_ || !camera_) return false;
    if (width_ == 0 || height_ == 0) return true;
    Lighting lighting;
    CollectLights(scene, Matrix{}, lighting);
    const Matrix to_camera = Inverse(camera_->WorldTransform());

    // Projection: at distance z, the front plane's field spans half the larger side.
    const float scale = 0.5f * static_cast<float>(std::max(width_, height_)) * front_ / field_;
    const float centre_x = static_cast<float>(x_) + 0.5f * static_cast<float>(width_);
    const float centre_y = static_cast<float>(y_) + 0.5f * static_cast<float>(height_);
    const float guard = kGuardPixels / scale;
    const float front = front_;
    const float back = back_;
    if (!(front > 0.0f) || !(back > front) || !(scale > 0.0f) || !std::isfinite(scale) || !(guard > 0.0f) ||
        !std::isfinite(guard)) {
        return false;
    }

    Rasteriser rasteriser(device_->colours_, device_->depth_, device_->covered_, device_->owners_, device_->Width(),
                          x_, y_, x_ + width_, y_ + height_);
    std::vector<PendingTriangle> transparent;
    std::vector<Vector3> world_positions;
    std::vector<Vector3> camera_positions;
    std::vector<Vector3> world_normals;

    const auto draw_mesh = [&](const Mesh& mesh, const Matrix& world, int32_t owner) {
        const Matrix world_to_camera = world * to_camera;
        const Matrix normal_transform = NormalTransform(world);
        world_positions.clear();
        camera_positions.clear();
        world_normals.clear();
        for (const Vector3& p : mesh.positions) {
            world_positions.push_back(TransformPoint(p, world));
            camera_positions.push_back(TransformPoint(p, world_to_camera));
        }
        for (const Vector3& n : mesh.normals) world_normals.push_back(Normalised(TransformDirection(n, normal_transform)));
        const bool has_coordinates = mesh.texture_coordinates.size() == mesh.positions.size();

        for (const Face& face : mesh.faces) {
            bool finite = true;
            for (const uint32_t v : face.vertices) finite = finite && Usable(camera_positions[v]);
            if (!finite) continue;
            const Texture* texture = has_coordinates ? face.texture.Get() : nullptr;
            const uint32_t alpha = Channel(face.colour.alpha);
            if (alpha == 0) continue;

            const auto corner = [&](size_t i) {
                const uint32_t v = face.vertices[i];
                const Vector3 normal = i < face.normals.size() ? world_normals[face.normals[i]] : Vector3{};
                const float light = lighting.At(world_positions[v], normal);
                Corner c;
                c.camera = camera_positions[v];
                c.red = Clamped(Clamped(face.colour.red * light) + face.emissive.x);
                c.green = Clamped(Clamped(face.colour.green * light) + face.emissive.y);
                c.blue = Clamped(Clamped(face.colour.blue * light) + face.emissive.z);
                if (has_coordinates) {
                    c.u = mesh.texture_coordinates[v].u;
                    c.v = mesh.texture_coordinates[v].v;
                }
                return c;
            };
            float face_depth = 0.0f;
            for (const uint32_t v : face.vertices) face_depth += camera_positions[v].z;
            face_depth /= static_cast<float>(face.vertices.size());

            const Corner first = corner(0);
            Corner previous = corner(1);
            for (size_t i = 2; i < face.vertices.size(); ++i) {
                const Corner next = corner(i);
                Polygon polygon{first, previous, next};
                previous = next;
                CutBy(polygon, [front](Vector3 p) { return p.z - front; });
                CutBy(polygon, [back](Vector3 p) { return back - p.z; });
                CutBy(polygon, [guard](Vector3 p) { return guard * p.z + p.x; });
                CutBy(polygon, [guard](Vector3 p) { return guard * p.z - p.x; });
                CutBy(polygon, [guard](Vector3 p) { return guard * p.z + p.y; });
                CutBy(polygon, [guard](Vector3 p) { return guard * p.z - p.y; });
                if (polygon.size() < 3) continue;

                std::array<ScreenCorner, Polygon::kCapacity> screen;
                size_t projected = 0;
                for (const Corner& c : polygon) {
                    const float inverse_z = 1.0f / c.camera.z;
                    const float sx = centre_x + c.camera.x * inverse_z * scale;
                    const float sy = centre_y - c.camera.y * inverse_z * scale;
                    // Inside the guard band, by the cuts; anything else is dropped.
                    if (!(std::fabs(sx) < 4 * kGuardPixels) || !(std::fabs(sy) < 4 * kGuardPixels)) break;
                    screen[projected++] = {Rounded(sx * kSubpixels), Rounded(sy * kSubpixels), inverse_z,
                                           c.red * inverse_z, c.green * inverse_z, c.blue * inverse_z,
                                           c.u * inverse_z, c.v * inverse_z};
                }
                if (projected != polygon.size()) continue;
                for (size_t k = 1; k + 1 < projected; ++k) {
                    PendingTriangle triangle{{screen[0], screen[k], screen[k + 1]}, texture, alpha, owner, face_depth};
                    if (alpha >= 255) {
                        rasteriser.Draw(triangle);
                    } else {
                        transparent.push_back(triangle);
                    }
                }
            }
        }
    };

    // Each frame's visuals, then its children's, in order.
    const auto walk = [&](const auto& self, const Frame& frame, const Matrix& parent_world) -> void {
        const Matrix world = frame.Transform() * parent_world;
        for (const Ref<Mesh>& mesh : frame.Visuals()) {
            const auto owner = static_cast<int32_t>(drawn_.size());
            drawn_.push_back({mesh, Ref<Frame>::Share(const_cast<Frame*>(&frame))});
            draw_mesh(*mesh, world, owner);
        }
        for (const Ref<Frame>& child : frame.Children()) self(self, *child, world);
    };
    walk(walk, scene, Matrix{});

    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const PendingTriangle& a, const PendingTriangle& b) { return a.depth > b.depth; });
    for (const PendingTriangle& triangle : transparent) rasteriser.Draw(triangle);
    return true;
}

std::optional<Viewport::Picked> Viewport::Pick(int32_t x, int32_t y) const {
    if (!device_ || x < x_ || y < y_ || x >= x_ + width_ || y >= y_ + height_) return std::nullopt;
    // A pixel's owner is written with its cover, and is stale where no face covers it.
    if (!device_->IsCovered(x, y)) return std::nullopt;
    const int32_t owner = device_->owners_[device_->Index(x, y)];
    if (owner < 0 || static_cast<size_t>(owner) >= drawn_.size()) return std::nullopt;
    return drawn_[static_cast<size_t>(owner)];
}

}  // namespace vardo::platform::scene
