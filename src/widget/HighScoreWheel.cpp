/*
 * Fills a scrolling drum with the rows of a ranking list and rolls it to the row in focus. Load
 * rebuilds all rows and starts the roll; Scroll can repeat it. Rows whose record awaits a name
 * remember its placeholder, by which ShowFillInName finds them later.
 */
#include "widget/HighScoreWheel.h"

#include "actor/ActorUtil.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "profile/HighScore.h"
#include "theme/ThemeManager.h"

#include <algorithm>

namespace
{
constexpr float SECONDS_PER_ROW = 0.2f;
constexpr int ROWS_DRAWN = 8;
constexpr float DEGREES_PER_ROW = 14;
constexpr float RADIUS = 110;
constexpr int RUN_UP_ROWS = 5;
// With an earlier row in the middle, the top of the drum would be bare.
constexpr int FIRST_MIDDLE_ROW = 3;
} // namespace

void HighScoreWheelItem::Load(int iPlace, const HighScore& hs)
{
    SetName("HighScoreWheelItem");
    if (hs.IsRankingToFillIn())
        m_sFillInMarker = hs.sName;
    AddText(m_textRank, "Rank", FormatString("%d", iPlace + 1));
    // A row with a placeholder starts with an empty name, which ShowName fills in later.
    AddText(m_textName, "Name", m_sFillInMarker.empty() ? hs.GetDisplayName() : CStdStr());
    // The stored percentage is a fraction: 0.9876 is shown as 98.76%.
    AddText(m_textScore, "Score",
            PREFSMAN->m_bPercentageScoring ? FormatString("%.2f%%", hs.fPercentDP * 100)
                                           : FormatString("%i", hs.iScore));
}

void HighScoreWheelItem::AddText(BitmapText& text, const CStdStr& sName, const CStdStr& sText)
{
    text.LoadFromFont(THEME->GetPathF(m_sName, ToLowerCopy(sName)));
    text.SetText(sText);
    text.SetShadowLength(2);
    AddChild(&text);
    ActorUtil::SetXYAndOnCommand(text, m_sName, sName);
}

void HighScoreWheelItem::LoadBlank(int iPlace)
{
    Load(iPlace, HighScore());
}

void HighScoreWheelItem::ShowFocus()
{
    RunCommandsOnChildren("diffuseshift;EffectColor1,1,1,0,1;EffectColor2,0,1,1,1");
}

void HighScoreWheel::Load(const HighScoreList& list, int iIndexToFocus)
{
    DeleteAllChildren();
    m_iIndexToFocus = iIndexToFocus;
    // The preference sets the number of rows, not the list. A shorter list is padded with blank
    // rows, and the excess of a longer one is left out.
    for (int i = 0; i < PREFSMAN->m_iMaxHighScoresPerListForMachine; ++i)
    {
        HighScoreWheelItem& row = AddOwnedChild(std::make_unique<HighScoreWheelItem>());
        if (i >= std::ssize(list.vHighScores))
        {
            row.LoadBlank(i);
            // Skips the focus check as well, so a blank row is never highlighted.
            continue;
        }
        row.Load(i, list.vHighScores[i]);
        if (i == iIndexToFocus)
            row.ShowFocus();
    }

    ActorScroller::Load(SECONDS_PER_ROW, ROWS_DRAWN, {DEGREES_PER_ROW, 0, 0}, {0, 0, RADIUS}, {0, 0, 0}, {0, 0, 0});
    Scroll();
}

void HighScoreWheel::ShowFillInName(const CStdStr& sMarker, const CStdStr& sName)
{
    // The cast relies on every child being a HighScoreWheelItem, so nothing else may be added to
    // the wheel.
    for (Actor* pActor : m_SubActors)
        if (auto& row = static_cast<HighScoreWheelItem&>(*pActor); row.GetFillInMarker() == sMarker)
            row.ShowName(sName);
}

void HighScoreWheel::Scroll()
{
    // The order matters: this places the drum, and the next call changes the destination alone.
    // With ten rows it starts at 15 and rolls back to the focus, or to row 3 if the focus is lower
    // or absent.
    SetCurrentAndDestinationItem(m_SubActors.size() + RUN_UP_ROWS);
    SetDestinationItem(std::max(m_iIndexToFocus, FIRST_MIDDLE_ROW));
}
