/*
 * Turns each human player's profile into a column of titles and values, then resets the game. All
 * texts are made once, in the constructor, while the game state still knows the players, the style
 * and the play mode. After that, Update only watches the memory cards and hides a player's
 * reminder when the card is gone. Start posts the message that begins the fade.
 */
#include "screen/stage/ScreenEnding.h"

#include "core/Assert.h"
#include "core/StringUtil.h"
#include "profile/MemoryCardManager.h"
#include "profile/ProfileManager.h"
#include "rules/GameManager.h"
#include "rules/GameState.h"
#include "rules/Style.h"
#include "screen/GameSoundManager.h"
#include "screen/ScreenManager.h"
#include "screen/stage/TestStage.h"
#include "theme/ThemeManager.h"

REGISTER_SCREEN(ScreenEnding);

namespace
{
// The values are line indexes, while the theme's element names count from 1: LINE_EASY is 3 and
// appears as "Line4".
enum StatsLine
{
    LINE_CALORIES,
    LINE_COMBO,
    LINE_TOTAL,
    LINE_EASY // and a line for each harder difficulty
};

Difficulty GetDifficultyOfLine(int iLine)
{
    // With 7 lines, 3 to 6 are valid: Easy and the three difficulties after it.
    ASSERT(iLine >= LINE_EASY && iLine < ScreenEnding::NUM_ENDING_STATS_LINES);
    return EnumAdd(DIFFICULTY_EASY, iLine - LINE_EASY);
}

bool HasCard(PlayerNumber pn)
{
    // Every state but "no card" counts as a card, even one that cannot be used.
    return MEMCARDMAN->GetCardState(pn) != MEMORY_CARD_STATE_NO_CARD;
}

// Of the songs or of the courses, as the play mode says.
CStdStr FormatCompletion(const Profile& profile, const std::set<Difficulty>& difficulties)
{
    const StepsType st = GAMESTATE->GetCurrentStyle()->m_StepsType;
    const bool bCourses = GAMESTATE->IsCourseMode();
    // Summed before dividing, so that a difficulty with more charts weighs more: 30 of 40 and 10
    // of 60 give 40.00%, not the 45.83% that averaging the two percentages would give. With
    // nothing to complete the result is 00.00%.
    float fActual = 0;
    float fPossible = 0;
    for (Difficulty dc : difficulties)
    {
        fActual += bCourses ? profile.GetCoursesActual(st, dc) : profile.GetSongsActual(st, dc);
        fPossible += bCourses ? profile.GetCoursesPossible(st, dc) : profile.GetSongsPossible(st, dc);
    }
    return FormatString("%05.2f%%", fPossible > 0 ? 100 * fActual / fPossible : 0);
}
} // namespace

ScreenEnding::ScreenEnding(const CStdStr& sName) : ScreenAttract(WithTestStage(sName), false)
{
    // The statistics are to include the last stage.
    GAMESTATE->FinishStage();
    for (PlayerNumber pn : HumanPlayers())
        AddPlayer(pn);
    // The transitions go behind the new elements in the list, so that they are drawn over them.
    MoveToTail(&m_In);
    MoveToTail(&m_Out);

    SOUND->PlayOnceFromAnnouncer("music scroll");
    // Must stay last: AddPlayer and the functions that it calls read the style and the play mode
    // from the game state.
    GAMESTATE->Reset();
}

void ScreenEnding::AddPlayer(PlayerNumber pn)
{
    const Profile* pProfile = PROFILEMAN->GetProfile(pn);
    m_Layout.ShowText(THEME->GetPathF("ScreenEnding player name"), pProfile ? pProfile->GetDisplayName() : "NO CARD",
                      ForPlayer("PlayerNameP", pn));
    // The reminder stays null and its flag false, so Update passes this player over.
    if (!pProfile)
        return;

    for (int iLine = 0; iLine < NUM_ENDING_STATS_LINES; ++iLine)
    {
        m_Layout.ShowText(THEME->GetPathF("ScreenEnding stats title"), GetStatsLineTitle(iLine),
                          FormatString("StatsTitleP%dLine%d", pn + 1, iLine + 1));
        m_Layout.ShowText(THEME->GetPathF("ScreenEnding stats value"), GetStatsLineValue(pn, iLine),
                          FormatString("StatsValueP%dLine%d", pn + 1, iLine + 1));
    }
    m_sprRemoveMemoryCard[pn] = &m_Layout.ShowGraphic(THEME->GetPathG(ForPlayer("ScreenEnding remove card P", pn)),
                                                      ForPlayer("RemoveCardP", pn));
    m_bWaitingForRemoveCard[pn] = HasCard(pn);
}

CStdStr ScreenEnding::GetStatsLineTitle(int iLine)
{
    const bool bCourses = GAMESTATE->IsCourseMode();
    switch (iLine)
    {
    case LINE_CALORIES: return "Calories Today";
    case LINE_COMBO: return "Current Combo";
    case LINE_TOTAL:
        return GameManager::StepsTypeToThemedString(GAMESTATE->GetCurrentStyle()->m_StepsType) +
               (bCourses ? " Courses %" : " Songs %");
    }

    // The other lines are one difficulty each. An index outside the range stops at the assertion
    // in GetDifficultyOfLine.
    const Difficulty dc = GetDifficultyOfLine(iLine);
    if (!bCourses)
        return DifficultyToThemedString(dc);
    return GAMESTATE->IsCourseDifficultyShown(dc) ? CourseDifficultyToThemedString(dc) : CStdStr();
}

CStdStr ScreenEnding::GetStatsLineValue(PlayerNumber pn, int iLine)
{
    const Profile* pProfile = PROFILEMAN->GetProfile(pn);
    ASSERT(pProfile);
    const bool bCourses = GAMESTATE->IsCourseMode();
    switch (iLine)
    {
    case LINE_CALORIES: return pProfile->GetDisplayTotalCaloriesBurnedToday();
    case LINE_COMBO: return FormatWithCommas(pProfile->m_iCurrentCombo);
    case LINE_TOTAL:
        // Pools all the difficulties on show into one percentage.
        return FormatCompletion(*pProfile, bCourses ? GAMESTATE->GetCourseDifficultiesToShow()
                                                    : GAMESTATE->GetDifficultiesToShow());
    }

    const Difficulty dc = GetDifficultyOfLine(iLine);
    // Hidden under the same condition as the title, so that no number stands without one.
    return bCourses && !GAMESTATE->IsCourseDifficultyShown(dc) ? CStdStr() : FormatCompletion(*pProfile, {dc});
}

void ScreenEnding::Update(float fDeltaTime)
{
    ScreenAttract::Update(fDeltaTime);
    for (PlayerNumber pn : ALL_PLAYERS)
    {
        // The flag is set only after the reminder exists, so the pointer below is not null. Once
        // cleared it stays so, and a card put back does not bring the reminder up again.
        if (!m_bWaitingForRemoveCard[pn] || HasCard(pn))
            continue;
        m_bWaitingForRemoveCard[pn] = false;
        m_sprRemoveMemoryCard[pn]->SetHidden(true);
    }
}

void ScreenEnding::Input(const ScreenInput& input)
{
    // Without a credit the attract loop ignores Start, but here it still moves on.
    if (!IsTransitioning() && input.MenuI.IsValid() && input.MenuI.button == MENU_BUTTON_START)
        SCREENMAN->PostMessageToTopScreen(MSG_BeginFadingOut);
    // Passed on in every case, Start included.
    ScreenAttract::Input(input);
}
