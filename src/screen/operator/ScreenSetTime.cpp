/*
 * Shows the local time moved by m_TimeOffset and lets the operator change it field by field.
 * ChangeValue alters the offset and not the clock, so the shown time runs on while it is being
 * set. Start steps through the rows, and on the last one SetClock hands the shown time to the
 * system. Back leaves without setting the clock.
 */
#include "screen/operator/ScreenSetTime.h"

#include "arch/PlatformHooks.h"
#include "core/CoreLog.h"
#include "core/StringUtil.h"
#include "input/InputMapper.h"
#include "profile/DateTime.h"
#include "rules/GameState.h"
#include "screen/GameSoundManager.h"
#include "theme/ThemeManager.h"

#include <algorithm>

REGISTER_SCREEN(ScreenSetTime);

namespace
{
constexpr const char* GROUP = "ScreenSetTime";

struct Row
{
    const char* szName;
    int std::tm::*pField;
    int iCountedFrom;
};

// Indexed by the selection, so the order has to match its enumeration. The last number is added
// for display, as std::tm counts years from 1900 and months from 0: a tm_year of 100 shows 2000.
constexpr Row ROWS[NUM_SET_TIME_SELECTIONS] = {{"Year", &std::tm::tm_year, 1900}, {"Month", &std::tm::tm_mon, 1},
                                               {"Day", &std::tm::tm_mday, 0},     {"Hour", &std::tm::tm_hour, 0},
                                               {"Minute", &std::tm::tm_min, 0},   {"Second", &std::tm::tm_sec, 0}};

CStdStr FormatRow(int iRow, const std::tm& time)
{
    const int iValue = time.*ROWS[iRow].pField + ROWS[iRow].iCountedFrom;
    if (iRow != SET_TIME_HOUR)
        return FormatString("%02d", iValue);
    // Hour 0 shows as "12 am", 12 as "12 pm" and 13 as "1 pm".
    return FormatString("%d %s", iValue % 12 == 0 ? 12 : iValue % 12, iValue < 12 ? "am" : "pm");
}
} // namespace

ScreenSetTime::ScreenSetTime(const CStdStr& sName) : ScreenOperatorPage(sName)
{
    LOG->Trace("ScreenSetTime::ScreenSetTime()");

    for (int i = 0; i < NUM_SET_TIME_SELECTIONS; ++i)
    {
        const float fY = 140 + 40 * i;
        AddText(m_textTitle[i], "Common title", 240, fY, 1);
        AddText(m_textValue[i], "Common normal", 400, fY, 1);
        m_textTitle[i].SetText(ROWS[i].szName);
    }
    ChangeSelection(0);
}

std::tm ScreenSetTime::GetShownTime() const
{
    return WallClock::ToLocal(WallClock::Now() + m_TimeOffset);
}

void ScreenSetTime::Update(float fDeltaTime)
{
    Screen::Update(fDeltaTime);
    const std::tm time = GetShownTime();
    for (int i = 0; i < NUM_SET_TIME_SELECTIONS; ++i)
        m_textValue[i].SetText(FormatRow(i, time));
}

void ScreenSetTime::Input(const ScreenInput& input)
{
    // The base class checks for a transition only on leaving, so without this another Start could
    // set the clock again.
    if (!IsTransitioning())
        ScreenOperatorPage::Input(input);
}

void ScreenSetTime::ChangeSelection(int iDelta)
{
    // Stops at the first and last row, without a sound. A change of 0 goes through, which is how
    // the constructor lights up the starting row.
    const int iRow = std::clamp(m_Selection + iDelta, 0, NUM_SET_TIME_SELECTIONS - 1);
    if (iDelta != 0 && iRow == m_Selection)
        return;

    m_textValue[m_Selection].StopEffect();
    m_Selection = static_cast<SetTimeSelection>(iRow);
    // Between two bright colours, so that the value stays readable on a dark theme.
    m_textValue[m_Selection].SetEffectDiffuseShift(1, THEME->GetMetricC(GROUP, "SelectedColor1"),
                                                   THEME->GetMetricC(GROUP, "SelectedColor2"));
    SOUND->PlayOnce(THEME->GetPathS(GROUP, "ChangeSelection"));
}

void ScreenSetTime::ChangeValue(int iDelta)
{
    // Read once for both uses: a second passing in between would slip into the offset.
    const std::time_t now = WallClock::Now();
    std::tm time = WallClock::ToLocal(now + m_TimeOffset);
    time.*ROWS[m_Selection].pField += iDelta;
    // A date on the other side of a change to summer time keeps the hour.
    if (m_Selection < SET_TIME_HOUR)
        time.tm_isdst = -1;

    // mktime brings fields that are out of range into order: 32 January becomes 1 February, and a
    // month step from 31 January ends in early March.
    m_TimeOffset = std::mktime(&time) - now;
    SOUND->PlayOnce(THEME->GetPathS(GROUP, "ChangeValue"));
}

// The held buttons are tested first, so that the last row can be left upwards without setting the
// clock.
void ScreenSetTime::MenuStart(PlayerNumber pn)
{
    // A cabinet may have no Up button.
    if (INPUTMAPPER->IsButtonDown(MenuInput{pn, MENU_BUTTON_LEFT}) &&
        INPUTMAPPER->IsButtonDown(MenuInput{pn, MENU_BUTTON_RIGHT}))
        ChangeSelection(-1);
    else if (m_Selection == SET_TIME_SECOND)
        SetClock();
    else
        ChangeSelection(+1);
}

void ScreenSetTime::SetClock()
{
    HOOKS->SetTime(GetShownTime());
    // Cleared after the shown time was read, as the clock now includes it: Update would otherwise
    // add it twice.
    m_TimeOffset = 0;
    SOUND->PlayOnce(THEME->GetPathS("Common", "start"));
    StartTransitioning(MSG_GoToNextScreen);
}
