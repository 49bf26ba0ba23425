/*
 * Feeds scores, dance points and battle items to the gameplay displays and checks what their child
 * actors then show. Text is compared with its padding, so a change in field width fails as surely
 * as a wrong digit.
 */
#include "core/PrefsManager.h"
#include "gameplay/PercentageDisplay.h"
#include "gameplay/ScoreDisplayBattle.h"
#include "gameplay/ScoreDisplayNormal.h"
#include "rules/StageStats.h"
#include "support/ScreenFixture.h"

#include <gmock/gmock.h>

namespace
{
class ScoreDisplayTest : public ScreenFixture
{
protected:
    // Joins the text children in order and skips other actors.
    static std::string TextOf(const ActorFrame& frame)
    {
        std::string sText;
        for (const Actor* pChild : frame.GetChildren())
        {
            if (const auto* pText = dynamic_cast<const BitmapText*>(pChild))
                sText += pText->GetText();
        }
        return sText;
    }
};

TEST_F(ScoreDisplayTest, TheNumberRollsAndLandsExactly)
{
    ScoreDisplayNormal display;
    EXPECT_EQ(TextOf(display), "         ");

    display.SetScore(1000);
    display.Update(1.0f / 60);
    // One frame covers a twelfth of the way, 1000 / 12 = 83.3, shown without its fraction.
    EXPECT_EQ(TextOf(display), "       83");

    // A float cannot hold 999,999,999 and rounds it to 1,000,000,000, which has ten digits, so the
    // final value must stay an integer. Thirteen frames are one more than the roll takes.
    for (const auto& [iScore, szText] : {std::pair(999'999'999, "999999999"), std::pair(999'999'998, "999999998")})
    {
        display.SetScore(iScore);
        for (int i = 0; i < 13; ++i)
            display.Update(1.0f / 60);
        EXPECT_EQ(TextOf(display), szText);
    }
}

TEST_F(ScoreDisplayTest, APercentageHasThreeStyles)
{
    const struct
    {
        const char* szUseRemainder;
        bool bPoints;
        int iPoints;
        // 8765 of 10000 points is 87.65%; the remainder style cuts this to 87.6 without rounding
        // up. Negative points show as zero in both percent and point styles.
        const char* szText;
    } cases[] = {{"0", false, 8765, " 87.65%"},
                 {"1", false, 8765, "87.6%"},
                 {"1", false, -1, " 0.0%"},
                 {"1", true, 8765, " 8765"},
                 {"0", true, -3, "    0"}};
    for (const auto& [szUseRemainder, bPoints, iPoints, szText] : cases)
    {
        AddMetrics(std::string("[ScoreDisplayPercentage Percent]\nPercentUseRemainder=") + szUseRemainder);
        PREFSMAN->m_bDancePointsForOni = bPoints;
        StageStats stats;
        stats.iPossibleDancePoints[PLAYER_1] = 10000;
        stats.iActualDancePoints[PLAYER_1] = iPoints;

        PercentageDisplay display;
        // The name equals the metrics section added above and is set before Load, which needs it
        // to find the style.
        display.SetName("ScoreDisplayPercentage Percent");
        display.Load(PLAYER_1, &stats, false);
        EXPECT_EQ(TextOf(display), szText);
    }
}

TEST_F(ScoreDisplayTest, ABattleItemComesAndGoes)
{
    ScoreDisplayBattle display;
    const auto& icon = dynamic_cast<const Sprite&>(*display.GetChildren()[2]);

    GAMESTATE->m_InventorySlots[PLAYER_1][1].sModifiers = "drunk";
    // No time passes, so the icon must change on the update that first sees the item.
    display.Update(0);
    EXPECT_THAT(icon.GetTexturePath(), testing::HasSubstr("icon drunk"));

    GAMESTATE->RemoveAllInventory();
    display.Update(1);
    // The icon stays a child of the frame and is hidden by shrinking to zero width.
    EXPECT_EQ(icon.GetZoomX(), 0);
}
} // namespace
