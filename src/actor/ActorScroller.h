#pragma once

#include "actor/ActorFrame.h"

// A frame that lays its children out along a path and glides through them. A child n items away from the current
// one is moved by term0 + n * term1 + n * n * term2 and then turned by n times the rotation.
// Until Load is called it draws like a plain frame.
class ActorScroller : public ActorFrame
{
public:
    // With no positive time per item the scroller jumps to its destination.
    void Load(float fSecondsPerItem, int iNumItemsToDraw, const CoreVector3& vRotationDegrees,
              const CoreVector3& vTranslateTerm0, const CoreVector3& vTranslateTerm1,
              const CoreVector3& vTranslateTerm2);

    void SetCurrentAndDestinationItem(float fItem) { m_fCurrentItem = m_fDestinationItem = fItem; }
    void SetDestinationItem(float fItem) { m_fDestinationItem = fItem; }
    float GetCurrentItem() const { return m_fCurrentItem; }
    float GetDestinationItem() const { return m_fDestinationItem; }

    void Update(float fDeltaTime) override;
    void DrawPrimitives() override;

protected:
    bool m_bLoaded = false;
    float m_fCurrentItem = 0;
    float m_fDestinationItem = 0;
    float m_fSecondsPerItem = 1;
    int m_iNumItemsToDraw = 7;
    CoreVector3 m_vRotationDegrees{0, 0, 0};
    CoreVector3 m_vTranslateTerm0{0, 0, 0};
    CoreVector3 m_vTranslateTerm1{0, 0, 0};
    CoreVector3 m_vTranslateTerm2{0, 0, 0};
};
