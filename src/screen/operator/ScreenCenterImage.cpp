/*
 * Writes the operator's changes straight to the centering preferences, which Update hands to the
 * display. Input turns a button or stick into an axis and a sign. A button without a level moves
 * the axis at once by a step, while one with a level sets a speed that Update applies until it
 * changes. Both ways end in Move. Nothing here restores the old values, so Back keeps the changes
 * just as Start does.
 */
#include "screen/operator/ScreenCenterImage.h"

#include "core/CoreLog.h"
#include "core/MathUtil.h"
#include "core/PrefsManager.h"
#include "display/CoreDisplay.h"
#include "input/InputFilter.h"
#include "screen/ScreenManager.h"

#include <optional>

REGISTER_SCREEN(ScreenCenterImage);

namespace
{
constexpr int FIRST_SCALE_AXIS = 2;
constexpr float SCALE_PER_UNIT = 0.001f;
constexpr float DEAD_ZONE = 0.1f;
// In units a second at full push: 625 for the position and, by SCALE_PER_UNIT, 0.625 for the
// scale.
constexpr float FULL_SPEED = 625;

// Left, right, up and down, then the same of the second stick: an axis to each pair, the first decreasing it.
std::optional<int> GetDirection(const ScreenInput& input)
{
    // Relies on the four directions following each other in the enumeration. Menu buttons give 0
    // to 3, so they reach the scale only with Shift, while a second stick gives 4 to 7.
    if (input.MenuI.IsValid() && input.MenuI.button <= MENU_BUTTON_DOWN)
        return input.MenuI.button - MENU_BUTTON_LEFT;
    const bool bJoystick = input.DeviceI.device >= DEVICE_JOY1 && input.DeviceI.device <= DEVICE_JOY6;
    if (bJoystick && input.DeviceI.button <= JOY_DOWN_2)
        return input.DeviceI.button - JOY_LEFT;
    return std::nullopt;
}

// For a button that has no level.
float GetStep(InputEventType type)
{
    switch (type)
    {
    case IET_FIRST_PRESS: return 1;
    case IET_SLOW_REPEAT: return 4;
    case IET_FAST_REPEAT: return 16;
    default: return 0;
    }
}

float GetSpeed(const ScreenInput& input)
{
    if (input.type == IET_RELEASE || input.DeviceI.level < DEAD_ZONE)
        return 0;
    // Measured from the edge of the dead zone, so the speed rises from 0 without a jump. Squaring
    // it gives finer control near the middle: a level of 0.55 is half a push and a quarter of the
    // speed, about 156 units.
    const float fPush = ScaleRange(input.DeviceI.level, DEAD_ZONE, 1, 0, 1);
    return FULL_SPEED * fPush * fPush;
}
} // namespace

ScreenCenterImage::ScreenCenterImage(const CStdStr& sName) : ScreenWithMenuElements(sName)
{
    LOG->Trace("ScreenCenterImage::ScreenCenterImage()");
    PlayScreenMusic();
}

ScreenCenterImage::~ScreenCenterImage()
{
    LOG->Trace("ScreenCenterImage::~ScreenCenterImage()");
}

void ScreenCenterImage::Input(const ScreenInput& input)
{
    if (IsTransitioning() || (input.IsFirstPress() && HandleCommandKey(input)))
        return;
    const std::optional<int> iDirection = GetDirection(input);
    if (!iDirection)
        return;

    // Direction 5, right on the second stick, gives axis 2 and a positive sign. The shifted axis
    // lies two further on, round the end: 0 and 2 change places, as do 1 and 3.
    int iAxis = *iDirection / 2;
    const float fSign = *iDirection % 2 == 0 ? -1 : 1;
    const int iShiftedAxis = (iAxis + FIRST_SCALE_AXIS) % NUM_AXES;
    // Shift may have changed since the press, which would leave the other axis running.
    if (input.type == IET_RELEASE)
        m_fScrollSpeed[iAxis] = m_fScrollSpeed[iShiftedAxis] = 0;
    if (INPUTFILTER->IsEitherKeyPressed(KEY_LSHIFT, KEY_RSHIFT))
        iAxis = iShiftedAxis;

    // A negative level marks a button that has none. Its release gives a step of 0 and moves
    // nothing.
    if (input.DeviceI.level < 0)
        Move(iAxis, fSign * GetStep(input.type));
    else
        m_fScrollSpeed[iAxis] = fSign * GetSpeed(input);
}

bool ScreenCenterImage::HandleCommandKey(const ScreenInput& input)
{
    if (input.IsKey(KEY_SPACE))
    {
        PREFSMAN->m_iCenterImageTranslateX = PREFSMAN->m_iCenterImageTranslateY = 0;
        PREFSMAN->m_fCenterImageScaleX = PREFSMAN->m_fCenterImageScaleY = 1;
        return true;
    }

    const bool bStart = input.MenuI.button == MENU_BUTTON_START;
    if (!bStart && input.MenuI.button != MENU_BUTTON_BACK)
        return false;
    bStart ? SCREENMAN->PlayStartSound() : SCREENMAN->PlayBackSound();
    StartTransitioning(bStart ? MSG_GoToNextScreen : MSG_GoToPrevScreen);
    // Input is ignored during the transition, so the release of a held stick would go unseen and
    // the picture would drift on.
    m_fScrollSpeed = {};
    return true;
}

void ScreenCenterImage::Move(int iAxis, float fAmount)
{
    if (iAxis >= FIRST_SCALE_AXIS)
    {
        (iAxis == FIRST_SCALE_AXIS ? PREFSMAN->m_fCenterImageScaleX : PREFSMAN->m_fCenterImageScaleY) +=
            fAmount * SCALE_PER_UNIT;
        return;
    }

    // Positions are stored as whole units, so the rest is carried over, or slow scrolling would
    // never move. At 0.4 a frame the first frame moves 0 and keeps 0.4; the second rounds 0.8 to 1
    // and keeps -0.2. The scales are fractions already and need no rest.
    float& fRemainder = m_fTranslateRemainder[iAxis];
    const int iUnits = RoundToInt(fRemainder + fAmount);
    fRemainder += fAmount - iUnits;
    (iAxis == 0 ? PREFSMAN->m_iCenterImageTranslateX : PREFSMAN->m_iCenterImageTranslateY) += iUnits;
}

void ScreenCenterImage::Update(float fDeltaTime)
{
    for (int iAxis = 0; iAxis < NUM_AXES; ++iAxis)
        Move(iAxis, m_fScrollSpeed[iAxis] * fDeltaTime);
    DISPLAY->ChangeCentering(PREFSMAN->m_iCenterImageTranslateX, PREFSMAN->m_iCenterImageTranslateY,
                             PREFSMAN->m_fCenterImageScaleX, PREFSMAN->m_fCenterImageScaleY);
    Screen::Update(fDeltaTime);
}

void ScreenCenterImage::HandleScreenMessage(ScreenMessage message)
{
    if (message == MSG_GoToNextScreen || message == MSG_GoToPrevScreen)
        SCREENMAN->SetNewScreen("ScreenOptionsMenu");
}
