#pragma once

#include <optional>

// Which rows of a list that is too long for the screen are in view: those around one cursor, or half as many around
// each of two.
class RowWindows
{
public:
    RowWindows(int iNumRows, int iNumShown, int iCursor, std::optional<int> iOtherCursor = {});

    bool IsShown(int iRow) const;
    // In rows from the top of the view. A row out of view waits half a row beyond the edge where it would come in.
    float GetPosition(int iRow) const;

private:
    // Each window is a half-open range of rows; the second may be empty.
    int m_iFirstStart;
    int m_iFirstEnd;
    int m_iSecondStart;
    int m_iSecondEnd;
    int m_iNumShown;
};
