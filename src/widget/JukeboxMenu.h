/*
 * Keeps an index of the current choice for each row and answers the getters from those indices. Up
 * and Down ask MoveToRow for a neighbouring row, Left and Right ask ChangeChoice for a step in the
 * current one. The style and group lists run parallel to their rows' choices, so list and row must
 * be filled in the same order.
 */
#pragma once

#include "actor/ActorFrame.h"
#include "actor/BitmapText.h"
#include "actor/Sprite.h"
#include "rules/Difficulty.h"
#include "sound/RandomSample.h"

#include <array>
#include <vector>

struct Style;

// The jukebox's four rows of choices, with arrows around the current one. Neither rows nor choices wrap.
class JukeboxMenu : public ActorFrame
{
public:
    JukeboxMenu();

    // On row 0 this asks for row -1, so MoveToRow has to cope with numbers just outside the rows.
    void Up() { MoveToRow(m_iSelectedRow - 1); }
    void Down() { MoveToRow(m_iSelectedRow + 1); }
    void Left() { ChangeChoice(-1); }
    void Right() { ChangeChoice(+1); }

    const Style* GetSelectedStyle() const { return m_Styles[m_Rows[ROW_STYLE].iSelection]; }
    // Empty for all groups.
    CStdStr GetSelectedGroup() const { return m_sGroups[m_Rows[ROW_GROUP].iSelection]; }
    // DIFFICULTY_INVALID for all of them.
    Difficulty GetSelectedDifficulty() const;
    // Choice 0 stands for no, a later one for yes.
    bool WantsModifiers() const { return m_Rows[ROW_MODIFIERS].iSelection != 0; }

private:
    enum RowNumber
    {
        ROW_STYLE,
        ROW_GROUP,
        ROW_DIFFICULTY,
        ROW_MODIFIERS,
        NUM_ROWS
    };

    struct Row
    {
        std::vector<CStdStr> asChoices; // as shown
        int iSelection = 0;
        BitmapText textLabel;
        BitmapText textValue;
    };

    void ListChoices();
    void AddRow(int iRow);
    bool CanChangeChoice(int iDirection) const;
    void ChangeChoice(int iDirection);
    void MoveToRow(int iRow);
    void UpdateArrows();

    std::array<Row, NUM_ROWS> m_Rows;
    int m_iSelectedRow = 0;
    std::array<Sprite, 2> m_sprArrows; // left, right
    std::vector<const Style*> m_Styles;
    std::vector<CStdStr> m_sGroups;
    RandomSample m_soundChangeRow;
    RandomSample m_soundChangeValue;
};
