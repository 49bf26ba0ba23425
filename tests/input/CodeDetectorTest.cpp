/*
 * Feeds presses into the input queue and checks which codes they complete, then how completed
 * codes change a player's options. Press stamps its buttons in order, with no pause between them,
 * and the detector looks back over what the queue remembers. A match uses up its presses, so the
 * order of the checks matters, and each case needs presses of its own.
 */
#include "rules/CodeDetector.h"

#include "InputFixture.h"
#include "input/InputQueue.h"

using namespace testing;

namespace
{
constexpr GameButton L = DANCE_BUTTON_LEFT, R = DANCE_BUTTON_RIGHT, U = DANCE_BUTTON_UP, D = DANCE_BUTTON_DOWN;

void Press(const std::vector<GameButton>& buttons)
{
    for (GameButton button : buttons)
        INPUTQUEUE->RememberInput({GAME_CONTROLLER_1, button});
}
} // namespace

using CodeDetectorTest = InputFixture;

TEST_F(CodeDetectorTest, EachKindOfCodeMatchesItsPressesOnce)
{
    const struct
    {
        const char* szCode;
        std::vector<GameButton> presses;
        bool bEntered;
    } cases[] = {
        {"up,DOWN", {U, U, D}, true},
        {"Up,Down", {D, U}, false},
        {"Up,Down", {U, D, L}, false},
        {"Up,Up,Up", {U, U}, false},
        {"Left+Right", {R, U, L}, true},
        {"Left+Right", {L, L}, false},
        {"Left-Up", {U}, true},
        {"Right-Up", {R, U}, false},
        {"Up", {U}, false},
        {"Up,Sideways", {U}, false},
        {"", {U}, false},
    };
    // Left stays held through all the cases: it completes "Left-Up", while "Right-Up" fails
    // because Right was pressed but is not held.
    INPUTFILTER->ButtonPressed(OnKeyboard(KEY_LEFT), true);
    for (const auto& [szCode, presses, bEntered] : cases)
    {
        // The queue starts empty, so presses of an earlier case cannot complete this code.
        SCOPED_TRACE(szCode);
        *INPUTQUEUE = InputQueue();
        CodeItem code;
        code.Load(szCode);
        // A wider time window keeps a slow machine from failing the test.
        code.fMaxSecondsBack *= 100;
        Press(presses);

        // Other controllers are asked first, while the presses are still there to be matched;
        // afterwards the true match consumes them.
        EXPECT_FALSE(code.EnteredCode(GAME_CONTROLLER_INVALID) || code.EnteredCode(GAME_CONTROLLER_2));
        EXPECT_EQ(code.EnteredCode(GAME_CONTROLLER_1), bEntered);
        EXPECT_FALSE(code.EnteredCode(GAME_CONTROLLER_1));
    }
    EXPECT_THAT(root.GetLog(), HasSubstr("The code 'Up' is less than 2 buttons"));
    EXPECT_THAT(root.GetLog(), HasSubstr("'Up,Sideways' contains an unrecognized button 'Sideways'"));
}

TEST_F(CodeDetectorTest, OldPressesDoNotCount)
{
    const std::vector buttons{L, R};
    Press({L});
    SleepMicroseconds(100'000);
    Press({R});
    EXPECT_FALSE(INPUTQUEUE->AllPressedRecently(GAME_CONTROLLER_1, buttons, 0.09f));
    EXPECT_FALSE(INPUTQUEUE->MatchesSequence(GAME_CONTROLLER_1, buttons, 0.09f));

    // With these, 17 presses have been made. Left, the oldest, has dropped out while Right is
    // still remembered; the window of 100 seconds rules out age as the cause.
    Press(std::vector(15, U));
    EXPECT_FALSE(INPUTQUEUE->AllPressedRecently(GAME_CONTROLLER_1, buttons, 100));
    EXPECT_TRUE(INPUTQUEUE->AllPressedRecently(GAME_CONTROLLER_1, std::vector{R}, 100));
}

TEST_F(CodeDetectorTest, OptionCodesChangeThePlayersOptions)
{
    game.theme.AddMetrics("[CodeDetector]\nNextScrollSpeed=Up,Up\nPreviousScrollSpeed=Down,Down\nDark=Left,Left\n"
                          "Hidden=Left,Left\nCancelAll=Right,Right\n");
    CodeDetector::LoadCodes();
    TestGame::Start();
    PREFSMAN->m_sDefaultModifiers = "3x";
    GAMESTATE->m_PlayerOptions[PLAYER_1].FromString("1.25x");

    // 1.25x is not a step of its own, so going up starts at 0.5x, and going down from there wraps
    // to 6x. Dark and Hidden share a code, but the first match takes the presses, so only Dark
    // toggles. CancelAll returns to the default 3x.
    const std::pair<GameButton, const char*> steps[] = {{U, "0.5x"}, {D, "6x"},         {D, "5.5x"}, {L, "5.5x, Dark"},
                                                        {L, "5.5x"}, {L, "5.5x, Dark"}, {R, "3x"},   {U, "3.5x"}};
    for (const auto& [button, szOptions] : steps)
    {
        Press({button, button});
        EXPECT_TRUE(CodeDetector::DetectAndAdjustMusicOptions(GAME_CONTROLLER_1));
        EXPECT_EQ(GAMESTATE->m_PlayerOptions[PLAYER_1].GetString(), szOptions);
    }
    EXPECT_FALSE(CodeDetector::DetectAndAdjustMusicOptions(GAME_CONTROLLER_1));
}
