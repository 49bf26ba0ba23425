/*
 * Takes the game state through whole games: players join, a ModeChoice sets style, mode and
 * modifiers, stages are played, and EndGame writes profiles, coins and machine statistics to disk.
 * The stages are not really played; PlayStage fills in the statistics that gameplay would leave
 * and adds them to the list of played stages. Tests about saving look at the files as well as the
 * profiles in memory, some of them with a disk that has run full. The game state, the managers and
 * the command line are global, so what a test sets before Reset or EndGame decides what these
 * calls do.
 */
#include "core/CommandLine.h"
#include "core/CoreException.h"
#include "core/LuaHelpers.h"
#include "profile/ProfileManager.h"
#include "rules/CoinMode.h"
#include "rules/ModeChoice.h"
#include "rules/Premium.h"
#include "rules/RankingFeat.h"
#include "rules/RulesFixture.h"

using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::ThrowsMessage;

class GameStateTest : public RulesFixture
{
protected:
    // The arguments are global and Reset reads them, so those left over from one test would join
    // players in the next.
    ~GameStateTest() override { ProgramArguments.clear(); }

    // What gameplay does for player 1, who steps ten Perfects.
    void PlayStage(bool bFail = false)
    {
        // The stage has to begin and the old statistics have to be cleared before the new ones are
        // filled in. FinishStage is left to the caller, because some tests look at the state
        // between the two.
        state.BeginStage();
        state.ResetStageStatistics();
        stats.playMode = state.m_PlayMode;
        stats.pStyle = state.m_pCurStyle;
        stats.StageType = state.IsExtraStage() ? STAGE_EXTRA : STAGE_NORMAL;
        stats.vpSongs = {state.m_pCurSong};
        stats.vpSteps[PLAYER_1] = {state.m_pCurSteps[PLAYER_1]};
        stats.iTapNoteScores[PLAYER_1][TNS_PERFECT] = 10;
        stats.iActualDancePoints[PLAYER_1] = 30;
        stats.radarActual[PLAYER_1][RADAR_AIR] = 0.5f;
        stats.radarActual[PLAYER_1][RADAR_TAPS] = 10;
        stats.bFailed[PLAYER_1] = bFail;
        // Stores a copy, so the next stage can reuse stats without changing this one.
        g_vPlayedStageStats.push_back(stats);
    }

    // Commands are separated by semicolons, and the arguments of a command by commas. Loading only
    // reads them; nothing changes in the game until the choice is applied.
    static ModeChoice Choice(const char* szCommands)
    {
        ModeChoice choice;
        choice.Load(0, szCommands);
        return choice;
    }

    // An empty result means that the choice can't be played and gives no reason, which is not the
    // same as "playable".
    static CStdStr WhyNot(const char* szCommands)
    {
        CStdStr sReason;
        return Choice(szCommands).IsPlayable(&sReason) ? "playable" : sReason;
    }

    GameState& state = *GAMESTATE;
};

TEST_F(GameStateTest, AfterAResetBothSidesCanJoinAgainAndTheCoinsRemain)
{
    game.Start("versus");
    state.m_iCoinCount = 3;
    state.Reset();
    EXPECT_EQ(state.m_iCoinCount, 3);
    EXPECT_EQ(state.GetNumHumanPlayers(), 0);
    EXPECT_FALSE(state.IsHumanPlayer(PLAYER_INVALID));

    state.JoinPlayer(PLAYER_2);
    EXPECT_TRUE(state.PlayersCanJoin());
    state.JoinPlayer(PLAYER_1);
    // The first to join is the master player, whichever side that is.
    EXPECT_EQ(state.m_MasterPlayer, PLAYER_2);
}

TEST_F(GameStateTest, TheCommandLineJoinsPlayersAndAppliesChoices)
{
    ProgramArguments = {"torvell", "--player=2", "--mode=style,single;playmode,rave;mod,1.5x;mod,reverse"};
    // Player 1 hasn't joined, but rave needs an opponent, so the computer takes that side and gets
    // these modifiers instead of those from --mode.
    game.theme.SetMetric("Common", "DefaultCpuModifiers", "2x");
    state.Reset();
    EXPECT_EQ(state.GetFirstHumanPlayer(), PLAYER_2);
    EXPECT_EQ(state.GetPlayerDisplayName(PLAYER_1), "CPU");
    EXPECT_EQ(state.m_PlayerOptions[PLAYER_1].GetString(), "2x");
    EXPECT_EQ(state.m_PlayerOptions[PLAYER_2].GetString(), "1.5x, Reverse");

    // 4294967297 is 2^32 + 1, which would pass for player 1 if it were cut to 32 bits.
    for (const char* szBad : {"--player=0", "--player=3", "--player=one", "--player=4294967297", "--mode=song,None"})
    {
        ProgramArguments = {"torvell", szBad};
        EXPECT_THROW(state.Reset(), CoreException) << szBad;
    }
}

TEST_F(GameStateTest, LongSongsTakeMoreStagesButLeaveTheExtraStage)
{
    game.Start();
    ChooseSong(1, 9, DIFFICULTY_HARD);
    EXPECT_EQ(state.GetStageText(), "1");
    PlayStage();
    EXPECT_FALSE(state.HasEarnedExtraStage());
    state.FinishStage();

    state.m_pCurSong->m_fMusicLengthSeconds = 301;
    // The first stage is over and this song takes two, which uses up the game, so the text is
    // already "final". As an extra stage the same song counts as one.
    EXPECT_EQ(state.GetNumStagesForCurrentSong(), 2);
    EXPECT_EQ(state.GetStageText(), "final");
    PlayStage();
    EXPECT_TRUE(state.HasEarnedExtraStage());
    state.FinishStage();
    EXPECT_EQ(state.GetStageText(), "extra1");
    EXPECT_EQ(state.GetNumStagesForCurrentSong(), 1);
}

TEST_F(GameStateTest, EasyChartsGetALenientFailTypeUnlessOneWasChosen)
{
    game.Start();
    ChooseSong(1, 1, DIFFICULTY_BEGINNER);
    state.AdjustFailType();
    EXPECT_EQ(state.m_SongOptions.m_FailType, FAIL_OFF);
    // On the first stage a beginner chart can't be failed at all; from the second on, failing is
    // put off to the end of the song. A fail type that was chosen, as below, is left as it is.
    state.m_iStageIndex = 1;
    state.AdjustFailType();
    EXPECT_EQ(state.m_SongOptions.m_FailType, FAIL_END_OF_SONG);
    state.ApplyModifiers(PLAYER_1, "failarcade");
    state.AdjustFailType();
    EXPECT_EQ(state.m_SongOptions.m_FailType, FAIL_IMMEDIATE);
}

TEST_F(GameStateTest, SteppingTheDifficultySkipsHiddenOnesAndStopsAtTheEnds)
{
    game.Start("single", PLAY_MODE_RAVE);
    game.theme.SetMetric("Common", "DifficultiesToShow", "easy,hard");
    state.ChangePreferredDifficulty(PLAYER_1, DIFFICULTY_EASY);
    EXPECT_FALSE(state.StepPreferredDifficulty(PLAYER_1, -1));
    EXPECT_TRUE(state.StepPreferredDifficulty(PLAYER_1, +1));
    EXPECT_FALSE(state.StepPreferredDifficulty(PLAYER_1, +1));
    // Medium is passed over, as the theme doesn't show it. In rave both sides share the
    // difficulty, so player 2's moves along although only player 1 stepped it.
    EXPECT_THAT(state.m_ChosenDifficulty, ElementsAre(DIFFICULTY_HARD, DIFFICULTY_HARD));

    // An unknown name and a list without names are both errors, and the message has to name the
    // metric so that the theme's author can find it.
    for (const char* szList : {"easy,brutal", ""})
    {
        game.theme.SetMetric("Common", "DifficultiesToShow", szList);
        EXPECT_THAT([&] { state.GetDifficultiesToShow(); },
                    ThrowsMessage<CoreException>(HasSubstr("DifficultiesToShow")));
    }
}

TEST_F(GameStateTest, AGameIsRecordedOnceAndTheProfileBringsItsSettingsBack)
{
    TestGame::AddDefaultLocalProfile(PLAYER_1, "Ann");

    state.JoinPlayer(PLAYER_1);
    Choice("style,single;playmode,regular;difficulty,hard;mod,2x,drunk").ApplyToAllPlayers();
    state.SaveCurrentSettingsToProfile(PLAYER_1);
    ChooseSong(1, 20);
    PlayStage();
    state.EndGame();
    // EndGame has already recorded the game. Reset must not do so again, or the counts of 1 below
    // would be 2.
    state.Reset();
    EXPECT_EQ(PROFILEMAN->GetProfile(PLAYER_1), nullptr);

    state.JoinPlayer(PLAYER_1);
    Choice("style,single").ApplyToAllPlayers();
    EXPECT_EQ(state.GetPlayerDisplayName(PLAYER_1), "Ann");
    // Of the two modifiers only the speed is brought back; drunk was for that game alone.
    EXPECT_EQ(state.m_PlayerOptions[PLAYER_1].GetString(), "2x");
    EXPECT_EQ(state.m_ChosenDifficulty[PLAYER_1], DIFFICULTY_HARD);
    for (const Profile* pProfile : {PROFILEMAN->GetProfile(PLAYER_1), PROFILEMAN->GetMachineProfile()})
    {
        EXPECT_EQ(pProfile->m_iTotalPlays, 1);
        EXPECT_EQ(pProfile->m_iTotalDancePoints, 30);
        EXPECT_EQ(pProfile->m_iTotalTapsAndHolds, 10);
        // A meter of 20 is counted in the last entry of the list.
        EXPECT_EQ(pProfile->m_iNumSongsPlayedByMeter.back(), 1);
        EXPECT_EQ(pProfile->m_iNumStagesPassedByGrade[GRADE_TIER02], 1);
    }
}

TEST_F(GameStateTest, AGameThatEndsOnAFullDiskSaysWhatFailedAndKeepsTheOldFiles)
{
    TestGame::AddDefaultLocalProfile(PLAYER_1, "Ann");
    const auto PlayGame = [this]
    {
        state.JoinPlayer(PLAYER_1);
        Choice("style,single;playmode,regular").ApplyToAllPlayers();
        ChooseSong(1);
        PlayStage();
    };
    PlayGame();
    // Asked for while the player still has a profile, because EndGame takes it away.
    const std::string sPlayerStats = PROFILEMAN->GetProfileDir(PROFILE_SLOT_PLAYER_1) + "Stats.xml";
    const std::string FILES[] = {"Data/Coins.dat", "Data/MachineProfile/Stats.xml", sPlayerStats};
    EXPECT_THAT(state.EndGame(), IsEmpty());
    std::vector<std::string> asBefore;
    for (const std::string& sFile : FILES)
        asBefore.push_back(root.ReadFile(sFile));

    // The first game put good files in place. This one gives each of them something new to save,
    // so that a failed write could do damage.
    state.Reset();
    PlayGame();
    {
        const FullDisk full(500);
        EXPECT_THAT(state.EndGame(), ElementsAre("coin counts", "machine stats", "P1 stats"));
    }
    for (size_t i = 0; i < std::size(FILES); ++i)
        EXPECT_EQ(root.ReadFile(FILES[i]), asBefore[i]) << FILES[i];
    // No half-written temporary file may remain where the disk is full already.
    EXPECT_EQ(root.Run("find . -name 'new.*.new'").sOutput, "");
    EXPECT_EQ(PROFILEMAN->GetProfile(PLAYER_1), nullptr);
}

TEST_F(GameStateTest, AProfileWhoseSaveFailedKeepsItsStatsUntilASaveSucceeds)
{
    TestGame::AddDefaultLocalProfile(PLAYER_1, "Ann");
    const CStdStr sDir = "Data/LocalProfiles/" + PREFSMAN->m_sDefaultLocalProfileID[PLAYER_1] + "/";
    const auto PlayGame = [this]
    {
        state.Reset();
        state.JoinPlayer(PLAYER_1);
        Choice("style,single;playmode,regular").ApplyToAllPlayers();
        ChooseSong(1);
        PlayStage();
    };
    // Reads the files into a profile of its own, so it shows what is on disk and not what the
    // manager still holds in memory.
    const auto Saved = [&]
    {
        Profile saved;
        saved.LoadAllFromDir(sDir, false);
        return std::pair(saved.m_iTotalPlays, saved.m_iTotalDancePoints);
    };

    PlayGame();
    EXPECT_THAT(state.EndGame(), IsEmpty());
    PlayGame();
    {
        const FullDisk full(500);
        EXPECT_THAT(state.EndGame(), ElementsAre("coin counts", "machine stats", "P1 stats"));
    }
    // The disk still has the first game only: 1 play and 30 points. The second game lives on in
    // memory, so the third starts from 2 plays and the save that succeeds writes 3 plays and 3 x
    // 30 = 90 points.
    EXPECT_EQ(Saved(), std::pair(1, 30));
    EXPECT_EQ(PROFILEMAN->GetProfile(PLAYER_1), nullptr);

    // Chosen again, the profile goes on from what it couldn't save.
    PlayGame();
    EXPECT_EQ(PROFILEMAN->GetProfile(PLAYER_1)->m_iTotalPlays, 2);
    EXPECT_THAT(state.EndGame(), IsEmpty());
    EXPECT_EQ(Saved(), std::pair(3, 90));
    EXPECT_EQ(PROFILEMAN->GetMachineProfile()->m_iTotalPlays, 3);
}

TEST_F(GameStateTest, ANewcomerStartsEasyWhileAProfileKeepsItsDifficulty)
{
    game.theme.SetMetric("Common", "NewcomerDifficulty", "easy");
    TestGame::AddDefaultLocalProfile(PLAYER_2, "Bea");
    ASSERT_TRUE(PROFILEMAN->LoadFirstAvailableProfile(PLAYER_2));
    PROFILEMAN->GetProfile(PLAYER_2)->m_LastDifficulty = DIFFICULTY_HARD;
    ASSERT_TRUE(PROFILEMAN->SaveProfile(PLAYER_2));
    // From here on the changed difficulty is only on disk, so it has to come back through an
    // ordinary load.
    PROFILEMAN->UnloadProfile(PLAYER_2);

    // Player 2 is brought in by the style, after player 1's profile would have been looked up.
    for (const auto& [szChoice, expected] :
         {std::pair{"style,versus", PerPlayer<Difficulty>{DIFFICULTY_EASY, DIFFICULTY_HARD}},
          std::pair{"style,versus;difficulty,medium", PerPlayer<Difficulty>{DIFFICULTY_MEDIUM, DIFFICULTY_MEDIUM}}})
    {
        state.Reset();
        state.JoinPlayer(PLAYER_1);
        Choice(szChoice).ApplyToAllPlayers();
        EXPECT_EQ(state.m_ChosenDifficulty, expected) << szChoice;
        // A later choice that says nothing about difficulty must not start the newcomer's or the
        // profile's difficulty over again.
        Choice("playmode,regular").ApplyToAllPlayers();
        EXPECT_EQ(state.m_ChosenDifficulty, expected) << szChoice;
    }
}

TEST_F(GameStateTest, TheFinalResultIsTheLastThreePassedStages)
{
    // Event mode lets the game go on for five stages. It may never come to an EndGame either, and
    // the machine's statistics are written along the way, for the first time after the third
    // stage.
    PREFSMAN->m_bEventMode = true;
    game.Start();
    for (int iMeter = 1; iMeter <= 5; ++iMeter)
    {
        ChooseSong(1, iMeter);
        PlayStage(iMeter == 4);
        state.FinishStage();
        EXPECT_EQ(root.Exists("Data/MachineProfile/Stats.xml"), iMeter >= 3);
    }
    const StageStats sum = state.GetFinalEvalStats();
    // Newest first, and without the failed stage 4: stages 5, 3 and 2.
    EXPECT_THAT(sum.vpSongs, ElementsAre(&songs[4], &songs[2], &songs[1]));
    // Air is a proportion and is averaged over the three stages, while taps are a count and are
    // added up: 3 x 10 = 30.
    EXPECT_EQ(sum.radarActual[PLAYER_1][RADAR_AIR], 0.5f);
    EXPECT_EQ(sum.radarActual[PLAYER_1][RADAR_TAPS], 30);
}

TEST_F(GameStateTest, NewRecordsAreSignedUnlessTheNameIsBlacklisted)
{
    // The blank first line must not count as an entry, since an empty text is contained in any
    // name and would forbid them all. The carriage returns must not become part of "boo" either.
    root.WriteFile("Data/NamesBlacklist.dat", "\r\nboo\r\n");
    game.Start();
    const Steps* pSteps = ChooseSong(1);
    PlayStage();
    // The same chart is played twice, but its record may be listed only once below.
    PlayStage();

    // A reference into the live profile, so it sees the scores and names that the loop adds.
    const HighScoreList& list = PROFILEMAN->GetMachineProfile()->GetStepsHighScoreList(&songs[0], pSteps);
    HighScore hs;
    hs.fPercentDP = 0.9f;
    int iPersonal = -1, iMachine = -1;
    for (const auto& [szEntered, szStored] : {std::pair("ann", "ANN"), std::pair("xBOOx", "")})
    {
        // Both rounds enter the same 90%, and the second is number 1 again: a score that equals
        // the best one goes above it.
        PROFILEMAN->AddStepsScore(&songs[0], pSteps, PLAYER_1, hs, iPersonal, iMachine);
        PROFILEMAN->AddCategoryScore(STEPS_TYPE_DANCE_SINGLE, RANKING_B, PLAYER_1, hs, iPersonal, iMachine);
        EXPECT_THAT(state.GetRankingFeats(PLAYER_1), ElementsAre(Field(&RankingFeat::Feat, "MR #1 in Song 1 Medium"),
                                                                 Field(&RankingFeat::Feat, "MR #1 in Type B (5)")));
        state.StoreRankingName(PLAYER_1, szEntered);
        EXPECT_EQ(list.GetTopScore().sName, szStored);
    }
}

TEST_F(GameStateTest, AChoiceSaysWhyItCannotBePlayed)
{
    state.JoinPlayer(PLAYER_1);
    // Names are matched without regard to case, and an unknown command is passed over.
    EXPECT_EQ(WhyNot("Style,Solo;unheard,of"), "playable");
    EXPECT_EQ(WhyNot("style,cabinet"), "");
    EXPECT_EQ(WhyNot("style,versus"), "need 2 credits, have 1");
    EXPECT_EQ(WhyNot("style,solo;playmode,battle"), "mode Battle is incompatible with style solo");
    // The comma belongs to the course's name here, so the arguments have to be put together again.
    EXPECT_EQ(WhyNot("course,A, B"), "Course \"A, B\" not found");
    EXPECT_EQ(WhyNot("screen,screeneditmenu"), "No songs are installed");
    EXPECT_EQ(WhyNot("setenv,Key"), "setenv needs a key and a value, not \"Key\"");
    EXPECT_EQ(WhyNot("setenv,Key,1,2"), "setenv needs a key and a value, not \"Key,1,2\"");
    EXPECT_THROW(Choice("steps,hard"), CoreException);

    const Steps* pSteps = ChooseSong(1);
    // The steps are found although their command comes before the style that they depend on.
    // Without any style, as above, loading the choice throws.
    EXPECT_EQ(Choice("steps,medium;style,single").m_pSteps, pSteps);
    EXPECT_EQ(WhyNot("steps,hard;style,single"), "steps not found");
    state.JoinPlayer(PLAYER_2);
    EXPECT_EQ(WhyNot("style,single"), "too many players joined for ONE_PLAYER_ONE_CREDIT");
}

TEST_F(GameStateTest, AStyleIsPaidForOnceAndNeverInEventMode)
{
    PREFSMAN->m_iCoinMode = COIN_PAY;
    PREFSMAN->m_iCoinsPerCredit = 2;
    PREFSMAN->m_bDelayedCreditsReconcile = true;
    const struct
    {
        const char* szChoice;
        Premium premium;
        bool bEventMode;
        bool bBothJoined;
        int iCoinsLeft;
    } CASES[] = {
        {"style,versus", PREMIUM_NONE, false, false, 3},    {"style,versus", PREMIUM_NONE, true, false, 5},
        {"style,versus", PREMIUM_JOINT, false, false, 5},   {"style,double", PREMIUM_NONE, false, false, 3},
        {"style,double", PREMIUM_DOUBLES, false, false, 5}, {"style,double", PREMIUM_DOUBLES, false, true, 7},
    };
    // A credit is 2 coins and each case starts with 5. A style that needs a second credit leaves
    // 3, and one covered by the premium or by event mode leaves 5. When both sides have joined and
    // the doubles premium needs only one credit, the other is given back: 5 + 2 = 7.
    for (const auto& [szChoice, premium, bEventMode, bBothJoined, iCoinsLeft] : CASES)
    {
        PREFSMAN->m_iPremium = premium;
        PREFSMAN->m_bEventMode = bEventMode;
        state.Reset();
        // Set after Reset, which keeps the coins of the case before, and ahead of the joins, which
        // take nothing themselves here.
        state.m_iCoinCount = 5;
        state.JoinPlayer(PLAYER_2);
        if (bBothJoined)
            state.JoinPlayer(PLAYER_1);
        EXPECT_EQ(WhyNot(szChoice), "playable");
        Choice(szChoice).ApplyToAllPlayers();
        EXPECT_EQ(state.m_iCoinCount, iCoinsLeft) << szChoice << " premium " << premium;
    }
}

TEST_F(GameStateTest, AChoiceReachesThePlayerThatItsStyleBringsIn)
{
    state.JoinPlayer(PLAYER_1);
    const ModeChoice choice = Choice("style,versus;playmode,oni;difficulty,easy;mod,dark;setenv,Key,Value");
    EXPECT_FALSE(choice.DescribesCurrentModeForAllPlayers());
    choice.ApplyToAllPlayers();
    // Player 2 was not in the game when the choice was made, so the style has to be applied before
    // the difficulty and modifiers are handed out.
    EXPECT_TRUE(choice.DescribesCurrentMode(PLAYER_2));
    EXPECT_EQ(state.m_SongOptions.m_LifeType, LIFE_BATTERY);
    EXPECT_EQ(state.m_Environment["Key"], "Value");
}

TEST_F(GameStateTest, ThemesCanAskAboutTheGame)
{
    game.Start();
    ChooseSong(1);
    PlayStage();
    state.ApplyModifiers(PLAYER_1, "dark");
    // Each text is one Lua expression that has to come out true. Players are numbered from 1 here,
    // and a fraction such as 1.5 still names player 1. An environment value that was never set
    // reads as an empty text rather than nil, and "heavy" is accepted as another name for Hard.
    for (const char* szCondition :
         {"IsHumanPlayer(1) and not IsPlayerEnabled(2)", "IsWinner(1.5) and FullCombo(1)", "CurStyleName() == 'single'",
          "GetGrade(1) == Grade('AAA') and GetGrade(2) == Grade('NoData')", "OneGotGrade(0, GetBestFinalGrade())",
          "GetEnv('a') == '' and SetEnv('a', 'b') == 'b' and GetEnv('a') == 'b'", "CurSong() ~= nil",
          "UsingModifier(1, 'dark') and not UsingModifier(2, 'dark')", "GetStagesPlayed() == 1",
          "DifficultyToString(StringToDifficulty('heavy')) == 'Hard' and DifficultyToString(6) == ''"})
    {
        EXPECT_TRUE(LuaHelpers::RunExpression(szCondition)) << szCondition;
    }

    // Wrong calls have to throw with the function's name and the place of the argument, which is
    // all that a theme's author has to go by.
    const std::pair<const char*, const char*> ERRORS[] = {
        {"FullCombo(3)", "Argument 1 to FullCombo must be an integer between 1 and 2 (got 3)"},
        {"IsWinner()", "IsWinner requires exactly 1 argument, got 0"},
        {"SetEnv('a', {})", "Argument 2 to SetEnv must be string"},
    };
    for (const auto& error : ERRORS)
        EXPECT_THAT([&] { LuaHelpers::RunExpression(error.first); },
                    ThrowsMessage<CoreException>(HasSubstr(error.second)));
}
