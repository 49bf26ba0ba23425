/*
 * Dates are read and written back, scores are ranked in a list, and old XML entries are loaded,
 * each with the odd input that real files may contain. The ranking test adds scores one after
 * another, so each expected position depends on the additions before it. It also switches a
 * preference halfway, which changes what the list is ordered by.
 */
#include "profile/HighScore.h"

#include "core/PrefsManager.h"
#include "file/XmlNode.h"
#include "support/GameRoot.h"

#include <gtest/gtest.h>

namespace
{
int Add(HighScoreList& list, int iScore, Grade grade, float fPercent = 0, bool bIsMachine = false)
{
    HighScore hs;
    hs.iScore = iScore;
    hs.grade = grade;
    hs.fPercentDP = fPercent;
    // The -1 is set beforehand, so a score that gets no place is told from one at the top, index
    // 0.
    int iIndex = -1;
    list.AddHighScore(hs, iIndex, bIsMachine);
    return iIndex;
}
} // namespace

TEST(DateTime, TextForm)
{
    // Missing seconds are read as zero, and a date without a time is written without one. Values
    // out of range, such as hour -5 or minute 100, are kept as they are and not carried over into
    // the next unit.
    const std::pair<const char*, const char*> CASES[] = {{"2005-3-7", "2005-03-07"},
                                                         {"2005-03-07 0:0:1", "2005-03-07 00:00:01"},
                                                         {"2005-03-07 18:04", "2005-03-07 18:04:00"},
                                                         {"99-1-1 -5:100:7", "99-01-01 -5:100:07"}};
    DateTime time;
    for (const auto& [szRead, szWritten] : CASES)
    {
        ASSERT_TRUE(time.FromString(szRead));
        EXPECT_EQ(time.GetString(), szWritten);
    }
    // The variable still holds the last case's date, so the second check shows that a failed read
    // resets it.
    EXPECT_FALSE(time.FromString("bad"));
    EXPECT_EQ(time, DateTime());
}

TEST(HighScoreList, RanksAndCuts)
{
    GameRoot root;
    HighScoreList list;
    EXPECT_EQ(list.GetTopScore(), HighScore());

    EXPECT_EQ(Add(list, 100, GRADE_TIER02), 0);
    EXPECT_EQ(Add(list, 100, GRADE_TIER02), 0) << "the newer of two equals leads";
    EXPECT_EQ(Add(list, 100, GRADE_TIER01), 2) << "on equal scores the worse grade leads";
    // Three scores are there already and a player's list keeps no fourth. The machine's list does,
    // at index 3.
    EXPECT_EQ(Add(list, 99, GRADE_TIER01), -1);
    EXPECT_EQ(Add(list, 99, GRADE_TIER01, 0, true), 3) << "the machine keeps more";
    // This addition is a player's again, so the list of four is cut back to three: 101, 100 and
    // 100.
    EXPECT_EQ(Add(list, 101, GRADE_TIER01, 0.85f), 0);
    EXPECT_EQ(list.vHighScores.size(), 3u);

    PREFSMAN->m_bPercentageScoring = true;
    // Now the percentage decides. A score of 1 with 0.9 leads, and 999 with 0.8 comes third,
    // behind 0.9 and 0.85.
    EXPECT_EQ(Add(list, 1, GRADE_TIER01, 0.9f), 0);
    EXPECT_EQ(Add(list, 999, GRADE_TIER01, 0.8f), 2);
}

TEST(HighScoreList, ReadsOldAndOddEntries)
{
    GameRoot root;
    XmlNode node;
    // The entry with score 0 is dropped, which leaves three. "5x" is read as 5, the number it
    // starts with. Grade numbers count from 0, so 2 is the third tier, while an unknown name or a
    // number out of range becomes a failed grade.
    node.Load("<HighScoreList><NumTimesPlayed>4</NumTimesPlayed>"
              "<HighScore><Score>0</Score></HighScore>"
              "<HighScore><Score>5x</Score><Grade>NoData</Grade></HighScore>"
              "<HighScore><Score>6</Score><Grade>2</Grade></HighScore>"
              "<HighScore><Score>7</Score><Grade>99999999999</Grade></HighScore></HighScoreList>");
    HighScoreList list;
    list.LoadFromNode(&node);

    EXPECT_EQ(list.iNumTimesPlayed, 4);
    ASSERT_EQ(list.vHighScores.size(), 3u);
    EXPECT_EQ(list.vHighScores[0].iScore, 5);
    EXPECT_EQ(list.vHighScores[0].grade, GRADE_FAILED);
    EXPECT_EQ(list.vHighScores[1].grade, GRADE_TIER03);
    EXPECT_EQ(list.vHighScores[2].grade, GRADE_FAILED);
}
