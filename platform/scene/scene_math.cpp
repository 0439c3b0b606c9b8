/*
 * Vector and matrix arithmetic for placing and orienting things in the scene. Inverse and
 * NormalTransform both build on InvertAxes, which handles the 3 × 3 part; the first then adds a
 * position, the second transposes. Degenerate input is caught before it is divided by, and gives
 * back the input, the identity or false.
 */
#include "platform/scene/scene_math.h"

#include <cmath>

namespace vardo::platform::scene {

float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vector3 Cross(Vector3 a, Vector3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

float Length(Vector3 v) { return std::sqrt(Dot(v, v)); }

Vector3 Normalised(Vector3 v) {
    const float length = Length(v);
    // The negated comparison also catches a NaN length, which a plain length <= 0 would let
    // through.
    if (!(length > 0.0f) || !std::isfinite(length)) return v;
    return v * (1.0f / length);
}

bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Matrix operator*(const Matrix& a, const Matrix& b) {
    Matrix product;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.m[4 * row + k] * b.m[4 * k + column];
            product.m[4 * row + column] = sum;
        }
    }
    return product;
}

Vector3 TransformDirection(Vector3 d, const Matrix& m) { return m.Row(0) * d.x + m.Row(1) * d.y + m.Row(2) * d.z; }

Vector3 TransformPoint(Vector3 p, const Matrix& m) { return TransformDirection(p, m) + m.Position(); }

namespace {

// The inverse of the 3 × 3 part, or false when it has none.
bool InvertAxes(const Matrix& m, Matrix& inverse) {
    const Vector3 a = m.Row(0);
    const Vector3 b = m.Row(1);
    const Vector3 c = m.Row(2);
    const Vector3 bc = Cross(b, c);
    const float determinant = Dot(a, bc);
    if (determinant == 0.0f || !std::isfinite(determinant)) return false;
    const float f = 1.0f / determinant;
    // The columns of the inverse are the cross products of the rows.
    const Vector3 ca = Cross(c, a);
    const Vector3 ab = Cross(a, b);
    inverse = Matrix{};
    inverse.SetRow(0, Vector3{bc.x, ca.x, ab.x} * f);
    inverse.SetRow(1, Vector3{bc.y, ca.y, ab.y} * f);
    inverse.SetRow(2, Vector3{bc.z, ca.z, ab.z} * f);
    // A finite but tiny determinant can still overflow: at 1e-40 its reciprocal exceeds the float
    // range, so the result is checked too.
    for (float value : inverse.m) {
        if (!std::isfinite(value)) return false;
    }
    return true;
}

}  // namespace

Matrix Inverse(const Matrix& m) {
    Matrix inverse;
    if (!InvertAxes(m, inverse)) return Matrix{};
    // A point maps to p × A + t, so going back takes (p - t) × A⁻¹ and the new position is -t ×
    // A⁻¹. For a scale of 2 at (4, 0, 0), the inverse scales by 0.5 and sits at (-2, 0, 0).
    inverse.SetPosition(-TransformDirection(m.Position(), inverse));
    return inverse;
}

// Keeps normals square to their surface under uneven scaling: stretching x by 2 multiplies a
// normal's x by 0.5. Results are not of unit length in general.
Matrix NormalTransform(const Matrix& m) {
    Matrix inverse;
    if (!InvertAxes(m, inverse)) return Matrix{};
    Matrix transposed;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) transposed.m[4 * row + column] = inverse.m[4 * column + row];
    }
    return transposed;
}

Matrix RotationAbout(Vector3 axis, float angle) {
    const float length = Length(axis);
    if (!(length > 0.0f) || !std::isfinite(length) || !std::isfinite(angle)) return Matrix{};
    const double x = axis.x / length;
    const double y = axis.y / length;
    const double z = axis.z / length;
    const double c = std::cos(static_cast<double>(angle));
    const double s = std::sin(static_cast<double>(angle));
    const double t = 1.0 - c;
    Matrix r;
    // Each row is where one axis lands. A quarter turn about y has c = 0 and s = 1, so row 2 is
    // (1, 0, 0): z has turned onto x.
    const double rows[3][3] = {{t * x * x + c, t * x * y + s * z, t * x * z - s * y},
                               {t * x * y - s * z, t * y * y + c, t * y * z + s * x},
                               {t * x * z + s * y, t * y * z - s * x, t * z * z + c}};
    for (int row = 0; row < 3; ++row) {
        r.SetRow(row, {static_cast<float>(rows[row][0]), static_cast<float>(rows[row][1]),
                       static_cast<float>(rows[row][2])});
    }
    return r;
}

bool OrientationAxes(Vector3 direction, Vector3 up, Vector3& x_axis, Vector3& y_axis, Vector3& z_axis) {
    const Vector3 z = Normalised(direction);
    if (!(Length(z) > 0.0f) || !IsFinite(z)) return false;
    const Vector3 x = Normalised(Cross(up, z));
    // Normalising leaves a length of about 1, or 0 when up is zero or parallel to z; 0.5 tells the
    // two apart despite rounding.
    if (!(Length(x) > 0.5f) || !IsFinite(x)) return false;
    x_axis = x;
    // Already of unit length, since z and x are square unit vectors. Direction (0, 0, 1) with up
    // (0, 1, 1) gives x (1, 0, 0) and y (0, 1, 0).
    y_axis = Cross(z, x);
    z_axis = z;
    return true;
}

}  // namespace vardo::platform::scene
