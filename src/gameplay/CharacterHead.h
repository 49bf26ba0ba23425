#pragma once

#include "actor/Sprite.h"

class Character;

// A character's face. It stays blank for a character without a head picture of six frames.
class CharacterHead : public Sprite
{
public:
    enum Face
    {
        FACE_NORMAL,
        FACE_TAUNT,
        FACE_ATTACK,
        FACE_DAMAGE,
        FACE_DEFEATED,
        FACE_VICTORIOUS,
        NUM_FACES
    };

    void LoadFromCharacter(const Character* pCharacter);
    // For a second and a half, unless the opponent is defeated.
    void SetFace(Face face);

    void Update(float fDeltaTime) override;

private:
    float m_fSecondsUntilNormal = 0;
};
