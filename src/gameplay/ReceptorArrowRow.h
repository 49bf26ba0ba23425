/*
 * Declares a row that owns its receptors directly and reaches them through a bounds-checked
 * lookup.
 */
#pragma once

#include "gameplay/ReceptorArrow.h"

// A side's receptors in one note skin. The side's placement must be loaded (NoteFieldPositioning::LoadForPlayer).
class ReceptorArrowRow : public ActorFrame
{
public:
    void Load(PlayerNumber pn, const CStdStr& sNoteSkin, float fYReverseOffsetPixels);

    void Step(int iCol, TapNoteScore score) { GetReceptor(iCol).Step(score); }
    void SetPressed(int iCol) { GetReceptor(iCol).SetPressed(); }
    void CopyTweening(const ReceptorArrowRow& from);

    void Update(float fDeltaTime) override;
    void DrawPrimitives() override;

private:
    ReceptorArrow& GetReceptor(int iCol) const;

    PlayerNumber m_PlayerNumber = PLAYER_INVALID;
    // Zero until Load, so updating or drawing earlier touches no receptor and never uses the
    // invalid player number.
    int m_iNumCols = 0;
    float m_fYReverseOffsetPixels = 0;
    // Held here and not added as children, so the row must update and draw them itself.
    std::vector<std::unique_ptr<ReceptorArrow>> m_Receptors;
};
