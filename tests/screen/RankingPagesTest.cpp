#include "actor/Actor.h"
#include "profile/Profile.h"
#include "profile/ProfileManager.h"
#include "support/ScreenFixture.h"
#include "theme/ThemeManager.h"

using testing::Contains;
using testing::IsSupersetOf;
using testing::Not;

namespace
{
class RankingPagesTest : public ScreenFixture
{
protected:
    RankingPagesTest()
    {
        StandInFor("ScreenUnlock");
        AddSongs();
    }

    // What each page says, in the order shown, until the screen moves on.
    std::vector<std::vector<std::string>> WalkThePages()
    {
        std::vector<std::vector<std::string>> pages;
        Open("ScreenRanking");
        for (int i = 0; i < 2000 && GetTopName() == "ScreenRanking"; ++i)
        {
            if (std::vector<std::string> asTexts = GetTexts(); pages.empty() || pages.back() != asTexts)
                pages.push_back(std::move(asTexts));
            Run(0.1f);
        }
        pages.erase(pages.begin()); // the title before the first page
        return pages;
    }

    static const Actor* FindChild(const CStdStr& sName)
    {
        for (const Actor* pChild : GetTop().GetChildren())
            if (pChild->GetName() == sName)
                return pChild;
        return nullptr;
    }
};
} // namespace

TEST_F(RankingPagesTest, EachPageIsShownOnceInItsOrderAndThenTheLoopMovesOn)
{
    HighScore hs;
    hs.sName = "ZOE";
    hs.iScore = 4321;
    PROFILEMAN->GetMachineProfile()->GetCategoryHighScoreList(STEPS_TYPE_DANCE_SINGLE, RANKING_A).vHighScores = {hs};

    const auto pages = WalkThePages();
    EXPECT_EQ(GetTopName(), "ScreenUnlock");
    // Four categories of single and of double, the two listed courses of each, then a list of songs and one of
    // courses for each.
    ASSERT_EQ(pages.size(), 8u + 4 + 2 + 2);
    EXPECT_THAT(pages[0], IsSupersetOf({"Single", "Type A", "ZOE", "000004321", "----", "000000000"}));
    EXPECT_THAT(pages[3], IsSupersetOf({"Single", "Type D", "----", "000000000"}));
    EXPECT_THAT(pages[3], Not(Contains("ZOE")));
    EXPECT_THAT(pages[7], IsSupersetOf({"Double", "Type D"}));
    EXPECT_THAT(pages[8], IsSupersetOf({"Single", "Morning Run", "----", "000000000"}));
    // A survival course counts points and time instead of a score.
    EXPECT_THAT(pages[9], IsSupersetOf({"Single", "Four Lives", "----", "0000", "00:00.00"}));
    EXPECT_THAT(pages[9], Not(Contains("000000000")));
    EXPECT_THAT(pages[12], IsSupersetOf({"Single", "Moth Parade", "Tin Orchard", "----\n0.00%"}));
    EXPECT_THAT(pages[15], IsSupersetOf({"Double", "Round the Clock", "----\n0.00%"}));
}

TEST_F(RankingPagesTest, ADifficultyColumnStandsWhereItsNumberPutsIt)
{
    AddMetrics("[ScreenRanking]\nShowCategories=0\nCoursesToShow=\nShowAllCourseScores=0\nDifficultiesToShow=hard");
    Open("ScreenRanking");
    Run(1);
    const Actor* pHard = FindChild("Difficulty3");
    ASSERT_NE(pHard, nullptr);
    EXPECT_FALSE(pHard->GetHidden());
    EXPECT_FLOAT_EQ(pHard->GetX(), THEME->GetMetricF("ScreenRanking", "DifficultyStartX") +
                                       3 * THEME->GetMetricF("ScreenRanking", "ColSpacingX"));
    EXPECT_EQ(FindChild("Difficulty2"), nullptr);
}
