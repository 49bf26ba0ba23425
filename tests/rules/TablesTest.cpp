/*
 * Checks the fixed tables of names, grades, games and styles, and the lookups that run over them.
 * Names are converted both ways and tried with unknown input, which must give a defined result.
 * The style tests compare whole rows of columns, then follow one button through the current game
 * and style to a player. The XML test writes values to a node and reads them back.
 */
#include "rules/BpmRange.h"
#include "rules/Game.h"
#include "rules/GameManager.h"
#include "rules/RankingCategory.h"
#include "rules/RulesFixture.h"
#include "rules/Style.h"
#include "rules/StyleID.h"

#include "core/StringUtil.h"
#include "file/XmlNode.h"

using testing::ElementsAre;
using testing::HasSubstr;
using TablesTest = RulesFixture;

TEST_F(TablesTest, NamesAreReadInAnyCaseAndUnknownOnesAreInvalid)
{
    EXPECT_EQ(StringToDifficulty("MANIAC"), DIFFICULTY_HARD);
    EXPECT_EQ(StringToDifficulty("challenge"), DIFFICULTY_CHALLENGE);
    EXPECT_EQ(StringToDifficulty(""), 7);
    EXPECT_EQ(DifficultyToString(DIFFICULTY_INVALID), "");
    EXPECT_EQ(StringToCourseDifficulty("difficult"), COURSE_DIFFICULTY_DIFFICULT);
    EXPECT_EQ(StringToSortOrder("players best"), SORT_PLAYERS_BEST);
    EXPECT_EQ(StringToSortOrder("worst"), 19);
    EXPECT_EQ(GameManager::StringToStepsType("DANCE-SOLO"), STEPS_TYPE_DANCE_SOLO);
    EXPECT_EQ(GameManager::StringToStepsType("para"), STEPS_TYPE_DANCE_SINGLE);
    // The short name para is extended to para-single before the lookup. That isn't known either,
    // so the warning shows the extended name and the result falls back to dance-single.
    EXPECT_THAT(root.GetWarnings(), HasSubstr("Invalid StepsType string 'para-single'"));
    EXPECT_EQ(AverageMeterToRankingCategory(3), RANKING_A);
    EXPECT_EQ(AverageMeterToRankingCategory(9), RANKING_C);
}

TEST_F(TablesTest, GradesReadBackAndNeverLeaveTheirRange)
{
    for (Grade grade : EnumRange(NUM_GRADES))
        EXPECT_EQ(StringToGrade(GradeToString(grade)), grade);
    EXPECT_EQ(StringToGrade("aaa"), GRADE_TIER02);
    // The old letter grades are read in any case, as aaa shows, but the tier names are not: tier07
    // is refused although Tier07 is valid.
    for (const char* szBad : {"tier07", "Tier00", "Tier21", "Tier-1"})
        EXPECT_EQ(StringToGrade(szBad), GRADE_NO_DATA) << szBad;
    EXPECT_EQ(GradeToOldString(GRADE_TIER08), "N");
    EXPECT_EQ(GradeToThemedString(GRADE_TIER08), "???");
}

TEST(BpmRangeTest, SkipsUnknownTempos)
{
    BpmRange range;
    range.Add(BpmRange::UNKNOWN_BPM);
    EXPECT_EQ(range.GetMin(), 0);
    range.Add(150);
    range.Add(120);
    EXPECT_EQ(range.GetMin(), 120);
    EXPECT_EQ(range.GetMax(), 150);
    // The unknown tempo is left out of the minimum and maximum but still marks the range as
    // secret, even after known ones are added.
    EXPECT_TRUE(range.IsSecret());
}

TEST_F(TablesTest, ColumnsHaveTheirTracksButtonsAndPlaces)
{
    // Each column reads track:controller-button@x, with controllers counted from 0. Couple differs
    // from versus only in its tracks, 4 to 7, because each player has a separate part. Couple-edit
    // leaves 128 between the two halves, where neighbouring columns are otherwise 64 apart.
    const std::pair<const char*, const char*> PLAYER_2_COLUMNS[] = {
        {"versus", "0:1-0@-96 1:1-3@-32 2:1-2@32 3:1-1@96 "},
        {"couple", "4:1-0@-96 5:1-3@-32 6:1-2@32 7:1-1@96 "},
        {"solo", "0:1-0@-160 1:1-4@-96 2:1-3@-32 3:1-2@32 4:1-5@96 5:1-1@160 "},
        {"double", "0:0-0@-224 1:0-3@-160 2:0-2@-96 3:0-1@-32 4:1-0@32 5:1-3@96 6:1-2@160 7:1-1@224 "},
        {"couple-edit", "0:0-0@-256 1:0-3@-192 2:0-2@-128 3:0-1@-64 4:1-0@64 5:1-3@128 6:1-2@192 7:1-1@256 "},
    };
    for (const auto& [szStyle, szExpected] : PLAYER_2_COLUMNS)
    {
        const Style& style = *GameManager::GameAndStringToStyle(GameManager::GetDefaultGame(), szStyle);
        CStdStr sColumns;
        // The column array can be longer than the style needs, so only the first m_iColsPerPlayer
        // entries are read.
        for (const StyleColumn& c : std::span(style.m_Columns[PLAYER_2]).first(style.m_iColsPerPlayer))
            sColumns += FormatString("%d:%d-%d@%g ", c.iTrack, c.controller, c.button, c.fXOffset);
        EXPECT_EQ(sColumns, szExpected);
    }
    EXPECT_EQ(GameManager::GetDemonstrationStyleForGame(GameManager::StringToGameType("lights")), nullptr);
}

TEST_F(TablesTest, InDoubleBothControllersBelongToTheMasterPlayer)
{
    const Game& dance = *GAMESTATE->GetCurrentGame();
    const GameInput padUp{GAME_CONTROLLER_1, DANCE_BUTTON_UP};
    EXPECT_EQ(dance.GameInputToMenuInput(padUp), (MenuInput{PLAYER_1, MENU_BUTTON_UP}));

    game.Start("double", PLAY_MODE_REGULAR, PLAYER_2);
    // The same button on the same controller now belongs to player 2, so the answer depends on the
    // current style and master player and not on the game alone.
    EXPECT_EQ(dance.GameInputToMenuInput(padUp), (MenuInput{PLAYER_2, MENU_BUTTON_UP}));
    EXPECT_EQ(GAMESTATE->m_pCurStyle->GameInputToStyleInput(padUp), (StyleInput{PLAYER_2, 2}));
    EXPECT_FALSE(GAMESTATE->IsHumanPlayer(PLAYER_1));

    PREFSMAN->m_bUseDedicatedMenuButtons = true;
    // With dedicated menu buttons an arrow no longer moves through menus, whereas Start still
    // works from both controllers.
    EXPECT_FALSE(dance.GameInputToMenuInput(padUp).IsValid());
    EXPECT_THAT(dance.MenuInputToGameInput({PLAYER_2, MENU_BUTTON_START}),
                ElementsAre(GameInput{GAME_CONTROLLER_1, DANCE_BUTTON_START}, GameInput(),
                            GameInput{GAME_CONTROLLER_2, DANCE_BUTTON_START}, GameInput()));
}

TEST_F(TablesTest, StylesAndRadarValuesSurviveXml)
{
    const Style* pDouble = GameManager::GameAndStringToStyle(GAMESTATE->m_pCurGame, "Double");
    StyleID written, read;
    written.FromStyle(pDouble);
    read.LoadFromNode(written.CreateNode().get());
    EXPECT_EQ(read.ToStyle(), pDouble);

    RadarValues radar;
    radar[RADAR_AIR] = 0.5f;
    radar[RADAR_TAPS] = 12.7f;
    game.theme.SetMetric("RadarValues", "WriteComplexValues", "0");
    // The node lives until the end of this statement, long enough to be read. Loading into the
    // same object shows that a value not written, here the 0.5, is reset to 0 instead of being
    // kept, and that 12.7 is cut to 12.
    radar.LoadFromNode(radar.CreateNode().get());
    EXPECT_EQ(radar[RADAR_AIR], 0);
    EXPECT_EQ(radar[RADAR_TAPS], 12);
}
