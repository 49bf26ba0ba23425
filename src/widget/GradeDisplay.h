#pragma once

#include "actor/Sprite.h"
#include "rules/Grade.h"
#include "rules/PlayerNumber.h"

// A grade, from a strip of eight rows: the seven best tiers, and one for all that is worse. The strip has one
// column, or one for each player. It can spin like a reel before it settles.
class GradeDisplay : public Sprite
{
public:
    GradeDisplay();

    // Throws CoreException unless the graphic has 8 or 16 frames.
    bool Load(const CoreTextureID& id) override;
    void Update(float fDeltaTime) override;

    // GRADE_NO_DATA makes it transparent.
    void SetGrade(PlayerNumber pn, Grade grade);
    // Takes five seconds, unless it is cut short.
    void Spin();
    void SettleImmediately();
    void SettleQuickly();

private:
    enum Scroll
    {
        SCROLL_NONE,
        SCROLL_SPINNING,
        SCROLL_SETTLING
    };

    int GetFrameIndex() const;
    float GetScrollProgress() const;

    PlayerNumber m_PlayerNumber = PLAYER_1;
    Grade m_Grade = GRADE_NO_DATA;
    Scroll m_Scroll = SCROLL_NONE;
    RectF m_StartRect{0, 0, 0, 0};
    RectF m_DestRect{0, 0, 0, 0};
    RectF m_CurRect{0, 0, 0, 0};
    float m_fScrollSecondsLeft = 0;
};
