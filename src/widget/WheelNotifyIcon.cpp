/*
 * Turns a song's flags into at most two frames of one sprite sheet and switches between them
 * within each second.
 */
#include "widget/WheelNotifyIcon.h"

#include "core/Assert.h"
#include "core/CoreTimer.h"
#include "theme/ThemeManager.h"

#include <cmath>

namespace
{
// The values are frame numbers of the sheet. ICON_BEST1 to ICON_BEST3 must also stay 1 to 3, since
// SetFlags pushes iBestRank itself as a frame.
enum Icon
{
    ICON_EASY,
    ICON_BEST1,
    ICON_BEST2,
    ICON_BEST3,
    ICON_EDITS,
    ICON_LONG,
    ICON_MARATHON,
    ICON_BEST_BLINK
};

constexpr size_t MAX_ICONS = 2;
} // namespace

WheelNotifyIcon::WheelNotifyIcon()
{
    Load(THEME->GetPathG("WheelNotifyIcon icons 4x2"));
    EnableAnimation(false);
}

void WheelNotifyIcon::SetFlags(const Flags& flags)
{
    ASSERT(flags.iStages >= 1 && flags.iStages <= 3);
    const bool bRanked = flags.iBestRank >= ICON_BEST1 && flags.iBestRank <= ICON_BEST3;

    m_vIconsToShow.clear();
    if (bRanked)
        m_vIconsToShow.push_back(flags.iBestRank);
    if (flags.bEdits)
        m_vIconsToShow.push_back(ICON_EDITS);
    if (flags.iStages > 1)
        m_vIconsToShow.push_back(flags.iStages == 2 ? ICON_LONG : ICON_MARATHON);
    if (flags.bEasy)
        m_vIconsToShow.push_back(ICON_EASY);
    // A rank on its own alternates with the blink frame; beside another icon it needs none.
    if (bRanked && m_vIconsToShow.size() == 1)
        m_vIconsToShow.push_back(ICON_BEST_BLINK);

    // The order of the pushes is the priority: a ranked, two-stage song with edits shows its rank
    // and edits, not ICON_LONG.
    m_vIconsToShow.resize(std::min(m_vIconsToShow.size(), MAX_ICONS));
    // Sets the frame at once, so a reused row doesn't keep its old one.
    Update(0);
}

void WheelNotifyIcon::Update(float fDeltaTime)
{
    // One clock for all icons keeps them in step while the rows are reused.
    if (!m_vIconsToShow.empty())
    {
        // The fraction is below 1, so the index stays in range: with two icons, 0.49 gives 0 and
        // 0.5 gives 1.
        const float fIntoSecond = std::fmod(CoreTimer::GetTimeSinceStart(), 1.f);
        SetState(m_vIconsToShow[static_cast<size_t>(fIntoSecond * m_vIconsToShow.size())]);
    }
    Sprite::Update(fDeltaTime);
}
