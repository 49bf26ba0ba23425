/*
 * Checks which rows of a long page are in view, and at which place, for one or two cursors, by
 * drawing each case as a string with one character per row.
 */
#include "screen/options/RowWindows.h"

#include <gtest/gtest.h>

namespace
{
// Each row's place in the view, or a dot.
std::string Draw(int iNumRows, int iNumShown, int iCursor, std::optional<int> iOtherCursor = {})
{
    const RowWindows windows(iNumRows, iNumShown, iCursor, iOtherCursor);
    std::string sRows;
    for (int i = 0; i < iNumRows; ++i)
        sRows += windows.IsShown(i) ? std::to_string(static_cast<int>(windows.GetPosition(i))) : ".";
    return sRows;
}

TEST(RowWindowsTest, TheViewIsFullAndHoldsEveryCursor)
{
    EXPECT_EQ(Draw(4, 2, 0), "01..");
    EXPECT_EQ(Draw(3, 10, 2), "012");
    EXPECT_EQ(Draw(12, 6, 6), "...012345...");
    EXPECT_EQ(Draw(12, 6, 11), "......012345");
    EXPECT_EQ(Draw(12, 6, 9, 1), "012.....345.");
    EXPECT_EQ(Draw(12, 6, 0, 11), "012......345");
    EXPECT_EQ(Draw(12, 6, 11, 11), "......012345");
    EXPECT_EQ(Draw(3, 10, 0, 2), "012");
    // Row 5 is hidden between the two halves of the view, at places 2 and 3, so it waits midway.
    // Draw could not show this, as it cuts positions to whole numbers.
    EXPECT_EQ(RowWindows(12, 6, 1, 9).GetPosition(5), 2.5f);
}
} // namespace
