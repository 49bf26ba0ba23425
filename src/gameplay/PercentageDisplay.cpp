/*
 * Shows one side's dance points as text, either as a padded count or as a percentage in one or two
 * pieces. Load reads the layout from the theme, adds the texts and draws once; after that Update
 * redraws by itself only with auto refresh, and otherwise the owner calls Refresh. Refresh
 * remembers the last points it drew and hands percentages to ShowPercent.
 */
#include "gameplay/PercentageDisplay.h"

#include "actor/ActorUtil.h"
#include "core/Assert.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "rules/StageStats.h"
#include "theme/ThemeManager.h"

#include <algorithm>

void PercentageDisplay::Load(PlayerNumber pn, const StageStats* pSource, bool bAutoRefresh)
{
    ASSERT(m_sName != "");
    m_PlayerNumber = pn;
    m_pSource = pSource;
    m_bAutoRefresh = bAutoRefresh;
    // An empty value equals no number, so the Refresh at the end of Load draws even at 0 points.
    m_iLastDancePoints.reset();

    m_bShowPoints = PREFSMAN->m_bDancePointsForOni;
    m_bUseRemainder = !m_bShowPoints && THEME->GetMetricB(m_sName, "PercentUseRemainder");
    if (m_bShowPoints)
    {
        m_iFieldWidth = THEME->GetMetricI(m_sName, "DancePointsDigits");
    }
    else if (!m_bUseRemainder)
    {
        // The width counts the point and the decimals but not the percent sign: 5 with 2 decimals
        // turns 7.5 into " 7.50%".
        m_iFieldWidth = THEME->GetMetricI(m_sName, "PercentTotalSize");
        m_iDecimalPlaces = THEME->GetMetricI(m_sName, "PercentDecimalPlaces");
    }

    DeleteAllChildren();
    AddText(m_textPercent, m_bShowPoints ? "DancePoints" : "Percent", "text");
    if (m_bUseRemainder)
        AddText(m_textPercentRemainder, "PercentRemainder", "remainder");
    Refresh();
}

void PercentageDisplay::AddText(BitmapText& text, const char* szName, const char* szFont)
{
    text.LoadFromFont(THEME->GetPathF(m_sName, szFont));
    ActorUtil::SetXYAndOnCommand(text, m_sName, FormatString("%sP%d", szName, m_PlayerNumber + 1));
    AddChild(&text);
}

void PercentageDisplay::TweenOffScreen()
{
    // The remainder is among the children only when Load added it.
    for (Actor* pText : m_SubActors)
        ActorUtil::OffCommand(*pText, m_sName);
}

void PercentageDisplay::Update(float fDeltaTime)
{
    ActorFrame::Update(fDeltaTime);
    if (m_bAutoRefresh)
        Refresh();
}

void PercentageDisplay::Refresh()
{
    const int iPoints = m_pSource->iActualDancePoints[m_PlayerNumber];
    if (iPoints == m_iLastDancePoints)
        return;
    m_iLastDancePoints = iPoints;

    if (m_bShowPoints)
        m_textPercent.SetText(FormatString("%*d", m_iFieldWidth, std::max(iPoints, 0)));
    else
        ShowPercent(std::clamp(m_pSource->GetPercentDancePoints(m_PlayerNumber), 0.0f, 1.0f) * 100);
}

void PercentageDisplay::ShowPercent(float fPercent)
{
    if (m_bUseRemainder)
    {
        // Cuts off instead of rounding: 87.69 becomes "87" and ".6%".
        const int iWhole = static_cast<int>(fPercent);
        m_textPercent.SetText(FormatString("%2d", iWhole));
        m_textPercentRemainder.SetText(FormatString(".%01d%%", static_cast<int>((fPercent - iWhole) * 10)));
        return;
    }

    // Number fonts have no minus sign.
    CStdStr sText = FormatString("%*.*f%%", m_iFieldWidth, m_iDecimalPlaces, fPercent);
    StringReplaceAll(sText, "-", "x");
    m_textPercent.SetText(sText);
}
