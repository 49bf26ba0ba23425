#include "core/PrefsManager.h"
#include "rules/CoinMode.h"
#include "rules/Game.h"
#include "rules/GameState.h"
#include "screen/select/ScreenSelect.h"
#include "support/ScreenFixture.h"

namespace
{
// Right moves a player's cursor, Start makes all choices final, and a refresh puts the cursors back.
class ScreenPlainSelect : public ScreenSelect
{
public:
    using ScreenSelect::ScreenSelect;
    void MenuRight(PlayerNumber pn) override { ++m_iChoice[pn]; }
    void MenuStart(PlayerNumber) override { PostScreenMessage(MSG_ChoicesMade); }

private:
    int GetSelectionIndex(PlayerNumber pn) const override { return m_iChoice[pn]; }
    void UpdateSelectableChoices() override { m_iChoice = {}; }

    PerPlayer<int> m_iChoice{};
};
REGISTER_SCREEN(ScreenPlainSelect);

class MenuFlowTest : public ScreenFixture
{
protected:
    MenuFlowTest()
    {
        // Empty entries in ChoiceNames are no choices: One has index 0 and Two index 1, while
        // NextScreen2 counts from 1 and so belongs to Two. One needs no such entry because its own
        // command names AfterOne.
        AddMetrics(R"([ScreenPlainSelect]
Fallback=ScreenSelect
ChoiceNames=,One,,Two,
ChoiceOne=style,single;screen,AfterOne
ChoiceTwo=style,double
NextScreen2=AfterTwo
TimerSeconds=3
MemoryCardIcons=1
NumCodes=2
Code1=
Code2=Left,Left
Code2Action=mod,mirror;sound,Common coin)");
        for (const char* szScreen : {"AfterOne", "AfterTwo", "Next", "ScreenSelectStyle", "ScreenOptionsMenu"})
            StandInFor(szScreen);
    }
};

TEST_F(MenuFlowTest, TheConfirmedChoiceIsPaidForAndOutlastsALateCoin)
{
    PREFSMAN->m_iCoinMode = COIN_PAY;
    PREFSMAN->m_bDelayedCreditsReconcile = true;
    GAMESTATE->JoinPlayer(PLAYER_1);
    GAMESTATE->m_iCoinCount = 1;
    Open("ScreenPlainSelect");
    // The coin comes after Start, when the choice at index 1 is final. It is counted but must not
    // put the cursor back, or AfterOne would follow. The count goes from 1 to 2 and the choice
    // costs 1, which leaves 1.
    for (const MenuButton button : {MENU_BUTTON_RIGHT, MENU_BUTTON_START, MENU_BUTTON_COIN})
        Press(button);
    Settle();
    EXPECT_EQ(GetTopName(), "AfterTwo");
    EXPECT_EQ(GAMESTATE->m_iCoinCount, 1);
}

TEST_F(MenuFlowTest, ACodeOfPanelsThatAreNoMenuButtonsAppliesAndTheTimerChooses)
{
    PREFSMAN->m_bUseDedicatedMenuButtons = true;
    GAMESTATE->JoinPlayer(PLAYER_2);
    Open("ScreenPlainSelect");
    // With dedicated menu buttons on, player 2's left panel moves no cursor, but two presses still
    // match Code2's Left,Left. The empty Code1 before it does not stop the matching.
    PressKey(KEY_KP_4);
    PressKey(KEY_KP_4);
    EXPECT_TRUE(GAMESTATE->PlayerIsUsingModifier(PLAYER_2, "mirror"));
    // TimerSeconds is 3, so 4 seconds run it out with the cursor still at index 0, which leads to
    // AfterOne.
    Run(4);
    EXPECT_EQ(GetTopName(), "AfterOne");
}

TEST_F(MenuFlowTest, BackOnAPadMustBeHeld)
{
    GAMESTATE->JoinPlayer(PLAYER_2);
    Open("ScreenPlainSelect");
    // SetKey leaves the key down. No transition may start at the press itself; it comes within 1.5
    // seconds of holding.
    SetKey(KEY_KP_0, true);
    EXPECT_FALSE(GetTop().IsTransitioning());
    Run(1.5f);
    EXPECT_EQ(GetTopName(), "ScreenTitleMenu");
}

TEST_F(MenuFlowTest, ARefusedStartOnTheTitleMenuJoinsNobody)
{
    Open("ScreenTitleMenu");
    Press(MENU_BUTTON_DOWN);
    Press(MENU_BUTTON_START);
    EXPECT_THAT(m_Root.GetLog(), testing::HasSubstr("No songs are installed"));

    for (const MenuButton button : {MENU_BUTTON_UP, MENU_BUTTON_START, MENU_BUTTON_DOWN})
        Press(button);
    Settle();
    EXPECT_EQ(GetTopName(), "ScreenSelectStyle");
}

TEST_F(MenuFlowTest, TheTitleMenuGivesWayWithoutACreditAndWhenLeftAlone)
{
    PREFSMAN->m_iCoinMode = COIN_PAY;
    Open("ScreenTitleMenu");
    EXPECT_EQ(GetTopName(), "ScreenLogo");

    PREFSMAN->m_iCoinMode = COIN_FREE;
    AddMetrics("[ScreenTitleMenu]\nSecondsBeforeAttract=0");
    Open("ScreenTitleMenu");
    Run();
    EXPECT_EQ(GetTopName(), "ScreenLogo");
}

TEST_F(MenuFlowTest, ACabinetsTitleMenuHasNoListAndStartTakesTheFirstChoice)
{
    PREFSMAN->m_iCoinMode = COIN_FREE;
    Open("ScreenTitleMenu");
    for (const MenuButton button : {MENU_BUTTON_DOWN, MENU_BUTTON_LEFT, MENU_BUTTON_START})
        Press(button);
    Settle();
    EXPECT_EQ(GetTopName(), "ScreenSelectStyle");
    EXPECT_TRUE(GAMESTATE->m_bSideJoined[PLAYER_1]);
}

TEST_F(MenuFlowTest, ATitleMenuCodeSwitchesTheGame)
{
    AddMetrics("[CodeDetector]\nNextGame=Up,Up");
    // LoadCodes has to follow AddMetrics, or the new NextGame code would not be among those
    // loaded.
    CodeDetector::LoadCodes();
    Open("ScreenTitleMenu");
    PressKey(KEY_UP);
    PressKey(KEY_UP);
    EXPECT_STREQ(GAMESTATE->m_pCurGame->m_szName, "lights");
}

TEST_F(MenuFlowTest, PagesMoveOnByThemselves)
{
    PREFSMAN->m_bCaution = true;
    for (const char* szScreen : {"ScreenLogo", "ScreenCaution", "ScreenGameOver", "ScreenInsertCredit"})
    {
        m_Game.theme.SetMetric(szScreen, "NextScreen", "Next");
        Open(szScreen);
        Run(13);
        EXPECT_EQ(GetTopName(), "Next") << szScreen;
    }
    EXPECT_EQ(GAMESTATE->m_iCoinCount, 1);
}

TEST_F(MenuFlowTest, InstructionsSkipExperiencedPlayersOfTheRegularMode)
{
    PREFSMAN->m_bHowToPlay = true;
    AddMetrics("[ScreenInstructions]\nNextScreen=Next");
    TestGame::Start();
    // The first tuple fixes the type and the braced rows convert to it. Regular play shows the
    // page for Easy but not for Medium or an unset difficulty, while nonstop shows it even for
    // Hard.
    for (const auto& [mode, difficulty, szTop] : {std::tuple{PLAY_MODE_REGULAR, DIFFICULTY_EASY, "ScreenInstructions"},
                                                  {PLAY_MODE_REGULAR, DIFFICULTY_MEDIUM, "Next"},
                                                  {PLAY_MODE_REGULAR, DIFFICULTY_INVALID, "Next"},
                                                  {PLAY_MODE_NONSTOP, DIFFICULTY_HARD, "ScreenInstructions"}})
    {
        GAMESTATE->m_PlayMode = mode;
        GAMESTATE->m_ChosenDifficulty[PLAYER_1] = difficulty;
        Open("ScreenInstructions");
        EXPECT_EQ(GetTopName(), szTop);
    }
}

TEST_F(MenuFlowTest, CentringMovesWhileAKeyIsHeldAndResets)
{
    Open("ScreenCenterImage");
    SetKey(KEY_RIGHT, true);
    Run(0.2f);
    // Shift goes down while Right is still held, so Right's release must end the movement with
    // Shift down too. Up then changes the scale and not the position.
    SetKey(KEY_LSHIFT, true);
    SetKey(KEY_RIGHT, false);
    PressKey(KEY_UP);
    const int iMoved = PREFSMAN->m_iCenterImageTranslateX;
    Run(0.2f);
    EXPECT_NEAR(iMoved, 140, 25);
    EXPECT_EQ(PREFSMAN->m_iCenterImageTranslateX, iMoved);
    EXPECT_LT(PREFSMAN->m_fCenterImageScaleY, 1);

    PressKey(KEY_SPACE);
    EXPECT_EQ(PREFSMAN->m_iCenterImageTranslateX, 0);
    EXPECT_EQ(PREFSMAN->m_fCenterImageScaleY, 1);
}
} // namespace
