#pragma once

#include "core/CStdStr.h"
#include "rules/PlayerNumber.h"

#include <vector>

class Song;

inline constexpr int NUM_ATTACK_LEVELS = 3;
inline constexpr int ALL_ATTACK_LEVELS = NUM_ATTACK_LEVELS;

// A modifier text that is in force for a while: part of a course, or thrown by the opponent.
struct Attack
{
    static constexpr float START_NOW = -1;

    int level = 0;
    float fStartSecond = START_NOW;
    float fSecsRemaining = 0; // the duration; it does not count down
    CStdStr sModifiers;       // empty in an unused inventory slot
    bool bOn = false;         // in force now; kept by the game state
    bool bGlobal = false;     // in force for the whole song, whatever the times say

    // The beats that the attack covers; the end never lies before the start. An attack that starts now begins at
    // the first beat the player has not yet seen or, with PLAYER_INVALID, at second 0.
    void GetAttackBeats(const Song* pSong, PlayerNumber pn, float& fStartBeatOut, float& fEndBeatOut) const;
    bool ContainsTransformOrTurn() const;

    bool operator==(const Attack&) const = default;
};

struct AttackArray : std::vector<Attack>
{
    using std::vector<Attack>::vector;

    bool ContainsTransformOrTurn() const;
};
