/*
 * Cycles a text through a list of tips, each shown for a time set by the theme. SetTips restarts
 * the cycle and Update drives it.
 */
#include "widget/HelpDisplay.h"

#include "actor/ActorUtil.h"
#include "core/Assert.h"
#include "theme/ThemeManager.h"

void HelpDisplay::Load()
{
    m_textTip.SetName("Tip");
    m_textTip.LoadFromFont(THEME->GetPathF(m_sName));
    ActorUtil::OnCommand(m_textTip, m_sName);
    AddChild(&m_textTip);
}

void HelpDisplay::SetTips(const std::vector<CStdStr>& asTips, const std::vector<CStdStr>& asAlternateTips)
{
    ASSERT(asTips.size() == asAlternateTips.size());
    if (asTips == m_asTips && asAlternateTips == m_asAlternateTips)
        return;

    m_textTip.SetText("");
    m_asTips = asTips;
    m_asAlternateTips = asAlternateTips;
    // With no time left, the Update(0) below shows the first tip at once and not a frame later.
    m_fSecondsUntilSwitch = 0;
    m_iNextTip = 0;
    Update(0);
}

void HelpDisplay::Update(float fDeltaTime)
{
    ActorFrame::Update(fDeltaTime);
    m_fSecondsUntilSwitch -= fDeltaTime;
    // With no tips this return also keeps the modulo below from dividing by zero.
    if (m_asTips.empty() || m_fSecondsUntilSwitch > 0)
        return;

    m_fSecondsUntilSwitch = THEME->GetMetricF(m_sName, "TipShowTime");
    m_textTip.SetText(m_asTips[m_iNextTip], m_asAlternateTips[m_iNextTip]);
    m_iNextTip = (m_iNextTip + 1) % m_asTips.size();
}
