#pragma once

#include "actor/ActorFrame.h"
#include "actor/AutoActor.h"
#include "actor/Sprite.h"

// A bar that fills from the left, with a marker at the tip of the filled part.
class MeterDisplay : public ActorFrame
{
public:
    // It starts half full.
    void Load(const CStdStr& sStreamPath, float fStreamWidth, const CStdStr& sTipPath);
    // Clamped to 0..1.
    void SetPercent(float fPercent);

private:
    float m_fStreamWidth = 0;
    Sprite m_sprStream;
    AutoActor m_sprTip;
};
