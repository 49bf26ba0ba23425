/*
 * Turns a difficulty, given directly or read from a chart or trail, into a frame of one graphic,
 * whose frame count decides how the index is worked out.
 */
#include "widget/DifficultyIcon.h"

#include "arch/Dialog/Dialog.h"
#include "core/StringUtil.h"
#include "course/Trail.h"
#include "song/Steps.h"

namespace
{
constexpr int SHARED_FRAMES = NUM_DIFFICULTIES;
constexpr int PER_PLAYER_FRAMES = SHARED_FRAMES * NUM_PLAYERS;
} // namespace

bool DifficultyIcon::Load(const CoreTextureID& id)
{
    const bool bLoaded = Sprite::Load(id);
    if (GetNumStates() != SHARED_FRAMES && GetNumStates() != PER_PLAYER_FRAMES)
        Dialog::OK(FormatString("The difficulty icon graphic '%s' must have %d or %d frames.  It has %d states.",
                                id.filename.c_str(), SHARED_FRAMES, PER_PLAYER_FRAMES, GetNumStates()));
    EnableAnimation(false);
    return bLoaded;
}

void DifficultyIcon::SetFromDifficulty(PlayerNumber pn, Difficulty dc)
{
    const bool bPerPlayer = GetNumStates() == PER_PLAYER_FRAMES;
    m_bBlank = dc < 0 || dc >= NUM_DIFFICULTIES || (!bPerPlayer && GetNumStates() != SHARED_FRAMES);
    // With a frame for each difficulty and player, the players' frames lie side by side within a
    // difficulty: with two players, difficulty 3 for the second (pn 1) is frame 3 * 2 + 1 = 7.
    if (!m_bBlank)
        SetState(bPerPlayer ? int{dc} * NUM_PLAYERS + pn : dc);
}

void DifficultyIcon::SetFromSteps(PlayerNumber pn, const Steps* pSteps)
{
    SetFromDifficulty(pn, pSteps ? pSteps->GetDifficulty() : DIFFICULTY_INVALID);
}

void DifficultyIcon::SetFromTrail(PlayerNumber pn, const Trail* pTrail)
{
    SetFromDifficulty(pn, pTrail ? pTrail->m_CourseDifficulty : DIFFICULTY_INVALID);
}
