#include "rules/PlayerNumber.h"

#include "core/Assert.h"
#include "core/CoreColor.h"
#include "rules/GameState.h"
#include "theme/ThemeManager.h"

namespace
{
PlayerNumber FindNextPlayer(int iPrevious, bool (GameState::*Test)(PlayerNumber) const, bool bWanted = true)
{
    for (PlayerNumber pn : ALL_PLAYERS)
    {
        if (pn > iPrevious && (GAMESTATE->*Test)(pn) == bWanted)
            return pn;
    }
    return PLAYER_INVALID;
}
} // namespace

PlayerNumber GetNextHumanPlayer(int iPrevious)
{
    return FindNextPlayer(iPrevious, &GameState::IsHumanPlayer);
}

PlayerNumber GetNextEnabledPlayer(int iPrevious)
{
    return FindNextPlayer(iPrevious, &GameState::IsPlayerEnabled);
}

PlayerNumber GetNextCpuPlayer(int iPrevious)
{
    return FindNextPlayer(iPrevious, &GameState::IsCpuPlayer);
}

PlayerNumber GetNextPotentialCpuPlayer(int iPrevious)
{
    return FindNextPlayer(iPrevious, &GameState::IsHumanPlayer, false);
}

PlayerList::PlayerList(PlayerNumber (*GetNext)(int iPrevious))
{
    for (PlayerNumber pn = GetNext(-1); pn != PLAYER_INVALID; pn = GetNext(pn))
        m_Players[m_iCount++] = pn;
}

PlayerList HumanPlayers()
{
    return PlayerList(GetNextHumanPlayer);
}

PlayerList EnabledPlayers()
{
    return PlayerList(GetNextEnabledPlayer);
}

PlayerList CpuPlayers()
{
    return PlayerList(GetNextCpuPlayer);
}

PlayerList PotentialCpuPlayers()
{
    return PlayerList(GetNextPotentialCpuPlayer);
}

CoreColor PlayerNumberToColor(PlayerNumber pn)
{
    ASSERT(pn == PLAYER_1 || pn == PLAYER_2);
    return THEME->GetMetricC("Common", pn == PLAYER_1 ? "ColorP1" : "ColorP2");
}
