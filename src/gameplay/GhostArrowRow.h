/*
 * Gathers the explosions of a side's columns behind one interface that takes a column index. Load
 * creates the columns, and until then there are none to index.
 */
#pragma once

#include "gameplay/GhostArrow.h"
#include "gameplay/HoldGhostArrow.h"
#include "rules/PlayerNumber.h"

// A side's explosions in one note skin.
class GhostArrowRow : public ActorFrame
{
public:
    void Load(PlayerNumber pn, const CStdStr& sNoteSkin, float fYReverseOffsetPixels);

    void DidTapNote(int iCol, TapNoteScore score, bool bBright);
    // Lasts until the next update.
    void SetHoldIsActive(int iCol) { GetColumn(iCol).hold.SetHoldIsActive(); }
    void CopyTweening(const GhostArrowRow& from);

    void Update(float fDeltaTime) override;
    void DrawPrimitives() override;

private:
    struct Column
    {
        GhostArrow dim, bright;
        HoldGhostArrow hold;

        // The pointers lead into this column, so they must not outlive it or a new Load.
        std::array<Actor*, 3> All() { return {&dim, &bright, &hold}; }
    };

    // Const, yet it gives write access, because a const unique_ptr does not make what it owns
    // const.
    Column& GetColumn(int iCol) const;

    PlayerNumber m_PlayerNumber = PLAYER_INVALID;
    int m_iNumCols = 0;
    float m_fYReverseOffsetPixels = 0;
    std::unique_ptr<Column[]> m_Columns;
};
