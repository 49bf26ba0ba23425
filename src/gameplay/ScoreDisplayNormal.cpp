/*
 * Rolls the shown number towards the latest score: SetScore stores the target and a speed, and
 * Update moves the number until it gets there.
 */
#include "gameplay/ScoreDisplayNormal.h"

#include "core/StringUtil.h"
#include "theme/ThemeManager.h"

#include <algorithm>

namespace
{
constexpr int NUM_SCORE_DIGITS = 9;
constexpr int ROLLS_PER_SECOND = 5;
} // namespace

ScoreDisplayNormal::ScoreDisplayNormal()
{
    m_sprFrame.Load(THEME->GetPathG("ScoreDisplayNormal frame"));
    AddChild(&m_sprFrame);

    m_text.LoadFromFont(THEME->GetPathF("ScoreDisplayNormal"));
    m_text.SetShadowLength(0);
    AddChild(&m_text);
    ShowScore();
}

void ScoreDisplayNormal::Init(PlayerNumber pn)
{
    ScoreDisplay::Init(pn);
    m_text.SetDiffuse(PlayerNumberToColor(pn));
}

void ScoreDisplayNormal::SetScore(int iScore)
{
    m_iTargetScore = iScore;
    // From 1000 to 1500 the speed is 2500 points a second. The gap between two ints may not fit in
    // one, hence the 64 bits.
    m_iPointsPerSecond = (int64_t{iScore} - m_iShownScore) * ROLLS_PER_SECOND;
}

void ScoreDisplayNormal::Update(float fDeltaTime)
{
    ScoreDisplay::Update(fDeltaTime);
    const int64_t iLeft = int64_t{m_iTargetScore} - m_iShownScore;
    if (iLeft == 0)
        return;

    // At least one point, so that a tiny gap or frame can't stall the roll; the clamp prevents
    // overshooting.
    const auto iStep = std::max<int64_t>(static_cast<int64_t>(std::abs(m_iPointsPerSecond) * fDeltaTime), 1);
    m_iShownScore = static_cast<int>(m_iShownScore + std::clamp(iLeft, -iStep, iStep));
    ShowScore();
}

void ScoreDisplayNormal::ShowScore()
{
    m_text.SetText(FormatString("%*.0i", NUM_SCORE_DIGITS, m_iShownScore));
}
