#pragma once

#include "actor/ActorFrame.h"
#include "actor/AutoActor.h"
#include "actor/BitmapText.h"
#include "widget/DifficultyMeter.h"

#include <array>
#include <vector>

class Song;

// The charts of the current song, one to a row, with a cursor for each human player. It scrolls to keep every
// player's choice in view, splitting its window in two if need be. Without a song it lists the theme's difficulties;
// with one, those of them that the song lacks stand dimmed in their places.
// Its name is its metrics group.
class DifficultyList : public ActorFrame
{
public:
    // Once, after the name is set.
    void Load();
    // Call whenever the song or a player's chart has changed.
    void SetFromGameState();

    void TweenOnScreen();
    void TweenOffScreen() {} // the screen's own "Off" command takes the whole list away
    void Hide();
    void Show();

private:
    static constexpr int MAX_EDITS = 15;
    static constexpr int MAX_LINES = NUM_DIFFICULTIES + MAX_EDITS;

    // The actors that draw the row of the same index.
    struct Line
    {
        DifficultyMeter m_Meter;
        BitmapText m_Description;
        BitmapText m_Number;

        // On the parts that carry colour: the two texts and the meter's children.
        void RunOnParts(const CStdStr& sCommands);
    };

    struct Row
    {
        const Steps* m_pSteps = nullptr; // null in a placeholder
        Difficulty m_Difficulty = DIFFICULTY_INVALID;
        bool m_bAbsent = false; // a difficulty that the song has no chart of
        float m_fY = 0;
        bool m_bHidden = false;
    };

    void RebuildRows();
    void AddChartRows();
    void AddPlaceholderRows();
    void AddRow(const Steps* pSteps, Difficulty dc, const CStdStr& sDescription, const CStdStr& sNumber,
                bool bAbsent = false);
    std::vector<Difficulty> GetDifficultiesToShow() const;
    int GetCurrentRowIndex(PlayerNumber pn) const;
    void UpdatePositions();
    void PositionItems();
    void HideRows();
    void RunOnCursors(const CStdStr& sCommandName);
    CStdStr GetDifficultyString(Difficulty dc) const;

    PerPlayer<AutoActor> m_Cursors;
    PerPlayer<ActorFrame> m_CursorFrames; // these move, which leaves the cursors free for the theme's commands
    std::array<Line, MAX_LINES> m_Lines;
    const Song* m_pCurSong = nullptr;
    bool m_bRowsBuilt = false;
    bool m_bShown = true;
    std::vector<Row> m_Rows;
};
