/*
 * Does vector, matrix and quaternion arithmetic for row vectors: row i of a matrix is where axis i
 * ends up. The matrix builders lay out their rows through MatrixFromRows, and several out forms
 * just store what a value form returns. Degrees become radians on entry, and Angle supplies the
 * sine and cosine. No state is kept between calls.
 */
#include "core/CoreMath.h"

#include "core/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace
{
struct Angle
{
    explicit Angle(float fRadians) : s(std::sin(fRadians)), c(std::cos(fRadians)) {}

    // Structured bindings go by declaration order, so swapping these two would silently swap sine
    // and cosine in each [s, c].
    float s, c;
};

// A quaternion stores half the angle: 90 degrees gives the sine and cosine of -45.
Angle NegativeHalfAngle(float fDegrees)
{
    return Angle(DegreesToRadians(fDegrees) * -0.5f);
}

// Leaves the fourth row and column as in the identity, so the result has no translation.
CoreMatrix MatrixFromRows(const CoreVector3& x, const CoreVector3& y, const CoreVector3& z)
{
    return {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, 0, 0, 0, 1};
}

float QuaternionDot(const CoreQuaternion& a, const CoreQuaternion& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
} // namespace

CoreMatrix CoreMatrix::GetTranspose() const
{
    CoreMatrix result;
    for (int iRow = 0; iRow < 4; ++iRow)
        for (int iColumn = 0; iColumn < 4; ++iColumn)
            result.m[iRow][iColumn] = m[iColumn][iRow];
    return result;
}

CoreVector3 Vec3Scale(const CoreVector3& v, float fFactor)
{
    return v * fFactor;
}

float Vec3Dot(const CoreVector3& a, const CoreVector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

CoreVector3 Vec3Cross(const CoreVector3& a, const CoreVector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// (3, 4) has length 5 and becomes (0.6, 0.8). A zero vector would give infinity times zero, which
// is NaN.
void Vec2Normalize(CoreVector2& out, const CoreVector2& v)
{
    out = v * (1 / std::sqrt(v.x * v.x + v.y * v.y));
}

void Vec3Normalize(CoreVector3& out, const CoreVector3& v)
{
    out = v * (1 / std::sqrt(Vec3Dot(v, v)));
}

// Component i is v times column i. All four are computed before out is assigned, so out may be v.
void Vec4Transform(CoreVector4& out, const CoreVector4& v, const CoreMatrix& matrix)
{
    const auto Column = [&v, &m = matrix.m](int i)
    { return v.x * m[0][i] + v.y * m[1][i] + v.z * m[2][i] + v.w * m[3][i]; };
    out = {Column(0), Column(1), Column(2), Column(3)};
}

// With w = 1 row 3 is added in full. The matrix must not bring w to zero.
void Vec3TransformCoord(CoreVector3& out, const CoreVector3& v, const CoreMatrix& matrix)
{
    CoreVector4 result;
    Vec4Transform(result, {v.x, v.y, v.z, 1}, matrix);
    out = CoreVector3(result.x, result.y, result.z) / result.w;
}

// With w = 0 row 3 drops out. Scaling in the matrix still changes the length of the result.
void Vec3TransformNormal(CoreVector3& out, const CoreVector3& v, const CoreMatrix& matrix)
{
    CoreVector4 result;
    Vec4Transform(result, {v.x, v.y, v.z, 0}, matrix);
    out = {result.x, result.y, result.z};
}

// Works for coordinates within 999999 of zero. Adding a point with x = 2 gives min(999999, 2) = 2
// and max(-999999, 2) = 2. Until a point is added, vMin stays above vMax.
void BoundingBoxReset(CoreVector3& vMin, CoreVector3& vMax)
{
    constexpr float FAR_AWAY = 999999;
    vMin = {FAR_AWAY, FAR_AWAY, FAR_AWAY};
    vMax = -vMin;
}

void BoundingBoxAddPoint(const CoreVector3& point, CoreVector3& vMin, CoreVector3& vMax)
{
    vMin = {std::min(vMin.x, point.x), std::min(vMin.y, point.y), std::min(vMin.z, point.z)};
    vMax = {std::max(vMax.x, point.x), std::max(vMax.y, point.y), std::max(vMax.z, point.z)};
}

// With a scaling by 2 as a and a translation by (1, 0, 0) as b, the origin moves to (1, 0, 0) and
// then to (2, 0, 0).
CoreMatrix MatrixMultiply(const CoreMatrix& a, const CoreMatrix& b)
{
    CoreMatrix result;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            result.m[i][j] =
                b.m[i][0] * a.m[0][j] + b.m[i][1] * a.m[1][j] + b.m[i][2] * a.m[2][j] + b.m[i][3] * a.m[3][j];
    return result;
}

CoreMatrix MatrixIdentity()
{
    return {};
}

CoreMatrix MatrixTranslation(float x, float y, float z)
{
    CoreMatrix result;
    result.m[3][0] = x;
    result.m[3][1] = y;
    result.m[3][2] = z;
    return result;
}

CoreMatrix MatrixScaling(float x, float y, float z)
{
    return MatrixFromRows({x, 0, 0}, {0, y, 0}, {0, 0, z});
}

// At 90 degrees the y axis goes to -z.
CoreMatrix MatrixRotationX(float fDegrees)
{
    const auto [s, c] = Angle(DegreesToRadians(fDegrees));
    return MatrixFromRows({1, 0, 0}, {0, c, -s}, {0, s, c});
}

// At 90 degrees the x axis goes to +z.
CoreMatrix MatrixRotationY(float fDegrees)
{
    const auto [s, c] = Angle(DegreesToRadians(fDegrees));
    return MatrixFromRows({c, 0, s}, {0, 1, 0}, {-s, 0, c});
}

// At 90 degrees the x axis goes to +y.
CoreMatrix MatrixRotationZ(float fDegrees)
{
    const auto [s, c] = Angle(DegreesToRadians(fDegrees));
    return MatrixFromRows({c, s, 0}, {-s, c, 0}, {0, 0, 1});
}

void MatrixMultiply(CoreMatrix& out, const CoreMatrix& a, const CoreMatrix& b)
{
    out = MatrixMultiply(a, b);
}

void MatrixTranspose(CoreMatrix& out, const CoreMatrix& matrix)
{
    out = matrix.GetTranspose();
}

void MatrixIdentity(CoreMatrix& out)
{
    out = MatrixIdentity();
}

void MatrixTranslation(CoreMatrix& out, float x, float y, float z)
{
    out = MatrixTranslation(x, y, z);
}

void MatrixScaling(CoreMatrix& out, float x, float y, float z)
{
    out = MatrixScaling(x, y, z);
}

void MatrixRotationX(CoreMatrix& out, float fDegrees)
{
    out = MatrixRotationX(fDegrees);
}

void MatrixRotationY(CoreMatrix& out, float fDegrees)
{
    out = MatrixRotationY(fDegrees);
}

void MatrixRotationZ(CoreMatrix& out, float fDegrees)
{
    out = MatrixRotationZ(fDegrees);
}

// The three turns multiplied out. About x and y they go the opposite way to MatrixRotationX and
// MatrixRotationY: 90 degrees about x alone takes y to +z here.
void MatrixRotationXYZ(CoreMatrix& out, const CoreVector3& vDegrees)
{
    const auto [sx, cx] = Angle(DegreesToRadians(vDegrees.x));
    const auto [sy, cy] = Angle(DegreesToRadians(vDegrees.y));
    const auto [sz, cz] = Angle(DegreesToRadians(vDegrees.z));
    out = MatrixFromRows({cz * cy, cy * sz, -sy}, {cz * sy * sx - sz * cx, sz * sy * sx + cz * cx, cy * sx},
                         {cz * sy * cx + sz * sx, sz * sy * cx - cz * sx, cy * cx});
}

// Expects a unit quaternion. Each entry uses products of two components, so q and -q give the same
// matrix.
void MatrixFromQuaternion(CoreMatrix& out, const CoreQuaternion& q)
{
    const auto [x, y, z, w] = q;
    out = MatrixFromRows({1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)},
                         {2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)},
                         {2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)});
}

// The z axis points from the target back to the eye: with the eye at (0, 0, 5), the target at the
// origin and y up, the target lands at (0, 0, -5). The eye must differ from the target and vUp
// must not be parallel to the line between them, or a zero vector is normalised.
void MatrixLookAt(CoreMatrix& out, const CoreVector3& vEye, const CoreVector3& vTarget, const CoreVector3& vUp)
{
    CoreVector3 x, y, z;
    Vec3Normalize(z, vEye - vTarget);
    Vec3Normalize(x, Vec3Cross(vUp, z));
    Vec3Normalize(y, Vec3Cross(z, x));
    // Points are first moved by minus the eye. The transpose puts the axes in columns, so each
    // coordinate becomes a dot product with one axis.
    out = MatrixMultiply(MatrixFromRows(x, y, z).GetTranspose(), MatrixTranslation(-vEye.x, -vEye.y, -vEye.z));
}

void QuaternionMultiply(CoreQuaternion& out, const CoreQuaternion& a, const CoreQuaternion& b)
{
    const CoreQuaternion q(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                           a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
                           a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
    // Normalising keeps rounding errors from growing over repeated products. A product of length
    // zero is stored as it is, to avoid the division.
    const float fLength = std::sqrt(QuaternionDot(q, q));
    out = fLength > 0 ? CoreQuaternion(q.x / fLength, q.y / fLength, q.z / fLength, q.w / fLength) : q;
}

void QuaternionFromRotationX(CoreQuaternion& out, float fDegrees)
{
    const auto [s, c] = NegativeHalfAngle(fDegrees);
    out = {s, 0, 0, c};
}

void QuaternionFromRotationY(CoreQuaternion& out, float fDegrees)
{
    const auto [s, c] = NegativeHalfAngle(fDegrees);
    out = {0, s, 0, c};
}

void QuaternionFromRotationZ(CoreQuaternion& out, float fDegrees)
{
    const auto [s, c] = NegativeHalfAngle(fDegrees);
    out = {0, 0, s, c};
}

// Uses positive half angles; through MatrixFromQuaternion it gives the same rotation as
// MatrixRotationXYZ.
void QuaternionFromEuler(CoreQuaternion& out, float fDegreesX, float fDegreesY, float fDegreesZ)
{
    const auto [sx, cx] = Angle(DegreesToRadians(fDegreesX) / 2);
    const auto [sy, cy] = Angle(DegreesToRadians(fDegreesY) / 2);
    const auto [sz, cz] = Angle(DegreesToRadians(fDegreesZ) / 2);
    out = {sx * cy * cz - cx * sy * sz, cx * sy * cz + sx * cy * sz, cx * cy * sz - sx * sy * cz,
           cx * cy * cz + sx * sy * sz};
}

// Only the order of the parameters differs; the turns still go x, y, z.
void QuaternionFromEulerYXZ(CoreQuaternion& out, float fDegreesY, float fDegreesX, float fDegreesZ)
{
    QuaternionFromEuler(out, fDegreesX, fDegreesY, fDegreesZ);
}

// Halfway between no rotation and a quarter turn, the cosine is 0.7071 and the angle 45 degrees.
// Both weights are sin 22.5 / sin 45 = 0.541, which gives an eighth of a turn.
void QuaternionSlerp(CoreQuaternion& out, const CoreQuaternion& from, const CoreQuaternion& to, float t)
{
    // Closer than this, dividing by the sine loses precision and a straight line is as good.
    constexpr float NEARLY_EQUAL = 0.9999f;

    const float fCosine = QuaternionDot(from, to);
    float fFrom = 1 - t;
    float fTo = t;
    // Also keeps acos away from a cosine that rounding has pushed above 1.
    if (std::abs(fCosine) < NEARLY_EQUAL)
    {
        const float fAngle = std::acos(std::abs(fCosine));
        const float fScale = 1 / std::sin(fAngle);
        fFrom = fScale * std::sin(fFrom * fAngle);
        fTo = fScale * std::sin(fTo * fAngle);
    }
    // q and -q are the same rotation, so negating one end picks the shorter arc.
    if (fCosine < 0)
        fTo = -fTo;

    out = {fFrom * from.x + fTo * to.x, fFrom * from.y + fTo * to.y, fFrom * from.z + fTo * to.z,
           fFrom * from.w + fTo * to.w};
}
