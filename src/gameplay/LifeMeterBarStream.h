#pragma once

#include "actor/Quad.h"
#include "rules/PlayerNumber.h"

// The drawn part of the life bar: strips of texture that flow to the right with the beat, hidden by depth masks
// where the bar is empty. Of its chambers the even ones fill from the left and the odd ones from the bottom.
class LifeMeterBarStream : public Actor
{
public:
    LifeMeterBarStream();

    // Player 2's is mirrored. A side that is not playing shows only the frame.
    void SetPlayer(PlayerNumber pn);
    void SetLevel(float fPercent, float fHotAlpha);
    RectI GetBounds() const { return {-m_iWidth / 2, -m_iHeight / 2, m_iWidth / 2, m_iHeight / 2}; }

    void DrawPrimitives() override;

private:
    void DrawStream();
    void DrawMask(float fPercent);
    void DrawStrip(float fRightEdge);
    float GetRightEdgePercent(float fPercent) const;
    float GetStripSpacing() const;
    int PercentToX(float fPercent, int iShift = 0) const;

    int m_iWidth;
    int m_iHeight;
    int m_iNumChambers;
    int m_iNumStrips;

    PlayerNumber m_PlayerNumber = PLAYER_1;
    float m_fPercent = 0;

    Sprite m_sprNormal;
    Sprite m_sprHot;
    Sprite m_sprFrame;
    Quad m_quadMask;
};
