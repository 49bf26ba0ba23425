#pragma once

#include "screen/attract/ScreenAttract.h"

#include <vector>

struct UnlockEntry;

// Shows what the machine has unlocked: an icon for each item earned, a roll of the titles with the locked songs
// masked, and the points still needed. With nothing to show it goes straight on.
class ScreenUnlock : public ScreenAttract
{
public:
    explicit ScreenUnlock(const CStdStr& sName);

private:
    struct Unlock
    {
        int iNumber; // from 1, as the theme counts them
        const UnlockEntry* pEntry;
    };

    static std::vector<Unlock> FindUnlocks(int iNumUnlocks);
    void AddIcons(const std::vector<Unlock>& vUnlocks);
    void AddRoll(const std::vector<Unlock>& vUnlocks, int iNumUnlocks);
    void AddRecentUnlocks(const std::vector<Unlock>& vUnlocks, int iNumUnlocks);
    void AddRollItem(const Unlock& unlock, const CStdStr& sCommands);
    void AddPoints();

    ActorFrame m_RollTexts;
    ActorFrame m_RollIcons;
};
