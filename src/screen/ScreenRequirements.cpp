/*
 * Checks GAMESTATE for one of the players' choices and either hands the screen's name straight
 * through or throws before the caller's construction goes on.
 */
#include "screen/ScreenRequirements.h"

#include "core/CoreException.h"
#include "rules/GameState.h"

namespace
{
// The choice as the theme's scripts name it, and the verb that goes with it.
const CStdStr& Require(bool bSet, const char* szChoice, const char* szHas, const CStdStr& sScreen)
{
    // "Steps" with "have" reads "The Steps have not been set."
    if (!bSet)
        CoreException::Throw("The %s %s not been set.  A theme must set the %s before loading %s.", szChoice, szHas,
                             szChoice, sScreen.c_str());
    // This is the caller's own string, not a copy, so the result must not outlive it.
    return sScreen;
}
} // namespace

const CStdStr& ScreenRequirements::RequireStyle(const CStdStr& sScreen)
{
    return Require(GAMESTATE->GetCurrentStyle() != nullptr, "Style", "has", sScreen);
}

const CStdStr& ScreenRequirements::RequirePlayMode(const CStdStr& sScreen)
{
    return Require(GAMESTATE->m_PlayMode != PLAY_MODE_INVALID, "PlayMode", "has", sScreen);
}

const CStdStr& ScreenRequirements::RequireSong(const CStdStr& sScreen)
{
    return Require(GAMESTATE->m_pCurSong != nullptr, "Song", "has", sScreen);
}

const CStdStr& ScreenRequirements::RequireSteps(const CStdStr& sScreen)
{
    return Require(GAMESTATE->m_pCurSteps[PLAYER_1] != nullptr, "Steps", "have", sScreen);
}
