#pragma once

#include <string>

// Single-precision vectors, matrices and quaternions. Angles are in degrees. Points are row vectors that multiply
// a matrix from the left, so a translation lives in row 3. A result may be one of the inputs; nothing allocates.

struct CoreVector2
{
    float x = 0, y = 0;

    constexpr CoreVector2() = default;
    constexpr CoreVector2(float fX, float fY) : x(fX), y(fY) {}

    constexpr CoreVector2 operator+(const CoreVector2& v) const { return {x + v.x, y + v.y}; }
    constexpr CoreVector2 operator-(const CoreVector2& v) const { return {x - v.x, y - v.y}; }
    constexpr CoreVector2 operator-() const { return {-x, -y}; }
    constexpr CoreVector2 operator*(float f) const { return {x * f, y * f}; }
    constexpr CoreVector2 operator/(float f) const { return {x / f, y / f}; }
    constexpr CoreVector2& operator+=(const CoreVector2& v) { return *this = *this + v; }
    constexpr CoreVector2& operator-=(const CoreVector2& v) { return *this = *this - v; }
    constexpr CoreVector2& operator*=(float f) { return *this = *this * f; }
    bool operator==(const CoreVector2&) const = default;
};

struct CoreVector3
{
    float x = 0, y = 0, z = 0;

    constexpr CoreVector3() = default;
    constexpr CoreVector3(float fX, float fY, float fZ) : x(fX), y(fY), z(fZ) {}

    constexpr CoreVector3 operator+(const CoreVector3& v) const { return {x + v.x, y + v.y, z + v.z}; }
    constexpr CoreVector3 operator-(const CoreVector3& v) const { return {x - v.x, y - v.y, z - v.z}; }
    constexpr CoreVector3 operator-() const { return {-x, -y, -z}; }
    constexpr CoreVector3 operator*(float f) const { return {x * f, y * f, z * f}; }
    constexpr CoreVector3 operator/(float f) const { return {x / f, y / f, z / f}; }
    constexpr CoreVector3& operator+=(const CoreVector3& v) { return *this = *this + v; }
    constexpr CoreVector3& operator-=(const CoreVector3& v) { return *this = *this - v; }
    constexpr CoreVector3& operator*=(float f) { return *this = *this * f; }
    bool operator==(const CoreVector3&) const = default;
};

struct CoreVector4
{
    float x = 0, y = 0, z = 0, w = 0;

    constexpr CoreVector4() = default;
    constexpr CoreVector4(float fX, float fY, float fZ, float fW) : x(fX), y(fY), z(fZ), w(fW) {}

    constexpr CoreVector4 operator+(const CoreVector4& v) const { return {x + v.x, y + v.y, z + v.z, w + v.w}; }
    constexpr CoreVector4 operator-(const CoreVector4& v) const { return {x - v.x, y - v.y, z - v.z, w - v.w}; }
    constexpr CoreVector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr CoreVector4 operator*(float f) const { return {x * f, y * f, z * f, w * f}; }
    constexpr CoreVector4 operator/(float f) const { return {x / f, y / f, z / f, w / f}; }
    constexpr CoreVector4& operator+=(const CoreVector4& v) { return *this = *this + v; }
    constexpr CoreVector4& operator-=(const CoreVector4& v) { return *this = *this - v; }
    constexpr CoreVector4& operator*=(float f) { return *this = *this * f; }
    bool operator==(const CoreVector4&) const = default;
};

// w is the scalar part. A new quaternion is no rotation.
struct CoreQuaternion
{
    float x = 0, y = 0, z = 0, w = 1;

    constexpr CoreQuaternion() = default;
    constexpr CoreQuaternion(float fX, float fY, float fZ, float fW) : x(fX), y(fY), z(fZ), w(fW) {}

    bool operator==(const CoreQuaternion&) const = default;
};

// Stored row by row. A new matrix is the identity.
struct CoreMatrix
{
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    constexpr CoreMatrix() = default;
    // clang-format off
    constexpr CoreMatrix(float m00, float m01, float m02, float m03,
                         float m10, float m11, float m12, float m13,
                         float m20, float m21, float m22, float m23,
                         float m30, float m31, float m32, float m33)
        : m{{m00, m01, m02, m03}, {m10, m11, m12, m13}, {m20, m21, m22, m23}, {m30, m31, m32, m33}}
    {
    }
    // clang-format on

    constexpr float& operator()(int iRow, int iColumn) { return m[iRow][iColumn]; }
    constexpr float operator()(int iRow, int iColumn) const { return m[iRow][iColumn]; }

    // Position 4 * row + column.
    constexpr float& operator[](int i) { return m[i / 4][i % 4]; }
    constexpr float operator[](int i) const { return m[i / 4][i % 4]; }

    const float* Data() const { return &m[0][0]; }
    CoreMatrix GetTranspose() const;

    bool operator==(const CoreMatrix&) const = default;
};

CoreVector3 Vec3Scale(const CoreVector3& v, float fFactor);
float Vec3Dot(const CoreVector3& a, const CoreVector3& b);
CoreVector3 Vec3Cross(const CoreVector3& a, const CoreVector3& b);

// The vector must not be zero.
void Vec2Normalize(CoreVector2& out, const CoreVector2& v);
void Vec3Normalize(CoreVector3& out, const CoreVector3& v);

void Vec4Transform(CoreVector4& out, const CoreVector4& v, const CoreMatrix& matrix);

// A point is translated and divided by the resulting w; a normal is neither.
void Vec3TransformCoord(CoreVector3& out, const CoreVector3& v, const CoreMatrix& matrix);
void Vec3TransformNormal(CoreVector3& out, const CoreVector3& v, const CoreMatrix& matrix);

// A box that was reset is inside out, so that the first point added becomes both corners.
void BoundingBoxReset(CoreVector3& vMin, CoreVector3& vMax);
void BoundingBoxAddPoint(const CoreVector3& point, CoreVector3& vMin, CoreVector3& vMax);

// The product b * a: a point is transformed by b first, then by a.
void MatrixMultiply(CoreMatrix& out, const CoreMatrix& a, const CoreMatrix& b);
void MatrixTranspose(CoreMatrix& out, const CoreMatrix& matrix);

void MatrixIdentity(CoreMatrix& out);
void MatrixTranslation(CoreMatrix& out, float x, float y, float z);
void MatrixScaling(CoreMatrix& out, float x, float y, float z);
void MatrixRotationX(CoreMatrix& out, float fDegrees);
void MatrixRotationY(CoreMatrix& out, float fDegrees);
void MatrixRotationZ(CoreMatrix& out, float fDegrees);

[[nodiscard]] CoreMatrix MatrixMultiply(const CoreMatrix& a, const CoreMatrix& b);
[[nodiscard]] CoreMatrix MatrixIdentity();
[[nodiscard]] CoreMatrix MatrixTranslation(float x, float y, float z);
[[nodiscard]] CoreMatrix MatrixScaling(float x, float y, float z);
[[nodiscard]] CoreMatrix MatrixRotationX(float fDegrees);
[[nodiscard]] CoreMatrix MatrixRotationY(float fDegrees);
[[nodiscard]] CoreMatrix MatrixRotationZ(float fDegrees);

// Turns about x, then y, then z.
void MatrixRotationXYZ(CoreMatrix& out, const CoreVector3& vDegrees);
void MatrixFromQuaternion(CoreMatrix& out, const CoreQuaternion& q);
void MatrixLookAt(CoreMatrix& out, const CoreVector3& vEye, const CoreVector3& vTarget, const CoreVector3& vUp);

// Applies a text such as "x,10;rotationz,90"; each command acts on points before those to its left.
// A bad command is shown to the user and skipped.
void MatrixCommand(const std::string& sCommands, CoreMatrix& matrix);

// The Hamilton product, normalised.
void QuaternionMultiply(CoreQuaternion& out, const CoreQuaternion& a, const CoreQuaternion& b);

// These turn by minus the angle.
void QuaternionFromRotationX(CoreQuaternion& out, float fDegrees);
void QuaternionFromRotationY(CoreQuaternion& out, float fDegrees);
void QuaternionFromRotationZ(CoreQuaternion& out, float fDegrees);

void QuaternionFromEuler(CoreQuaternion& out, float fDegreesX, float fDegreesY, float fDegreesZ);
void QuaternionFromEulerYXZ(CoreQuaternion& out, float fDegreesY, float fDegreesX, float fDegreesZ);

// Takes the short way. The result is not normalised.
void QuaternionSlerp(CoreQuaternion& out, const CoreQuaternion& from, const CoreQuaternion& to, float t);
