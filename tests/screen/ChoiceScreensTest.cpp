#include "profile/ProfileManager.h"
#include "rules/GameManager.h"
#include "rules/GameState.h"
#include "rules/Style.h"
#include "support/ScreenFixture.h"

namespace
{
class ChoiceScreensTest : public ScreenFixture
{
protected:
    ChoiceScreensTest()
    {
        for (const char* szScreen : {"ScreenSelectMusic", "ScreenSelectCourse", "ScreenLogo"})
            StandInFor(szScreen);
    }

    void Start(const char* szScreen, std::initializer_list<PlayerNumber> players, const char* szStyle = nullptr)
    {
        // Some tests call this several times; the reset keeps players, style and mode of one round
        // out of the next. It comes first because it would also undo the joining.
        GAMESTATE->Reset();
        for (PlayerNumber pn : players)
            GAMESTATE->JoinPlayer(pn);
        // Without a name the style stays as the reset left it, which the tests of the style
        // screens need.
        if (szStyle)
            GAMESTATE->m_pCurStyle = GameManager::GameAndStringToStyle(GAMESTATE->m_pCurGame, szStyle);
        Open(szScreen);
    }

    void RightTwice(PlayerNumber pn)
    {
        Press(MENU_BUTTON_RIGHT, pn);
        Press(MENU_BUTTON_RIGHT, pn);
    }

    void Confirm(PlayerNumber pn = PLAYER_1)
    {
        Press(MENU_BUTTON_START, pn);
        // Long enough for a screen change or a turn of the page to finish before the caller looks.
        Run(1.5f);
    }

    static std::string GetStyle() { return GAMESTATE->m_pCurStyle->m_szName; }
};

TEST_F(ChoiceScreensTest, StartAloneLeadsToARegularGameForOne)
{
    Start("ScreenSelectStyle", {PLAYER_1});
    Confirm();
    EXPECT_EQ(GetTopName(), "ScreenSelectPlayMode");
    Confirm();
    EXPECT_EQ(GetTopName(), "ScreenSelectMusic");
    EXPECT_EQ(GetStyle(), "single");
    EXPECT_EQ(GAMESTATE->m_PlayMode, PLAY_MODE_REGULAR);
}

TEST_F(ChoiceScreensTest, BothStyleScreensOfferWhatThePlayersCanPlay)
{
    for (const char* szScreen : {"ScreenSelectStyle", "ScreenSelectStyle5th"})
    {
        SCOPED_TRACE(szScreen);
        Start(szScreen, {PLAYER_1});
        RightTwice(PLAYER_1);
        Confirm();
        EXPECT_EQ(GetStyle(), "solo");

        Start(szScreen, {PLAYER_1});
        // Player 2 has not joined yet, so this press joins instead of confirming. The choices then
        // are those for two, and Left reaches versus.
        Press(MENU_BUTTON_START, PLAYER_2);
        Press(MENU_BUTTON_LEFT);
        Confirm(PLAYER_2);
        EXPECT_EQ(GetStyle(), "versus");
    }
}

TEST_F(ChoiceScreensTest, ANewcomerStartsOnAnEasyChartAndAProfileKeepsItsDifficulty)
{
    TestGame::AddDefaultLocalProfile(PLAYER_2, "Bea");
    ASSERT_TRUE(PROFILEMAN->LoadFirstAvailableProfile(PLAYER_2));
    PROFILEMAN->GetProfile(PLAYER_2)->m_LastDifficulty = DIFFICULTY_HARD;
    // The difficulty is saved and the profile unloaded, so the hard chart expected below can only
    // come from loading the profile again when player 2 joins.
    ASSERT_TRUE(PROFILEMAN->SaveProfile(PLAYER_2));
    PROFILEMAN->UnloadProfile(PLAYER_2);

    Start("ScreenSelectStyle", {PLAYER_1});
    Press(MENU_BUTTON_START, PLAYER_2);
    Press(MENU_BUTTON_LEFT);
    Confirm(PLAYER_2);
    ASSERT_EQ(GetStyle(), "versus");
    EXPECT_EQ(GAMESTATE->m_ChosenDifficulty, (PerPlayer<Difficulty>{DIFFICULTY_EASY, DIFFICULTY_HARD}));
}

TEST_F(ChoiceScreensTest, WithNothingToPlayNoChoiceIsApplied)
{
    // Versus is the only choice and one player cannot play it. The first screen then gives way to
    // the logo, while the other stays and ignores Start.
    AddMetrics("[ScreenSelectStyle]\nChoiceNames=Versus\n[ScreenSelectStyle5th]\nChoiceNames=Versus");
    Start("ScreenSelectStyle", {PLAYER_1});
    EXPECT_EQ(GetTopName(), "ScreenLogo");

    Start("ScreenSelectStyle5th", {PLAYER_1});
    Confirm();
    EXPECT_EQ(GetTopName(), "ScreenSelectStyle5th");
    EXPECT_EQ(GAMESTATE->m_pCurStyle, nullptr);
}

TEST_F(ChoiceScreensTest, TheModeListFollowsTheThemesOrderAndSkipsWhatTheStyleForbids)
{
    Start("ScreenSelectPlayMode", {PLAYER_1}, "double");
    Press(MENU_BUTTON_DOWN);
    Confirm();
    EXPECT_EQ(GAMESTATE->m_PlayMode, PLAY_MODE_NONSTOP);
    EXPECT_EQ(GetTopName(), "ScreenSelectCourse");

    // The pair written with a dash cannot be parsed and 1:9 points past the last choice. Each
    // fault earns a warning, and the rest of the order still takes Right to oni.
    AddMetrics("[ScreenSelectPlayMode]\nOptionOrderRight=1-2,0:2,1:9,1:5");
    Start("ScreenSelectPlayMode", {PLAYER_1}, "single");
    Press(MENU_BUTTON_RIGHT);
    Confirm();
    EXPECT_EQ(GAMESTATE->m_PlayMode, PLAY_MODE_ONI);
    EXPECT_THAT(m_Root.GetWarnings(), testing::HasSubstr("ScreenSelectPlayMode::OptionOrderRight parse error"));
    EXPECT_THAT(m_Root.GetWarnings(), testing::HasSubstr("ScreenSelectPlayMode::OptionOrderRight out of range"));
}

TEST_F(ChoiceScreensTest, UnsharedPlayersChooseApartOnPageOneAndTogetherOnPageTwo)
{
    // Two choices fit on page one, so Oni falls on page two. ChoiceOni is not given here and comes
    // from the fallback, as would the orders and commands that are set blank.
    AddMetrics(R"([Pages]
Fallback=ScreenSelectPlayMode
ChoiceNames=Easy,Hard,Oni
ChoiceEasy=difficulty,easy;screen,ScreenSelectMusic
ChoiceHard=difficulty,hard;screen,ScreenSelectMusic
SharedPreviewAndCursor=0
NumChoicesOnPage1=2
NumCursorParts=0
NumIconParts=0
NumPreviewParts=0
OptionOrderUp=
OptionOrderDown=
OptionOrderLeft=
OptionOrderRight=
MorePage1SwitchToPage2Command=
MorePage2SwitchToPage2Command=
ExplanationPage1SwitchToPage2Command=
ExplanationPage2SwitchToPage2Command=
ExplanationPage2OffCommand=)");

    Start("Pages", {PLAYER_1, PLAYER_2}, "versus");
    Confirm(PLAYER_1);
    EXPECT_EQ(GetTopName(), "Pages");
    // Player 1 has already chosen on page one, so player 2 cannot turn the page and the second
    // Right stays on Hard.
    RightTwice(PLAYER_2);
    Confirm(PLAYER_2);
    EXPECT_EQ(GAMESTATE->m_ChosenDifficulty, (PerPlayer<Difficulty>{DIFFICULTY_EASY, DIFFICULTY_HARD}));

    Start("Pages", {PLAYER_1, PLAYER_2}, "versus");
    // The second Right turns the page for both. Player 1's first Start falls into the turn and is
    // lost, the wait in Confirm lets the turn finish, and the next Start takes Oni.
    RightTwice(PLAYER_2);
    Confirm(PLAYER_1);
    EXPECT_EQ(GetTopName(), "Pages") << "input is locked while the page turns";
    Confirm(PLAYER_1);
    EXPECT_EQ(GAMESTATE->m_PlayMode, PLAY_MODE_ONI);
}

TEST_F(ChoiceScreensTest, ACourseModeTakesBothPlayersUnlessOneHasChosenADifficulty)
{
    // Page one holds Easy, Hard and Oni, so two steps right put player 2 on a course mode without
    // turning the page.
    AddMetrics("[ScreenSelectDifficulty]\nChoiceNames=Easy,Hard,Oni,Nonstop,Endless\nNumChoicesOnPage1=3");
    const auto StartWithPlayer2OnOni = [this]
    {
        Start("ScreenSelectDifficulty", {PLAYER_1, PLAYER_2}, "versus");
        RightTwice(PLAYER_2);
    };

    StartWithPlayer2OnOni();
    Confirm(PLAYER_2);
    EXPECT_EQ(GetTopName(), "ScreenSelectCourse");
    EXPECT_EQ(GAMESTATE->m_PlayMode, PLAY_MODE_ONI);

    StartWithPlayer2OnOni();
    // Player 1 settles on Easy, which closes Oni to player 2: one Right and Start now give Hard,
    // not Nonstop.
    Confirm(PLAYER_1);
    Press(MENU_BUTTON_RIGHT, PLAYER_2);
    Confirm(PLAYER_2);
    EXPECT_EQ(GAMESTATE->m_PlayMode, PLAY_MODE_REGULAR);
    EXPECT_EQ(GAMESTATE->m_ChosenDifficulty, (PerPlayer<Difficulty>{DIFFICULTY_EASY, DIFFICULTY_HARD}));

    StartWithPlayer2OnOni();
    // From Oni two more steps lead over to page two and Endless, where player 1's Start decides
    // for both.
    RightTwice(PLAYER_2);
    Confirm(PLAYER_1);
    EXPECT_EQ(GAMESTATE->m_PlayMode, PLAY_MODE_ENDLESS);
}
} // namespace
