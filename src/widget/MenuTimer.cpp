/*
 * Counts down in fractions of a second and reacts when the rounded number on show changes. Update
 * spends pending grace before time; ShownSecondsChanged then redraws the digits, runs the theme's
 * warning commands, ticks, and at zero pauses and posts. SetSeconds sets time and text directly,
 * so a jump to a value, even to 0, neither posts nor ticks.
 */
#include "widget/MenuTimer.h"

#include "core/StringUtil.h"
#include "screen/GameSoundManager.h"
#include "screen/ScreenManager.h"
#include "theme/Font.h"
#include "theme/ThemeManager.h"

#include <algorithm>

namespace
{
constexpr const char* GROUP = "MenuTimer";
constexpr int MAX_SECONDS = 99;
constexpr float HURRY_UP_SECONDS = 5.5f;
constexpr float GRACE_SECONDS = 0.5f;
constexpr float GRACE_BUDGET_SECONDS = 30;
} // namespace

MenuTimer::MenuTimer() : m_fGraceBudget(GRACE_BUDGET_SECONDS)
{
    for (BitmapText& digit : m_textDigits)
    {
        digit.LoadFromFont(THEME->GetPathF(GROUP));
        AddChild(&digit);
    }
    const float fHalfWidth = m_textDigits[0].GetFont()->GetLineWidthInSourcePixels(u"0") * 0.5f;
    m_textDigits[0].SetX(-fHalfWidth);
    m_textDigits[1].SetX(fHalfWidth);

    SetSeconds(MAX_SECONDS);
    m_soundTick.Load(THEME->GetPathS(GROUP, "tick"));
}

int MenuTimer::GetShownSeconds() const
{
    // Rounds up until about a hundredth of a second is left: 4.2 becomes 5.19 and shows 5, while
    // 0.005 becomes 0.995 and shows 0.
    return static_cast<int>(m_fSecondsLeft + 0.99f);
}

void MenuTimer::Update(float fDeltaTime)
{
    ActorFrame::Update(fDeltaTime);
    if (m_bPaused)
        return;
    // The frame that uses up the grace still counts in full against the time.
    m_fPendingGrace = std::max(m_fPendingGrace - fDeltaTime, 0.0f);
    if (m_fPendingGrace > 0)
        return;

    const float fOldSeconds = m_fSecondsLeft;
    const int iOldShown = GetShownSeconds();
    m_fSecondsLeft = std::clamp<float>(m_fSecondsLeft - fDeltaTime, 0, MAX_SECONDS);

    if (fOldSeconds > HURRY_UP_SECONDS && m_fSecondsLeft < HURRY_UP_SECONDS)
        SOUND->PlayOnceFromAnnouncer("hurry up");
    if (GetShownSeconds() != iOldShown)
        ShownSecondsChanged();
}

void MenuTimer::ShownSecondsChanged()
{
    const int iShown = GetShownSeconds();
    SetText(iShown);
    if (iShown <= THEME->GetMetricI(GROUP, "WarningStart"))
        RunOnDigits(FormatString("WarningCommand%i", iShown));

    if (iShown == 0)
    {
        Stop();
        SCREENMAN->PostMessageToTopScreen(MSG_MenuTimer);
        // A warning command may have set an effect going, which would outlast the countdown.
        for (BitmapText& digit : m_textDigits)
            digit.StopEffect();
    }

    if (!m_bConcealed && iShown <= THEME->GetMetricI(GROUP, "WarningBeepStart"))
        m_soundTick.Play();
}

void MenuTimer::SetSeconds(int iSeconds)
{
    iSeconds = std::clamp(iSeconds, 0, MAX_SECONDS);
    m_fSecondsLeft = static_cast<float>(iSeconds);
    RunOnDigits("OnCommand");
    SetText(iSeconds);
}

void MenuTimer::SetText(int iSeconds)
{
    m_textDigits[0].SetText(std::to_string(iSeconds / 10));
    m_textDigits[1].SetText(std::to_string(iSeconds % 10));
}

void MenuTimer::RunOnDigits(const CStdStr& sMetric)
{
    RunCommandsOnChildren(THEME->GetMetric(GROUP, sMetric));
}

void MenuTimer::Stop()
{
    // When the countdown runs out, less than a second is left, so OnCommand doesn't run on top of
    // the last warning command.
    if (m_fSecondsLeft >= 1)
        SetSeconds(0);
    Pause();
}

void MenuTimer::Disable()
{
    SetSeconds(MAX_SECONDS);
    Pause();
}

void MenuTimer::AddGrace()
{
    const float fGrace = std::min(GRACE_SECONDS, m_fGraceBudget);
    // Charges just the top-up: with 0.2 seconds pending and 30 in the budget, a new grace of 0.5
    // costs 0.3 and leaves 29.7.
    m_fGraceBudget -= fGrace - m_fPendingGrace;
    m_fPendingGrace = fGrace;
}

void MenuTimer::SetConcealed(bool bConcealed)
{
    m_bConcealed = bConcealed;
    for (BitmapText& digit : m_textDigits)
        digit.SetHidden(bConcealed);
}
