/*
 * Shows a character's face as one state of a sprite. SetFace picks the state and starts a
 * countdown, and Update goes back to the normal face when it has run out, unless the opponent is
 * defeated.
 */
#include "gameplay/CharacterHead.h"

#include "core/CoreLog.h"
#include "rules/GameState.h"
#include "song/Character.h"

namespace
{
constexpr float FACE_SECONDS = 1.5f;

bool IsOpponentDefeated()
{
    return GAMESTATE->m_fOpponentLife == 0;
}
} // namespace

void CharacterHead::LoadFromCharacter(const Character* pCharacter)
{
    const CStdStr sPath = pCharacter->GetHeadPath();
    if (sPath.empty())
        return;

    Load(sPath);
    if (GetNumStates() != NUM_FACES)
    {
        // With the texture gone, SetFace and Update return at once, so no state is chosen that the
        // picture lacks.
        LOG->Warn("The character head \"%s\" must have %d frames, not %d.", sPath.c_str(), NUM_FACES, GetNumStates());
        return UnloadTexture();
    }
    EnableAnimation(false);
    SetFace(FACE_NORMAL);
}

void CharacterHead::SetFace(Face face)
{
    if (!GetTexture() || IsOpponentDefeated())
        return;
    SetState(face);
    m_fSecondsUntilNormal = FACE_SECONDS;
}

void CharacterHead::Update(float fDeltaTime)
{
    if (!GetTexture())
        return;
    Sprite::Update(fDeltaTime);

    m_fSecondsUntilNormal -= fDeltaTime;
    if (IsOpponentDefeated())
        SetState(FACE_DEFEATED);
    else if (m_fSecondsUntilNormal <= 0)
        SetState(FACE_NORMAL);
}
