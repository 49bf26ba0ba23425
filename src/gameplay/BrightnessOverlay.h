#pragma once

#include "actor/ActorFrame.h"
#include "actor/Quad.h"

// Dims the background, each half by the preference BGBrightness and its side's Cover modifier.
// Once the intro is over it follows them in every frame.
class BrightnessOverlay : public ActorFrame
{
public:
    explicit BrightnessOverlay(const RectF& area);

    void SetBrightness(float fBrightness);
    void ApplyPlayerBrightness();
    // The same, gradually.
    void FadeIn();

    void Update(float fDeltaTime) override;

private:
    void SetHalves(float fLeftBrightness, float fRightBrightness);

    Quad m_quadLeft;
    Quad m_quadRight;
    Quad m_quadMiddle;
};
