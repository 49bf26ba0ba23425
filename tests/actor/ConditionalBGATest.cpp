/*
 * Checks which background ConditionalBGA picks from a theme's condition file. For each row of a
 * table the test writes a file with two candidates, loads it and reads the choice: "Early" holds
 * in every row, so it wins exactly when the conditions of "Late", which would take precedence,
 * fail.
 */
#include "actor/ConditionalBGA.h"

#include "rules/RulesFixture.h"

using ConditionalBGATest = RulesFixture;

TEST_F(ConditionalBGATest, ChoosesTheLastCandidateWhoseConditionsHold)
{
    TestGame::Start();
    ChooseSong(8, 12, DIFFICULTY_HARD);
    GAMESTATE->m_PlayerOptions[PLAYER_1].FromString("drunk");
    for (const std::string sName : {"Early", "Late"})
        root.WriteFile("Themes/default/BGAnimations/" + sName + "/BGAnimation.ini", "");

    // Lines in a section must all hold, while commas separate alternatives. The chosen steps have
    // difficulty 12, so 13+,3-11 misses it on both sides. Reversed or half-written ranges such as
    // 5-3 and 5- match nothing, and the largest int is a valid upper end. No day is 32 and a list
    // of twelve months fits any date, so these rows don't depend on the clock.
    const std::pair<const char*, bool> CASES[] = {
        {"clear:cleared", false},
        {"SongTitle:song 1 // a comment", true},
        {"songtitle:Song 2", false},
        {"songdifficulty:10+", true},
        {"songdifficulty:13+,3-11", false},
        {"songdifficulty:11-2147483647", true},
        {"songdifficulty:5-3,-5,5-", false},
        {"songrating:easy,hard\nstyle:single\nclear:true", true},
        {"songrating:hard\nstyle:nonsense", false},
        {"songrating:hard\nclear:failed", false},
        {"songrating:hard\nmoddisallow:dizzy", true},
        {"songrating:hard\nmoddisallow:drunk", false},
        {"songrating:hard\nsongday:32", false},
        {"songrating:hard\nsongmonth:1,2,3,4,5,6,7,8,9,10,11,12", true},
        {"grade:Tier01,Tier02", false},
    };
    for (const auto& [szConditions, bHolds] : CASES)
    {
        // The style line stands before any section, so it must not count against either candidate.
        root.WriteFile("Themes/default/Results ConditionalBGA.ini",
                       std::string("style:double\n[Early]\nsongrating:hard\n[Late]\n") + szConditions);
        ConditionalBGA bga;
        bga.Load("Results");
        EXPECT_EQ(bga.GetBestBGA(), bHolds ? "Late" : "Early") << szConditions;
    }
}
