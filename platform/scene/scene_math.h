#pragma once
// Vectors and transforms of the 3D scene. The axes are left-handed: x to the
// right, y up, z into the screen. A transform is a 4 × 4 matrix applied to
// row vectors (a point p becomes p × M), so its rows 0 to 2 are a frame's
// axes in its parent's coordinates and row 3 is its position; M × N applies
// M first, then N.

#include <array>

namespace vardo::platform::scene {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend bool operator==(Vector3, Vector3) = default;
};

float Dot(Vector3 a, Vector3 b);
Vector3 Cross(Vector3 a, Vector3 b);
float Length(Vector3 v);
// The vector scaled to length 1; a zero (or not finite) vector stays as it is.
Vector3 Normalised(Vector3 v);
bool IsFinite(Vector3 v);

struct Matrix {
    // Row-major: m[4 * row + column].
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    Vector3 Row(int row) const { return {m[4 * row], m[4 * row + 1], m[4 * row + 2]}; }
    void SetRow(int row, Vector3 v) {
        m[4 * row] = v.x;
        m[4 * row + 1] = v.y;
        m[4 * row + 2] = v.z;
    }
    Vector3 Position() const { return Row(3); }
    void SetPosition(Vector3 p) { SetRow(3, p); }

    friend bool operator==(const Matrix&, const Matrix&) = default;
};

Matrix operator*(const Matrix& a, const Matrix& b);
Vector3 TransformPoint(Vector3 p, const Matrix& m);
// Rotation and scale only.
Vector3 TransformDirection(Vector3 d, const Matrix& m);
// The inverse of an affine transform; a transform that cannot be inverted
// (its axes flat or not finite) gives the identity.
Matrix Inverse(const Matrix& m);
// The transform of normals: the inverse transposed, without translation.
Matrix NormalTransform(const Matrix& m);

// A turn by `angle` radians about the axis through the origin: seen from the
// axis's tip looking back at the origin, the turn is clockwise (as y turns z
// toward x). A zero axis gives the identity.
Matrix RotationAbout(Vector3 axis, float angle);

// The axes of an orientation: z along the direction, y the up vector made
// square to it, x = y × z. False, with the axes untouched, when the direction
// is zero or up lies along it.
bool OrientationAxes(Vector3 direction, Vector3 up, Vector3& x_axis, Vector3& y_axis, Vector3& z_axis);

}  // namespace vardo::platform::scene
