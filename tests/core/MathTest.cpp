/*
 * Checks the maths, random number, colour and timer code of the core library against results
 * worked out by hand. Two helpers carry the matrix tests: one moves a point through a matrix and
 * measures how far it lands from where it should, the other turns a quaternion into a matrix and
 * compares entries. Comparing as matrices means that a quaternion and its negation, which stand
 * for the same rotation, count as equal. Several tests pass one variable as both input and output,
 * so the functions must read their operands before they write over them.
 */
#include "core/CoreColor.h"
#include "core/CoreMath.h"
#include "core/CoreTimer.h"
#include "core/MathUtil.h"
#include "core/RandomGenerator.h"
#include "support/GameRoot.h"

#include <climits>
#include <cmath>
#include <gmock/gmock.h>
#include <random>

using testing::HasSubstr;

namespace
{
constexpr float TOLERANCE = 1e-5f;

// The point comes by value because it is transformed in place, so a failure prints where it landed
// and not where it started. The test is on the length of the miss, and a NaN anywhere fails it
// too, since no comparison with NaN holds.
void ExpectMoves(const CoreMatrix& matrix, CoreVector3 point, const CoreVector3& expected)
{
    Vec3TransformCoord(point, point, matrix);
    const CoreVector3 miss = point - expected;
    EXPECT_LT(std::sqrt(Vec3Dot(miss, miss)), TOLERANCE) << point.x << ", " << point.y << ", " << point.z;
}

void ExpectSameRotation(const CoreQuaternion& q, const CoreMatrix& expected)
{
    CoreMatrix matrix;
    MatrixFromQuaternion(matrix, q);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(matrix[i], expected[i], TOLERANCE) << "position " << i;
}
} // namespace

// The factor given last reaches the point first: (1,0,0) is doubled to (2,0,0) and then shifted to
// (3,0,0). The other order would give (4,0,0).
TEST(CoreMath, AppliesTheSecondFactorFirstEvenInPlace)
{
    CoreMatrix matrix = MatrixTranslation(1, 0, 0);
    MatrixMultiply(matrix, matrix, MatrixScaling(2, 2, 2));
    ExpectMoves(matrix, {1, 0, 0}, {3, 0, 0});

    CoreVector3 normal;
    // A normal is a direction, so the shift by 1 must leave it alone and the doubling alone shows.
    Vec3TransformNormal(normal, {1, 0, 0}, matrix);
    EXPECT_EQ(normal, CoreVector3(2, 0, 0));

    // With 2 in the last corner the point comes out with w = 2, and a coordinate is divided by it:
    // 3 / 2 = 1.5.
    matrix(3, 3) = 2;
    ExpectMoves(matrix, {1, 0, 0}, {1.5f, 0, 0});
}

TEST(CoreMath, TurnsEachAxisItsOwnWay)
{
    // Positive angles about X and Y turn against the right-hand rule here, while Z follows it.
    // Code that mixes the three must keep these signs.
    ExpectMoves(MatrixRotationX(90), {0, 1, 0}, {0, 0, -1});
    ExpectMoves(MatrixRotationY(90), {1, 0, 0}, {0, 0, 1});
    ExpectMoves(MatrixRotationZ(90), {1, 0, 0}, {0, 1, 0});
}

TEST(CoreMath, LooksDownTheNegativeZAxis)
{
    CoreMatrix view;
    // The eye at x = 5 looks towards x = 1, so the point lies 4 ahead and gets z = -4. The up
    // vector has length 3 and must be normalized, or the height 2 would come out as 6.
    MatrixLookAt(view, {5, 0, 0}, {1, 0, 0}, {0, 3, 0});
    ExpectMoves(view, {1, 2, -1}, {1, 2, -4});
}

TEST(CoreMath, QuaternionsAgreeWithMatrices)
{
    CoreMatrix euler;
    MatrixRotationXYZ(euler, {20, -50, 110});

    CoreQuaternion q, x, y, z;
    QuaternionFromEuler(q, 20, -50, 110);
    ExpectSameRotation(q, euler);

    // The single-axis functions turn the opposite way from the Euler ones, hence the negated
    // angles. Multiplied as z * y * x they give the same rotation, and the second product writes
    // into its own right operand.
    QuaternionFromRotationX(x, -20);
    QuaternionFromRotationY(y, 50);
    QuaternionFromRotationZ(z, -110);
    QuaternionMultiply(q, y, x);
    QuaternionMultiply(q, z, q);
    ExpectSameRotation(q, euler);

    // A zero quaternion must give zero, not the NaN that dividing by its length would bring.
    QuaternionMultiply(q, {0, 0, 0, 0}, q);
    EXPECT_EQ(q, CoreQuaternion(0, 0, 0, 0));
}

TEST(CoreMath, InterpolatesTheShortWay)
{
    CoreQuaternion to, between;
    // 280 degrees is the same turn as -80, and a quarter of the shorter way is -20. Going the long
    // way would give 70.
    QuaternionFromEuler(to, 0, 0, 280);
    QuaternionSlerp(between, CoreQuaternion(), to, 0.25f);
    ExpectSameRotation(between, MatrixRotationZ(-20));

    // Between equal ends the angle is zero, and the usual slerp formula would divide by its sine.
    QuaternionSlerp(between, to, to, 0.3f);
    ExpectSameRotation(between, MatrixRotationZ(280));
}

TEST(CoreMath, RunsTheGoodMatrixCommandsAndReportsTheRest)
{
    const GameRoot root;
    CoreMatrix matrix;
    // The two good commands are "X,10", whose name matches despite its case, and "rotationz,90".
    // The later one acts first: (1,0,0) turns to (0,1,0) and then shifts to (10,1,0). The counts
    // in the warnings include the command name, so a bare "zoomx" has 1 part of 2.
    MatrixCommand("X,10;spin,1;zoomx;,;zoomy,2,3;rotationz,90", matrix);

    ExpectMoves(matrix, {1, 0, 0}, {10, 1, 0});
    EXPECT_THAT(root.GetWarnings(), HasSubstr("Unrecognized matrix command name 'spin'"));
    EXPECT_THAT(root.GetWarnings(), HasSubstr("'zoomx'.  Expected 2 but there are 1."));
    EXPECT_THAT(root.GetWarnings(), HasSubstr("'zoomy,2,3'.  Expected 2 but there are 3."));
}

TEST(MathUtil, RoundsAndSnaps)
{
    // Halves round away from zero. Converting a float that no int can hold is undefined in C++, so
    // huge values must be clamped and NaN turned into 0 before the cast.
    const std::pair<float, int> ROUNDED[] = {{2.5f, 3}, {-2.5f, -3}, {2.49f, 2}, {1e20f, INT_MAX}, {NAN, 0}};
    for (const auto& [f, iExpected] : ROUNDED)
        EXPECT_EQ(RoundToInt(f), iExpected) << f;

    for (const auto& [n, iExpected] : {std::pair{-3, 1}, {0, 1}, {512, 512}, {513, 1024}})
        EXPECT_EQ(NextPowerOfTwo(n), iExpected);

    // 1.74 / 0.5 = 3.48 rounds to 3 steps, and 1.75 / 0.5 = 3.5 rounds up to 4.
    EXPECT_EQ(Quantize(1.74f, 0.5f), 1.5f);
    EXPECT_EQ(Quantize(1.75f, 0.5f), 2.0f);
}

TEST(MathUtil, WrapsNegativeValuesUpwards)
{
    // C++ gives -9 % 4 = -1, which must be lifted to 3, while -8 must stay 0 and not become 4. The
    // pair is copied, and f is taken from i first, because wrap and WrapInt change their
    // arguments.
    for (auto [i, iExpected] : {std::pair{-1, 3}, {-8, 0}, {-9, 3}, {6, 2}})
    {
        auto f = static_cast<float>(i);
        EXPECT_EQ(PositiveFmod(f, 4), iExpected);
        wrap(f, 4);
        WrapInt(i, 4);
        EXPECT_EQ(f, iExpected);
        EXPECT_EQ(i, iExpected);
    }
}

TEST(MathUtil, ApproachesWithoutOvershooting)
{
    // A step of 0.5 from 1.9 would pass the target, so it stops at 2. From 3 the same positive
    // step leads down.
    for (auto [fValue, fExpected] : {std::pair{1.0f, 1.5f}, {1.9f, 2.0f}, {3.0f, 2.5f}, {2.0f, 2.0f}})
    {
        ApproachValue(fValue, 2, 0.5f);
        EXPECT_EQ(fValue, fExpected);
    }
}

TEST(MathUtil, TakesTheDeviationOfASample)
{
    // The squared distances from the mean add up to 4 + 0 + 4 = 8. Divided by n - 1 = 2 that is 4,
    // whose root is 2; dividing by n would give about 1.63.
    const float afValues[] = {1, 3, 5};
    EXPECT_EQ(CalcMean(afValues), 3);
    EXPECT_EQ(CalcStdDev(afValues), 2);
}

TEST(RandomGenerator, IsTheMinimalStandardBehindItsMask)
{
    RandomGenerator generator(1);
    // The seed 1 is not used as it stands: the sequence is that of the standard generator started
    // from 123459877. The assertion ends the test at the first miss, since after one wrong state
    // the rest would differ too.
    std::minstd_rand0 reference(123459877);
    for (int i = 0; i < 1000; ++i)
        ASSERT_NEAR(generator.NextFloat(), static_cast<double>(reference()) / reference.modulus, 2e-6);
}

TEST(RandomGenerator, ReachesBothEndsOfARange)
{
    // The fixed seed makes the draws the same on each run. The set is sorted and free of
    // duplicates, so the match proves both that -2 and 1 are reached and that nothing outside them
    // comes up.
    SharedRandom = RandomGenerator(-7);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(RandomInt(-2, 1));
    EXPECT_THAT(seen, testing::ElementsAre(-2, -1, 0, 1));
}

TEST(CoreColor, ReadsBothTextForms)
{
    // Alpha comes last and is 1 when left out; 0x33 is 51, and 51 / 255 = 0.2. Text that is
    // refused leaves white, not the components read before the error, and the three-digit form is
    // refused.
    const std::tuple<const char*, bool, CoreColor> CASES[] = {
        {"0.5,0,1", true, {0.5f, 0, 1, 1}}, {"0, 0, 0, 0.25", true, {0, 0, 0, 0.25f}},
        {"#FF0033", true, {1, 0, 0.2f, 1}}, {"#00ff0000", true, {0, 1, 0, 0}},
        {"0.5,0", false, {1, 1, 1, 1}},     {"#F00", false, {1, 1, 1, 1}},
    };
    for (const auto& [szText, bIsColor, expected] : CASES)
    {
        CoreColor color;
        EXPECT_EQ(color.FromString(szText), bIsColor) << szText;
        EXPECT_EQ(color, expected) << szText;
    }
}

TEST(CoreTimer, CarriesMicrosecondsBothWays)
{
    // 10.1 - 0.25 borrows a second to give 9.85, and 10.1 + 0.9375 carries one to give 11.0375.
    // Both steps are exact in binary, so the microseconds can be compared exactly.
    const CoreTimer time(10, 100'000);
    EXPECT_EQ(time.Plus(-0.25f), CoreTimer(9, 850'000));
    EXPECT_EQ(time.Plus(0.9375f), CoreTimer(11, 37'500));

    // A cabinet that has been on for a year judges as finely as a fresh one.
    constexpr int YEAR = 365 * 24 * 3600;
    // A year is 31,536,000 seconds, where neighbouring floats lie 2 apart, so seconds must be
    // subtracted as integers before anything becomes a float: 2 - 0.0008 = 1.9992.
    EXPECT_FLOAT_EQ(CoreTimer(YEAR + 2, 100).Minus(CoreTimer(YEAR, 900)), 1.9992f);
}

TEST(CoreTimer, MeasuresFromNow)
{
    EXPECT_FALSE(CoreTimer().IsZero());

    // Each reading lies between what it would be at once and what the time taken over them all can add to it.
    constexpr float ROUNDING = 0.01f;
    const CoreTimer before;
    // HalfAgo sets the start back by half the time elapsed, so 200 seconds become 300. It must be
    // read before GetDeltaAndReset moves the start to now. The total time taken is read last, so
    // that it covers the readings before it. A delay before HalfAgo counts one and a half times,
    // hence the 1.5 in its upper bound.
    CoreTimer time = before.Plus(-200);
    const float fHalfAgo = time.HalfAgo().SecondsSince();
    const float fDelta = time.GetDeltaAndReset();
    const float fSinceReset = time.SecondsSince();
    const float fTaken = before.SecondsSince();
    EXPECT_GE(fHalfAgo, 300 - ROUNDING);
    EXPECT_LE(fHalfAgo, 300 + 1.5f * fTaken + ROUNDING);
    EXPECT_GE(fDelta, 200 - ROUNDING);
    EXPECT_LE(fDelta, 200 + fTaken + ROUNDING);
    EXPECT_GE(fSinceReset, 0);
    EXPECT_LE(fSinceReset, fTaken + ROUNDING);
}
