/*
 * Moves through the rows of a jukebox menu without a screen around it, and checks that the arrows
 * are lit just where a choice can still move and that nothing wraps round.
 */
#include "rules/Style.h"
#include "support/ScreenFixture.h"
#include "widget/JukeboxMenu.h"

namespace
{
using JukeboxSelectorTest = ScreenFixture;

// Whether the left and the right arrow are lit.
std::pair<bool, bool> GetLitArrows(const JukeboxMenu& menu)
{
    // The first two children are the arrows; a lit one has its red at full strength.
    const auto IsLit = [&](int i) { return menu.GetChildren()[i]->GetDiffuse().r == 1; };
    return {IsLit(0), IsLit(1)};
}
} // namespace

TEST_F(JukeboxSelectorTest, ArrowsAreLitOnlyWhereAChoiceCanMoveAndRowsStopAtTheEnds)
{
    // Without songs the only group is all of them.
    JukeboxMenu menu;
    const Style* pFirstStyle = menu.GetSelectedStyle();
    // The arrows move along with the selected row, so their height tells which row that is.
    const float fFirstRowY = menu.GetChildren()[0]->GetY();

    menu.Up();
    EXPECT_EQ(menu.GetChildren()[0]->GetY(), fFirstRowY);
    EXPECT_EQ(GetLitArrows(menu), std::pair(false, true));
    menu.Left();
    EXPECT_EQ(menu.GetSelectedStyle(), pFirstStyle);

    menu.Down();
    EXPECT_NE(menu.GetChildren()[0]->GetY(), fFirstRowY);
    EXPECT_EQ(GetLitArrows(menu), std::pair(false, false));
    // The empty name stands for all groups.
    EXPECT_EQ(menu.GetSelectedGroup(), "");

    // The third Down has nowhere to go, as the last row is already reached.
    for (int i = 0; i < 3; ++i)
        menu.Down();
    EXPECT_FALSE(menu.WantsModifiers());
    menu.Right();
    menu.Right();
    EXPECT_TRUE(menu.WantsModifiers());
    EXPECT_EQ(GetLitArrows(menu), std::pair(true, false));
    menu.Left();
    menu.Left();
    EXPECT_FALSE(menu.WantsModifiers());
    EXPECT_EQ(GetLitArrows(menu), std::pair(false, true));

    menu.Up();
    for (int i = 0; i < 3; ++i)
        menu.Right();
    EXPECT_EQ(menu.GetSelectedDifficulty(), DIFFICULTY_MEDIUM);
    EXPECT_EQ(menu.GetSelectedStyle(), pFirstStyle);
}
