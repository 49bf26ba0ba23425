/*
 * Works out which rows are in view as one or two ranges around the cursors, then widens them until
 * the view is as full as the list allows.
 */
#include "screen/options/RowWindows.h"

#include <algorithm>

RowWindows::RowWindows(int iNumRows, int iNumShown, int iCursor, std::optional<int> iOtherCursor)
    : m_iNumShown(iNumShown)
{
    const int iHalf = iNumShown / 2;
    if (iOtherCursor)
    {
        // For 20 rows, 10 shown and cursors 3 and 18, the windows begin as rows 1 to 5 and 16 to
        // 20. The list's end cuts the second to 16 to 19, and the loop below takes in row 15.
        m_iFirstStart = std::max(std::min(iCursor, *iOtherCursor) - iHalf / 2, 0);
        m_iFirstEnd = m_iFirstStart + iHalf;
        m_iSecondStart = std::max(std::max(iCursor, *iOtherCursor) - iHalf / 2, m_iFirstEnd);
        m_iSecondEnd = m_iSecondStart + iHalf;
    }
    else
    {
        m_iFirstStart = std::max(iCursor - iHalf, 0);
        m_iFirstEnd = m_iSecondStart = m_iSecondEnd = m_iFirstStart + iNumShown;
    }
    for (int* piEdge : {&m_iFirstEnd, &m_iSecondStart, &m_iSecondEnd})
        *piEdge = std::min(*piEdge, iNumRows);

    // What the end of the list cut off goes to the gap between the windows first.
    while ((m_iFirstEnd - m_iFirstStart) + (m_iSecondEnd - m_iSecondStart) < std::min(iNumRows, iNumShown))
    {
        if (m_iSecondStart > m_iFirstEnd)
            --m_iSecondStart;
        else if (m_iFirstStart > 0)
            --m_iFirstStart;
        else
            ++m_iSecondEnd;
    }
}

bool RowWindows::IsShown(int iRow) const
{
    return (iRow >= m_iFirstStart && iRow < m_iFirstEnd) || (iRow >= m_iSecondStart && iRow < m_iSecondEnd);
}

float RowWindows::GetPosition(int iRow) const
{
    const auto JustBefore = [](int iPosition) { return static_cast<float>(iPosition) - 0.5f; };
    if (iRow < m_iFirstStart)
        return JustBefore(0);
    if (iRow < m_iFirstEnd)
        return static_cast<float>(iRow - m_iFirstStart);
    if (iRow < m_iSecondStart)
        return JustBefore(m_iNumShown / 2);
    // The second window follows directly on the first: in that example row 15 is at 5 + 0 = 5.
    if (iRow < m_iSecondEnd)
        return static_cast<float>((m_iFirstEnd - m_iFirstStart) + (iRow - m_iSecondStart));
    return JustBefore(m_iNumShown);
}
