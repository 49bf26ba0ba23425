#pragma once

#include "rules/PlayerNumber.h"
#include "screen/attract/ScreenAttract.h"
#include "screen/stage/ResultsLayout.h"

// The last page of a game: each profile's long-term statistics, and a reminder to take the memory card along.
// Making it ends the game and saves the profiles.
class ScreenEnding : public ScreenAttract
{
public:
    static constexpr int NUM_ENDING_STATS_LINES = 7;

    explicit ScreenEnding(const CStdStr& sName);

    void Update(float fDeltaTime) override;
    void Input(const ScreenInput& input) override;

    // Both are empty for a course difficulty that is not shown. The player must have a profile.
    static CStdStr GetStatsLineTitle(int iLine);
    static CStdStr GetStatsLineValue(PlayerNumber pn, int iLine);

private:
    void AddPlayer(PlayerNumber pn);

    ResultsLayout m_Layout{*this};
    PerPlayer<Actor*> m_sprRemoveMemoryCard{}; // null for a player without a profile
    PerPlayer<bool> m_bWaitingForRemoveCard{};
};
