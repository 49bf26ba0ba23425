#pragma once

#include "actor/ActorFrame.h"
#include "actor/Sprite.h"

#include <vector>

// A horizontal carousel of pictures that wraps at both ends: the selected one in the middle, its neighbours in grey.
// The pictures are no children, so the frame's colour doesn't reach them. An empty list shows nothing and stays put.
class ScrollingList : public ActorFrame
{
public:
    enum SpriteType
    {
        PLAIN_SPRITES,
        // Cut to banner size, less what the theme's banner mask covers; they shrink and fade towards the sides.
        MASKED_BANNERS
    };

    ScrollingList();

    // Before Load.
    void SetSpriteType(SpriteType type) { m_SpriteType = type; }
    void SetSpacing(int iPixels) { m_iSpacing = iPixels; }
    // Half of this number is drawn on each side of the selection.
    void SetNumberVisible(int iNumber) { m_iNumberVisible = iNumber; }

    // The selection stays, and must lie within the new list by the next frame.
    void Load(const std::vector<CStdStr>& asPaths);
    void Unload() { m_Elements.clear(); }
    void ReplaceElement(const CStdStr& sPath, int iIndex);
    const Sprite& GetElement(int iIndex) const { return m_Elements.at(iIndex); }

    // The selection changes at once; the row slides after it.
    void Left() { Move(-1); }
    void Right() { Move(+1); }
    void SetSelection(int iIndex) { m_iSelection = iIndex; }
    int GetSelection() const { return m_iSelection; }

    // Marks the selected picture as chosen.
    void StartPulse();
    void StopPulse();

    void Update(float fDeltaTime) override;
    void DrawPrimitives() override;

private:
    enum PulsePhase
    {
        PULSE_SMALL,
        PULSE_LARGE,
        PULSE_RESTING
    };

    // The index of the element so many places right of the selection.
    int GetIndexAt(int iPlace) const;
    void Move(int iStep);
    void EaseScrollOffset(float fDeltaTime);
    void StepPlainPulse();
    void StepMaskedPulse();
    // True when the rest is over.
    bool CountDownRest();
    void DrawElement(int iPlace);
    void DrawMasked(Sprite& banner, float fZoom, const CoreColor& color);

    SpriteType m_SpriteType = PLAIN_SPRITES;
    int m_iSpacing = 300;
    int m_iNumberVisible = 9;
    int m_iSelection = 0;
    float m_fScrollOffset = 0; // in elements

    bool m_bPulsing = false;
    PulsePhase m_PulsePhase = PULSE_SMALL;
    int m_iRestStepsLeft = 0;
    float m_fPulseGrowth = 0;
    float m_fSecondsToPulseStep = 0;

    Sprite m_sprMask;
    Sprite m_sprHighlight; // the pulsing copy of a plain picture
    std::vector<Sprite> m_Elements;
};
