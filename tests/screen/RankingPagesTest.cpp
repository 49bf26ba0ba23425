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
        // The limit of 2000 steps of 0.1 seconds, 200 seconds of screen time, keeps a screen that
        // never moves on from hanging the test.
        for (int i = 0; i < 2000 && GetTopName() == "ScreenRanking"; ++i)
        {
            // A page stands for many steps, so its texts are kept only when they differ from the
            // last ones kept. Two equal pages in a row would count as one.
            if (std::vector<std::string> asTexts = GetTexts(); pages.empty() || pages.back() != asTexts)
                pages.push_back(std::move(asTexts));
            Run(0.1f);
        }
        // Needs at least one entry, which the loop gives as long as the ranking screen is on top
        // after Open.
        pages.erase(pages.begin()); // the title before the first page
        return pages;
    }

    // Looks at direct children alone and gives null when none has the name, which the last test
    // uses to show that a column is absent.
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
    // One score in one category: page 0 has a name to show, while page 3, the last category of
    // single, stays empty.
    PROFILEMAN->GetMachineProfile()->GetCategoryHighScoreList(STEPS_TYPE_DANCE_SINGLE, RANKING_A).vHighScores = {hs};

    const auto pages = WalkThePages();
    EXPECT_EQ(GetTopName(), "ScreenUnlock");
    // Four categories of single and of double, the two listed courses of each, then a list of songs and one of
    // courses for each.
    ASSERT_EQ(pages.size(), 8u + 4 + 2 + 2);
    // Only the places that are held are shown, and a page without any says so once.
    EXPECT_THAT(pages[0], IsSupersetOf({"Single", "Levels 1 to 3", "ZOE", "000004321"}));
    EXPECT_THAT(pages[0], Not(Contains("No record yet")));
    EXPECT_THAT(pages[3], IsSupersetOf({"Single", "Levels 10 and up", "No record yet"}));
    EXPECT_THAT(pages[7], IsSupersetOf({"Double", "Levels 10 and up"}));
    EXPECT_THAT(pages[8], IsSupersetOf({"Single", "Morning Run", "No record yet"}));
    EXPECT_THAT(pages[9], IsSupersetOf({"Single", "Four Lives", "No record yet"}));
    EXPECT_THAT(pages[12], IsSupersetOf({"Single", "Moth Parade", "Tin Orchard"}));
    EXPECT_THAT(pages[15], IsSupersetOf({"Double", "Round the Clock"}));
    // An empty place must leave no dashes or zeros behind on any page.
    for (const auto& page : pages)
    {
        for (const std::string& sText : page)
        {
            EXPECT_EQ(sText.find("----"), std::string::npos) << sText;
            EXPECT_THAT(sText, Not(testing::AnyOf("000000000", "0000", "00:00.00"))) << sText;
            EXPECT_EQ(sText.find("Type "), std::string::npos) << sText;
        }
    }
}

TEST_F(RankingPagesTest, ADifficultyColumnStandsWhereItsNumberPutsIt)
{
    AddMetrics("[ScreenRanking]\nShowCategories=0\nCoursesToShow=\nShowAllCourseScores=0\nDifficultiesToShow=hard");
    Open("ScreenRanking");
    Run(1);
    const Actor* pHard = FindChild("Difficulty3");
    ASSERT_NE(pHard, nullptr);
    EXPECT_FALSE(pHard->GetHidden());
    // Hard is number 3, so it stands three spacings from the start even though it is the one
    // column asked for. Columns left out don't close the gap.
    EXPECT_FLOAT_EQ(pHard->GetX(), THEME->GetMetricF("ScreenRanking", "DifficultyStartX") +
                                       3 * THEME->GetMetricF("ScreenRanking", "ColSpacingX"));
    EXPECT_EQ(FindChild("Difficulty2"), nullptr);
}
