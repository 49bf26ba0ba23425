/*
 * Draws a window of children around a current item that may be a fraction. Update moves the
 * current item towards the destination, and DrawPrimitives derives each child's place afresh from
 * its distance to it, leaving the child's own position alone.
 */
#include "actor/ActorScroller.h"

#include "core/MathUtil.h"
#include "display/CoreDisplay.h"

#include <algorithm>

void ActorScroller::Load(float fSecondsPerItem, int iNumItemsToDraw, const CoreVector3& vRotationDegrees,
                         const CoreVector3& vTranslateTerm0, const CoreVector3& vTranslateTerm1,
                         const CoreVector3& vTranslateTerm2)
{
    m_fSecondsPerItem = fSecondsPerItem;
    m_iNumItemsToDraw = iNumItemsToDraw;
    m_vRotationDegrees = vRotationDegrees;
    m_vTranslateTerm0 = vTranslateTerm0;
    m_vTranslateTerm1 = vTranslateTerm1;
    m_vTranslateTerm2 = vTranslateTerm2;
    m_bLoaded = true;
}

void ActorScroller::Update(float fDeltaTime)
{
    ActorFrame::Update(fDeltaTime);
    if (IsHibernating())
        return;
    // The step is counted in items: 0.1 seconds at 0.5 seconds per item gives 0.2.
    if (m_fSecondsPerItem > 0)
        ApproachValue(m_fCurrentItem, m_fDestinationItem, fDeltaTime / m_fSecondsPerItem);
    else
        m_fCurrentItem = m_fDestinationItem;
}

void ActorScroller::DrawPrimitives()
{
    if (!m_bLoaded)
        return ActorFrame::DrawPrimitives();

    // With the current item at 4.8 and 7 to draw, 4.8 - 3.5 = 1.3 rounds to 1, so items 1 to 7 are
    // drawn. Signed arithmetic lets the window start before the first child; the loop then begins
    // at 0.
    const int64_t iFirst = RoundToInt(m_fCurrentItem - m_iNumItemsToDraw * 0.5f);
    const int64_t iEnd = std::min<int64_t>(iFirst + m_iNumItemsToDraw, std::ssize(m_SubActors));
    for (int64_t i = std::max<int64_t>(iFirst, 0); i < iEnd; ++i)
    {
        const float fOffset = i - m_fCurrentItem;
        const CoreVector3 pos = m_vTranslateTerm0 + m_vTranslateTerm1 * fOffset + m_vTranslateTerm2 * fOffset * fOffset;
        DISPLAY->PushMatrix();
        RotateDisplay(m_vRotationDegrees * fOffset);
        DISPLAY->Translate(pos.x, pos.y, pos.z);
        m_SubActors[i]->Draw();
        DISPLAY->PopMatrix();
    }
}
