#pragma once

#include "core/CStdStr.h"
#include "rules/Attack.h"

// A dancer: a folder under Characters/ with a character.ini, and any of a model, animations and pictures.
// A path is empty when the character has no such file.
class Character
{
public:
    static constexpr int ATTACKS_PER_LEVEL = 3;

    // False when the folder has no readable character.ini.
    bool Load(CStdStr sCharDir);

    CStdStr GetModelPath() const;
    // Each call picks one of the folder's animations at random.
    CStdStr GetRestAnimationPath() const;
    CStdStr GetWarmUpAnimationPath() const;
    CStdStr GetDanceAnimationPath() const;
    bool Has2DAnimations() const;

    CStdStr GetSongSelectIconPath() const;
    CStdStr GetStageIconPath() const;
    CStdStr GetCardPath() const;
    CStdStr GetIconPath() const;
    CStdStr GetTakingABreakPath() const;
    CStdStr GetHeadPath() const;

    // Ends in '/'.
    CStdStr m_sCharDir;
    CStdStr m_sName;
    CStdStr m_sAttacks[NUM_ATTACK_LEVELS][ATTACKS_PER_LEVEL];
};
