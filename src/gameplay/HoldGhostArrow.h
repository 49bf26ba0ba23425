#pragma once

#include "actor/Sprite.h"

// The glow on a receptor while a hold passes through it.
class HoldGhostArrow : public Sprite
{
public:
    void LoadFromNoteSkin(const CStdStr& sNoteSkin, const CStdStr& sButton, const CStdStr& sElement);
    // Lasts until the next update.
    void SetHoldIsActive() { m_bHoldIsActive = true; }

    void Update(float fDeltaTime) override;
    bool EarlyAbortDraw() override { return !m_bHoldIsActive; }

private:
    bool m_bHoldIsActive = false;
};
