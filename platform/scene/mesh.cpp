/*
 * Checks a mesh's arrays and fills in data that its faces or positions imply. Faces refer to
 * positions and normals by index, so IsWellFormed matters to code that follows those indices
 * unchecked, as the renderer does. The colour and texture setters write to the faces present at
 * the call, while ApplyWrap and ComputeNormals derive their results from the current positions and
 * must run again once those change.
 */
#include "platform/scene/mesh.h"

#include <algorithm>

namespace vardo::platform::scene {

bool Mesh::IsWellFormed() const {
    if (!texture_coordinates.empty() && texture_coordinates.size() != positions.size()) return false;
    for (const Face& face : faces) {
        if (face.vertices.size() < 3) return false;
        if (!face.normals.empty() && face.normals.size() != face.vertices.size()) return false;
        for (const uint32_t v : face.vertices) {
            if (v >= positions.size()) return false;
        }
        for (const uint32_t n : face.normals) {
            if (n >= normals.size()) return false;
        }
    }
    return true;
}

void Mesh::SetColourRgb(float red, float green, float blue) {
    for (Face& face : faces) face.colour = {red, green, blue, 1.0f};
}

void Mesh::SetTexture(Texture* texture) {
    for (Face& face : faces) face.texture = Ref<Texture>::Share(texture);
}

Box Mesh::GetBox() const {
    if (positions.empty()) return {};
    // Starting from the first position rather than zeros keeps the origin out of the box unless
    // the mesh reaches it.
    Box box{positions.front(), positions.front()};
    for (const Vector3& p : positions) {
        box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z)};
        box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z)};
    }
    return box;
}

bool Mesh::ApplyWrap(const Wrap& wrap) {
    Vector3 x_axis;
    Vector3 y_axis;
    Vector3 z_axis;
    if (wrap.kind != WrapKind::kFlat || !OrientationAxes(wrap.direction, wrap.up, x_axis, y_axis, z_axis)) {
        return false;
    }
    texture_coordinates.resize(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        const Vector3 offset = positions[i] - wrap.origin;
        // With origin_u 0.25 and scale_u 0.5, a position 2 units along the x axis gets u = 0.25 +
        // 0.5 * 2 = 1.25.
        texture_coordinates[i] = {wrap.origin_u + wrap.scale_u * Dot(offset, x_axis),
                                  wrap.origin_v + wrap.scale_v * Dot(offset, y_axis)};
    }
    return true;
}

void Mesh::ComputeNormals() {
    std::vector<Vector3> sums(positions.size());
    for (const Face& face : faces) {
        const bool inside = std::all_of(face.vertices.begin(), face.vertices.end(),
                                        [this](uint32_t v) { return v < positions.size(); });
        if (face.vertices.size() < 3 || !inside) continue;
        // Corners run clockwise seen from the front; with left-handed axes
        // (b − a) × (c − a) then points out of the front.
        const Vector3 a = positions[face.vertices[0]];
        Vector3 normal;
        // Sums the cross products of the fan's triangles: the square (0,0,0), (0,1,0), (1,1,0),
        // (1,0,0) gives (0,0,-1) twice, so (0,0,-2).
        for (size_t i = 1; i + 1 < face.vertices.size(); ++i) {
            normal = normal + Cross(positions[face.vertices[i]] - a, positions[face.vertices[i + 1]] - a);
        }
        // Unit length makes each face count equally at its corners, whatever its area.
        normal = Normalised(normal);
        for (const uint32_t v : face.vertices) sums[v] = sums[v] + normal;
    }
    normals.clear();
    for (const Vector3& sum : sums) normals.push_back(Normalised(sum));
    for (Face& face : faces) {
        // There is one normal a position, so the vertex indices serve as normal indices too, and
        // faces sharing a position share its normal.
        face.normals = face.vertices;
        for (uint32_t& n : face.normals) n = n < normals.size() ? n : 0;
    }
}

}  // namespace vardo::platform::scene
