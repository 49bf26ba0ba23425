/*
 * Translates between a player's columns and the buttons, players and chart tracks behind them, all
 * from the table m_Columns. StyleInputToGameInput reads an entry directly, and
 * GameInputToStyleInput inverts it by searching.
 */
#include "rules/Style.h"

#include "core/Assert.h"
#include "core/StringUtil.h"
#include "notes/NoteData.h"
#include "rules/GameState.h"

#include <algorithm>
#include <span>

GameInput Style::StyleInputToGameInput(StyleInput StyleI) const
{
    ASSERT_M(StyleI.player >= 0 && StyleI.player < NUM_PLAYERS, FormatString("P%i", StyleI.player));
    ASSERT_M(StyleI.col >= 0 && StyleI.col < NUM_STYLE_COLUMNS, FormatString("C%i", StyleI.col));
    const StyleColumn& column = m_Columns[StyleI.player][StyleI.col];
    return {column.controller, column.button};
}

StyleInput Style::GameInputToStyleInput(GameInput GameI) const
{
    for (PlayerNumber pn : ALL_PLAYERS)
    {
        for (int iCol = 0; iCol < m_iColsPerPlayer; ++iCol)
        {
            // With one player on both sides, the match may be in either side's columns, but the
            // press belongs to the master player.
            if (StyleInputToGameInput({pn, iCol}) == GameI)
                return {m_StyleType == ONE_PLAYER_TWO_CREDITS ? GAMESTATE->m_MasterPlayer : pn, iCol};
        }
    }
    return {};
}

PlayerNumber Style::ControllerToPlayerNumber(GameController controller) const
{
    // The cast relies on controllers and players being numbered alike.
    return m_StyleType == ONE_PLAYER_TWO_CREDITS ? GAMESTATE->m_MasterPlayer : static_cast<PlayerNumber>(controller);
}

void Style::GetTransformedNoteDataForStyle(PlayerNumber pn, const NoteData& source, NoteData& out) const
{
    std::array<int, NUM_STYLE_COLUMNS> iSourceTracks{};
    // Copies the entries of unused columns too; the count passed below limits what is used.
    std::ranges::transform(m_Columns[pn], iSourceTracks.begin(), &StyleColumn::iTrack);
    out.LoadTransformed(source, m_iColsPerPlayer, iSourceTracks.data());
}

void Style::GetMinAndMaxColX(PlayerNumber pn, float& fMinXOut, float& fMaxXOut) const
{
    // Unused columns are cut off so that their offsets can't count. The style needs at least one
    // column, as an empty range has no minimum.
    const auto [left, right] =
        std::ranges::minmax(std::span(m_Columns[pn]).first(m_iColsPerPlayer), {}, &StyleColumn::fXOffset);
    fMinXOut = left.fXOffset;
    fMaxXOut = right.fXOffset;
}
