#pragma once

#include "input/GameInput.h"
#include "input/StyleInput.h"
#include "rules/PlayerNumber.h"
#include "rules/StepsType.h"

#include <array>

class NoteData;
struct Game;

inline constexpr int NUM_STYLE_COLUMNS = 20;

enum StyleType : int
{
    ONE_PLAYER_ONE_CREDIT,   // one player on one side
    TWO_PLAYERS_TWO_CREDITS, // a player on each side
    ONE_PLAYER_TWO_CREDITS   // the master player on both sides
};

struct StyleColumn
{
    int iTrack;
    GameController controller;
    GameButton button;
    float fXOffset; // from the centre of the note field
};

// One way of playing a game: the columns each player gets, and the track, button and place on screen of each.
// Styles are constant rows of GameManager's table, so their addresses identify them.
struct Style
{
    const Game* m_pGame;
    bool m_bForGameplay;
    bool m_bForEdit;
    bool m_bForDemonstration;
    bool m_bForHowToPlay;
    const char* m_szName;
    StepsType m_StepsType;
    StyleType m_StyleType;
    PerPlayer<int> m_iCenterX;
    int m_iColsPerPlayer;
    PerPlayer<std::array<StyleColumn, NUM_STYLE_COLUMNS>> m_Columns;
    std::array<int, NUM_STYLE_COLUMNS> m_iColumnDrawOrder;
    bool m_bZoomOutWithTwoPlayers;
    bool m_bAllowsBeginnerHelper;

    GameInput StyleInputToGameInput(StyleInput StyleI) const;
    // Invalid for a button that is no column.
    StyleInput GameInputToStyleInput(GameInput GameI) const;
    PlayerNumber ControllerToPlayerNumber(GameController controller) const;

    // The tracks of a chart that this player plays, in column order.
    void GetTransformedNoteDataForStyle(PlayerNumber pn, const NoteData& source, NoteData& out) const;
    void GetMinAndMaxColX(PlayerNumber pn, float& fMinXOut, float& fMaxXOut) const;
};
