#pragma once
// 4 x 4 matrices in the layout GL expects (column-major, translation in elements 12, 13, 14).

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vec3() = default;
    Vec3(float px, float py, float pz) : x(px), y(py), z(pz) {}
    bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Vec3& o) const { return !(*this == o); }
};

struct Matrix4 {
    float m[16];

    // The identity.
    Matrix4();

    float& operator[](int i) { return m[i]; }
    float operator[](int i) const { return m[i]; }
    // Element at row r, column c.
    float At(int r, int c) const { return m[c * 4 + r]; }

    // The ordinary product this x o: o applies to vertices first.
    Matrix4 operator*(const Matrix4& o) const;
    bool operator==(const Matrix4& o) const;

    // Transforms the point (x, y, z, 1); the result's w is dropped (affine matrices only).
    Vec3 Transform(float x, float y, float z) const;

    static Matrix4 Identity() { return Matrix4(); }
    static Matrix4 Translation(float x, float y, float z);
    static Matrix4 Translation(const Vec3& v) { return Translation(v.x, v.y, v.z); }
    static Matrix4 Scaling(float x, float y, float z);
    static Matrix4 Scaling(const Vec3& v) { return Scaling(v.x, v.y, v.z); }
    static Matrix4 Ortho(float left, float right, float bottom, float top, float nearZ, float farZ);
    // Rotation by degrees about the axis (x, y, z), which is normalised first; built from the
    // unit quaternion (axis sin(angle / 2), cos(angle / 2)).
    static Matrix4 Rotation(float degrees, float x, float y, float z);
};
