/*
 * Creates a receptor per column of the current style and passes updates, steps and tweens on to
 * them. Load comes first, as it sets the column count that bounds every loop.
 */
#include "gameplay/ReceptorArrowRow.h"

#include "core/Assert.h"
#include "gameplay/Columns.h"
#include "rules/GameState.h"

void ReceptorArrowRow::Load(PlayerNumber pn, const CStdStr& sNoteSkin, float fYReverseOffsetPixels)
{
    m_PlayerNumber = pn;
    m_fYReverseOffsetPixels = fYReverseOffsetPixels;
    m_iNumCols = GAMESTATE->GetCurrentStyle()->m_iColsPerPlayer;
    m_Receptors.clear();
    for (int iCol = 0; iCol < m_iNumCols; ++iCol)
        m_Receptors.push_back(std::make_unique<ReceptorArrow>(pn, iCol, sNoteSkin));
}

ReceptorArrow& ReceptorArrowRow::GetReceptor(int iCol) const
{
    ASSERT(iCol >= 0 && iCol < m_iNumCols);
    return *m_Receptors[iCol];
}

void ReceptorArrowRow::CopyTweening(const ReceptorArrowRow& from)
{
    // The source row needs at least as many columns as this one, or its GetReceptor asserts.
    for (int iCol = 0; iCol < m_iNumCols; ++iCol)
        GetReceptor(iCol).CopyTweening(from.GetReceptor(iCol));
    Actor::CopyTweening(from);
}

void ReceptorArrowRow::Update(float fDeltaTime)
{
    ActorFrame::Update(fDeltaTime);
    for (int iCol = 0; iCol < m_iNumCols; ++iCol)
    {
        ReceptorArrow& receptor = GetReceptor(iCol);
        receptor.Update(fDeltaTime);
        // A dark value of 0.25 leaves an alpha of 0.75; at 1 the receptor is invisible.
        receptor.SetDiffuse({1, 1, 1, 1 - GAMESTATE->m_ShownPlayerOptions[m_PlayerNumber].m_fDark});
        PlaceAtReceptor(receptor, m_PlayerNumber, iCol, m_fYReverseOffsetPixels);
    }
}

void ReceptorArrowRow::DrawPrimitives()
{
    for (int iCol = 0; iCol < m_iNumCols; ++iCol)
    {
        // Kept alive until the end of the loop body, so that it spans this column's draw.
        const ColumnPlacement placement(m_PlayerNumber, iCol);
        GetReceptor(iCol).Draw();
    }
}
