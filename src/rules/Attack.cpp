/*
 * Works out the beats that an attack covers and, from its modifier text, whether it holds a
 * transform or a turn.
 */
#include "rules/Attack.h"

#include "core/Assert.h"
#include "rules/GameState.h"
#include "song/Song.h"

#include <algorithm>

void Attack::GetAttackBeats(const Song* pSong, PlayerNumber pn, float& fStartBeatOut, float& fEndBeatOut) const
{
    ASSERT(pSong);
    // A negative start means now. Without a player it is raised to second 0, so START_NOW with a
    // length of 10 covers seconds 0 to 10.
    if (fStartSecond >= 0 || pn == PLAYER_INVALID)
    {
        const float fStart = std::max(fStartSecond, 0.f);
        fStartBeatOut = pSong->GetBeatFromElapsedTime(fStart);
        fEndBeatOut = pSong->GetBeatFromElapsedTime(fStart + fSecsRemaining);
    }
    else
    {
        GAMESTATE->GetUndisplayedBeats(pn, fSecsRemaining, fStartBeatOut, fEndBeatOut);
    }
    // A course file may give a negative length.
    fEndBeatOut = std::max(fEndBeatOut, fStartBeatOut);
}

bool Attack::ContainsTransformOrTurn() const
{
    PlayerOptions options;
    options.FromString(sModifiers);
    return options.ContainsTransformOrTurn();
}

bool AttackArray::ContainsTransformOrTurn() const
{
    return std::ranges::any_of(*this, &Attack::ContainsTransformOrTurn);
}
