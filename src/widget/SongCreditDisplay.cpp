/*
 * Joins the current song's title, artist and optional credit with a line for the steps of each
 * human player into one text, all in the constructor, which reads the game state once.
 */
#include "widget/SongCreditDisplay.h"

#include "core/StringUtil.h"
#include "rules/GameState.h"
#include "song/Song.h"
#include "song/Steps.h"
#include "theme/ThemeManager.h"

SongCreditDisplay::SongCreditDisplay()
{
    const Song* pSong = GAMESTATE->m_pCurSong;
    LoadFromFont(THEME->GetPathF("SongCreditDisplay", "text"));
    if (GAMESTATE->IsCourseMode() || !pSong)
        return;

    std::vector<CStdStr> asLines = {pSong->GetDisplayFullTitle(), pSong->GetDisplayArtist()};
    if (!pSong->m_sCredit.empty())
        asLines.push_back(pSong->m_sCredit);

    const Steps* pListed = nullptr;
    for (PlayerNumber pn : HumanPlayers())
    {
        const Steps* pSteps = GAMESTATE->m_pCurSteps[pn];
        // Two players on the same steps share one line, because a pointer equal to the last one
        // listed is passed over.
        if (!pSteps || pSteps == pListed)
            continue;
        pListed = pSteps;
        const CStdStr sDifficulty = CapitalizeFirst(ToLowerCopy(DifficultyToThemedString(pSteps->GetDifficulty())));
        asLines.push_back(sDifficulty + " steps: " + pSteps->GetDescription());
    }
    SetText(JoinStrings("\n", asLines));
}
