#pragma once

#include "actor/ActorFrame.h"
#include "actor/BitmapText.h"
#include "actor/Sprite.h"
#include "sound/RandomSample.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

// Labelled rows, each with a value that Left and Right step through. A row's choices may depend on the rows above
// it, so a change refreshes every row from there down. Its name is its metrics group.
class RowMenu : public ActorFrame
{
public:
    // To the next row that can be selected, up for -1 and down for +1. Neither wraps around.
    void MoveRow(int iDirection);
    void ChangeValue(int iDirection);

protected:
    RowMenu(const CStdStr& sName, std::span<const char* const> labels, float fValueZoom);

    virtual int GetNumChoices(int iRow) const = 0;
    virtual bool CanSelectRow(int /*iRow*/) const { return true; }
    // Brings whatever else shows the row, or depends on it, up to date, and gives the text of its value.
    virtual CStdStr RefreshRow(int iRow) = 0;
    virtual void OnValueChosen(int /*iRow*/) {}

    void OnRowValueChanged(int iFirstRow);
    void ChangeToRow(int iRow);
    // -1 when there is none.
    int FindSelectableRow(int iDirection) const;
    // Adds a child at the metrics sElement + "X" and "Y".
    void AddElement(Actor& actor, const CStdStr& sElement);
    void ClipToMetrics(Sprite& banner, const CStdStr& sElement) const;

    // Selects the item, if the list has it, and refreshes from that row.
    template <typename T>
    void Choose(int iRow, const std::vector<T>& items, const T& item)
    {
        if (const auto it = std::ranges::find(items, item); it != items.end())
            m_iSelection[iRow] = static_cast<int>(it - items.begin());
        OnRowValueChanged(iRow);
    }

    // The item that a row has selected; null or empty when the list is.
    template <typename T>
    T GetChosen(int iRow, const std::vector<T>& items) const
    {
        return m_iSelection[iRow] < std::ssize(items) ? items[m_iSelection[iRow]] : T();
    }

    int m_SelectedRow = 0;
    std::vector<int> m_iSelection; // by row
    std::vector<BitmapText> m_textLabel;
    std::vector<BitmapText> m_textValue;

private:
    int GetNumRows() const { return static_cast<int>(m_iSelection.size()); }
    float GetRowY(int iRow) const;
    bool CanChangeValue(int iDirection) const;
    void AddText(BitmapText& text, const CStdStr& sFont, float fX, float fY, float fZoom);
    void UpdateArrows();

    Sprite m_sprFrame;
    Sprite m_sprCursor;
    std::array<Sprite, 2> m_sprArrows; // left, right
    RandomSample m_soundChangeRow;
    RandomSample m_soundChangeValue;
};
