/*
 * Builds the transforms for drawing and combines them by value: each factory starts from the
 * identity and overwrites only the elements it needs, and the product chains the results. An
 * element sits at column * 4 + row, and every function here relies on that order. Nothing is
 * shared between matrices, so calls can come in any order.
 */
#include "Utilities/Matrix4.h"

#include <cmath>

Matrix4::Matrix4()
{
    // Elements 0, 5, 10 and 15 are the diagonal.
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const
{
    // The sums go to a separate matrix, so a = a * b reads its operands unchanged.
    Matrix4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = sum;
        }
    }
    return r;
}

bool Matrix4::operator==(const Matrix4& o) const
{
    // Exact comparison without tolerance: equal transforms reached by different sums may differ,
    // and a NaN element makes a matrix unequal even to itself.
    for (int i = 0; i < 16; ++i)
        if (m[i] != o.m[i])
            return false;
    return true;
}

Vec3 Matrix4::Transform(float x, float y, float z) const
{
    return Vec3(m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
                m[2] * x + m[6] * y + m[10] * z + m[14]);
}

Matrix4 Matrix4::Translation(float x, float y, float z)
{
    Matrix4 r;
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

Matrix4 Matrix4::Scaling(float x, float y, float z)
{
    Matrix4 r;
    r.m[0] = x;
    r.m[5] = y;
    r.m[10] = z;
    return r;
}

Matrix4 Matrix4::Ortho(float left, float right, float bottom, float top, float nearZ, float farZ)
{
    // Maps the box to -1..1 on each axis: with left 0 and right 1280, x = 1280 gives 2 - 1 = 1 and
    // x = 0 gives -1. Opposite bounds must differ, since their difference is the divisor.
    Matrix4 r;
    r.m[0] = 2.0f / (right - left);
    r.m[5] = 2.0f / (top - bottom);
    r.m[10] = -2.0f / (farZ - nearZ);
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    r.m[14] = -(farZ + nearZ) / (farZ - nearZ);
    return r;
}

Matrix4 Matrix4::Rotation(float degrees, float x, float y, float z)
{
    float len = std::sqrt(x * x + y * y + z * z);
    // An axis of no length has no direction and would divide by zero, so it gives no rotation.
    if (len == 0.0f)
        return Matrix4();
    x /= len;
    y /= len;
    z /= len;
    // Dividing by 360 instead of 180 gives half the angle in radians. For 90 degrees about z, qz
    // and qw are both about 0.707, so m[0] is 0 and m[1] is 1: the x axis turns onto y.
    const float half = degrees * 3.14159265358979f / 360.0f;
    const float s = std::sin(half);
    const float qx = x * s, qy = y * s, qz = z * s, qw = std::cos(half);

    Matrix4 r;
    r.m[0] = 1.0f - 2.0f * (qy * qy + qz * qz);
    r.m[1] = 2.0f * (qx * qy + qz * qw);
    r.m[2] = 2.0f * (qx * qz - qy * qw);
    r.m[4] = 2.0f * (qx * qy - qz * qw);
    r.m[5] = 1.0f - 2.0f * (qx * qx + qz * qz);
    r.m[6] = 2.0f * (qy * qz + qx * qw);
    r.m[8] = 2.0f * (qx * qz + qy * qw);
    r.m[9] = 2.0f * (qy * qz - qx * qw);
    r.m[10] = 1.0f - 2.0f * (qx * qx + qy * qy);
    return r;
}
