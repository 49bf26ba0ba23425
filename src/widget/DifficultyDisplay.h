#pragma once

#include "actor/ActorFrame.h"
#include "actor/Sprite.h"
#include "rules/Difficulty.h"
#include "rules/StepsType.h"

#include <array>

class Song;

// A column of bars, Beginner to Challenge, each switched on if the song has a chart of that difficulty.
class DifficultyDisplay : public ActorFrame
{
public:
    DifficultyDisplay();

    void SetDifficulties(const Song* pSong, StepsType st);
    void UnsetDifficulties();

private:
    std::array<Sprite, DIFFICULTY_EDIT> m_sprBars;
};
