/*
 * Plans each camera move as a start and an end, for pan and height, over a span of beats. Update
 * makes a new plan once the beat is past the span, and Apply interpolates within it without
 * changing it.
 */
#include "gameplay/DancerCamera.h"

#include "core/CoreMath.h"
#include "core/MathUtil.h"
#include "core/RandomGenerator.h"
#include "display/CoreDisplay.h"

#include <cmath>

namespace
{
constexpr int BEATS_PER_SWEEP = 8;
constexpr float ORBIT_DEGREES_PER_SECOND = 40;
constexpr float FIELD_OF_VIEW = 45;
constexpr float LOW_HEIGHT = -14;

// The amount, nothing, or minus the amount.
float Vary(float fAmount)
{
    return fAmount * RandomInt(-1, 1);
}

float EitherWay(float fAmount)
{
    return RandomInt(0, 1) ? fAmount : -fAmount;
}
} // namespace

// The defaults have equal starts and ends, so the camera does not move however long the wait is.
void DancerCamera::StandStillUntil(float fBeat)
{
    *this = DancerCamera();
    m_fEndBeat = fBeat;
}

void DancerCamera::Orbit(float fDeltaTime)
{
    // Both ends turn alike, so the sweep goes on from the new angle without a jump.
    m_fStartPan += ORBIT_DEGREES_PER_SECOND * fDeltaTime;
    m_fEndPan += ORBIT_DEGREES_PER_SECOND * fDeltaTime;
}

void DancerCamera::Update(float fSongBeat)
{
    if (fSongBeat <= m_fEndBeat)
        return;

    // Three of the five outcomes give a wide sweep.
    if (RandomInt(0, 4) >= 2)
        ChooseWideSweep();
    else
        ChooseCloseUp();

    const int iBeat = TruncateToInt(fSongBeat);
    // Spans start at multiples of eight: beat 21.5 gives 21 - 5 = 16, and the span ends at 24.
    m_fStartBeat = iBeat - iBeat % BEATS_PER_SWEEP;
    m_fEndBeat = m_fStartBeat + BEATS_PER_SWEEP;
}

void DancerCamera::ChooseWideSweep()
{
    m_fDistance = 20 + Vary(8);
    m_fStartPan = Vary(45);
    m_fEndPan = m_fStartPan + Vary(180);
    m_fLookAtHeight = REST_HEIGHT;

    const float fMiddleHeight = LOW_HEIGHT + Vary(28);
    const float fClimb = Vary(28);
    m_fStartHeight = fMiddleHeight - fClimb;
    m_fEndHeight = fMiddleHeight + fClimb;
}

void DancerCamera::ChooseCloseUp()
{
    m_fDistance = 13 + Vary(7);
    m_fStartPan = m_fEndPan = EitherWay(45);
    m_fLookAtHeight = LOW_HEIGHT;
    m_fStartHeight = m_fEndHeight = REST_HEIGHT + EitherWay(6);
}

void DancerCamera::Apply(float fSongBeat) const
{
    // A span of no length, as after StandStillUntil(0), has no progress to compute.
    const float fProgress = m_fStartBeat == m_fEndBeat ? 0 : ScaleRange(fSongBeat, m_fStartBeat, m_fEndBeat, 0, 1);
    const CoreVector3 unturned{0, std::lerp(m_fStartHeight, m_fEndHeight, fProgress), -m_fDistance};
    CoreVector3 eye;
    Vec3TransformCoord(eye, unturned, MatrixRotationY(std::lerp(m_fStartPan, m_fEndPan, fProgress)));
    DISPLAY->LoadLookAt(FIELD_OF_VIEW, eye, {0, m_fLookAtHeight, 0}, {0, 1, 0});
}
