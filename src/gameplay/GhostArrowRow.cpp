/*
 * Keeps three explosions for each column: dim, bright and hold. Load must come first, as it sets
 * the number of columns that the other methods loop over and check against. Update moves the
 * explosions to their receptors, and DrawPrimitives draws them within their column's placement.
 */
#include "gameplay/GhostArrowRow.h"

#include "core/Assert.h"
#include "gameplay/Columns.h"
#include "rules/GameState.h"

void GhostArrowRow::Load(PlayerNumber pn, const CStdStr& sNoteSkin, float fYReverseOffsetPixels)
{
    m_PlayerNumber = pn;
    m_fYReverseOffsetPixels = fYReverseOffsetPixels;
    m_iNumCols = GAMESTATE->GetCurrentStyle()->m_iColsPerPlayer;
    m_Columns = std::make_unique<Column[]>(m_iNumCols);

    for (int iCol = 0; iCol < m_iNumCols; ++iCol)
    {
        const CStdStr sButton = GetSkinButtonName(g_NoteFieldMode[pn].m_GhostButtonCommand, iCol);
        auto& [dim, bright, hold] = GetColumn(iCol);
        // The names must be set before loading, because GhostArrow::Load finds its commands by
        // them.
        dim.SetName("GhostArrowDim");
        bright.SetName("GhostArrowBright");
        hold.SetName("HoldGhostArrow");
        dim.Load(sNoteSkin, sButton, "tap explosion dim");
        bright.Load(sNoteSkin, sButton, "tap explosion bright");
        hold.LoadFromNoteSkin(sNoteSkin, sButton, "hold explosion");
    }
}

GhostArrowRow::Column& GhostArrowRow::GetColumn(int iCol) const
{
    ASSERT(iCol >= 0 && iCol < m_iNumCols);
    return m_Columns[iCol];
}

void GhostArrowRow::DidTapNote(int iCol, TapNoteScore score, bool bBright)
{
    (bBright ? GetColumn(iCol).bright : GetColumn(iCol).dim).Step(score);
}

void GhostArrowRow::CopyTweening(const GhostArrowRow& from)
{
    // The other row needs at least as many columns as this one, or GetColumn asserts.
    for (int iCol = 0; iCol < m_iNumCols; ++iCol)
    {
        GetColumn(iCol).dim.CopyTweening(from.GetColumn(iCol).dim);
        GetColumn(iCol).bright.CopyTweening(from.GetColumn(iCol).bright);
        GetColumn(iCol).hold.CopyTweening(from.GetColumn(iCol).hold);
    }
}

void GhostArrowRow::Update(float fDeltaTime)
{
    for (int iCol = 0; iCol < m_iNumCols; ++iCol)
    {
        for (Actor* pExplosion : GetColumn(iCol).All())
        {
            pExplosion->Update(fDeltaTime);
            // Placed anew in every update, so that the explosions stay on receptors whose position
            // changes.
            PlaceAtReceptor(*pExplosion, m_PlayerNumber, iCol, m_fYReverseOffsetPixels);
        }
    }
}

void GhostArrowRow::DrawPrimitives()
{
    for (int iCol = 0; iCol < m_iNumCols; ++iCol)
    {
        // Made afresh for each column; its destructor ends the column's drawing before the next
        // one begins.
        const ColumnPlacement placement(m_PlayerNumber, iCol);
        for (Actor* pExplosion : GetColumn(iCol).All())
            pExplosion->Draw();
    }
}
