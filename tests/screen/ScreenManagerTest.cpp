/*
 * Drives the screen manager with probe screens and checks how screens are loaded, stacked,
 * replaced and told of messages and input, then how system messages, credits, prompts and text
 * entry behave. Most tests start from OpenProbe, push or open something over it, let frames run
 * and look at what was received or shown. SCREENMAN, PREFSMAN and GAMESTATE are shared by all of
 * this, so preferences are set before the call that reads them.
 */
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "display/CoreDisplay.h"
#include "input/InputFilter.h"
#include "rules/CoinMode.h"
#include "rules/GameState.h"
#include "rules/Premium.h"
#include "screen/ScreenInput.h"
#include "screen/ScreenPrompt.h"
#include "screen/ScreenSystemLayer.h"
#include "screen/ScreenTextEntry.h"
#include "screen/operator/LibraryNotice.h"
#include "song/SongManager.h"
#include "support/LibraryFixture.h"
#include "support/ScreenFixture.h"

#include <algorithm>
#include <functional>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
class ScreenManagerTest : public ScreenFixture
{
protected:
    ScreenProbe& OpenProbe()
    {
        // The odd capitals are on purpose: the class has to be found whatever the case of its
        // name. What the probe received while opening is cleared, so a test sees only what it
        // caused itself.
        Open("screenPROBE");
        GetTop<ScreenProbe>().received.clear();
        return GetTop<ScreenProbe>();
    }
};

TEST_F(ScreenManagerTest, MessagesArriveByDelayThenByOrderAndOneFrameLate)
{
    ScreenProbe& probe = OpenProbe();
    probe.PostScreenMessage(103, 0.5f);
    probe.PostScreenMessage(104, 0.5f);
    probe.PostScreenMessage(105, 0.1f);
    probe.PostScreenMessage(102, 0.4f);
    probe.PostScreenMessage(101);
    // Takes 105 out by its number. It was due second, after 101, and must not arrive at all.
    probe.ClearMessageQueue(105);

    // A whole second is longer than any of the delays, yet only 101, which had none, arrives. The
    // others run out in this update and are delivered in the next one.
    probe.Update(1);
    EXPECT_THAT(probe.received, ElementsAre(101));
    probe.received.clear();
    probe.PostScreenMessage(100);
    probe.Update(0.01f);
    // 100 was posted last but has no delay, so it comes first. Then comes 102 with 0.4, then 103
    // and 104, which share 0.5 and keep the order in which they were posted.
    EXPECT_THAT(probe.received, ElementsAre(100, 102, 103, 104));
}

TEST_F(ScreenManagerTest, AnUnknownClassIsFatal)
{
    AddMetrics("[Mine]\nClass=Nothing");
    // The error has to come out of SetNewScreen itself, since no frame is run here.
    EXPECT_THAT([] { SCREENMAN->SetNewScreen("Mine"); },
                testing::ThrowsMessage<std::exception>(HasSubstr("Invalid Screen class name 'Nothing'")));
}

TEST_F(ScreenManagerTest, AnEmptyScreenNameSaysWhichMetricLeftItEmpty)
{
    AddMetrics("[Mine]\nClass=\n[Left]\nNextScreen=\n");
    // There are two ways to end up without a class: the screen's own Class metric is empty, or the
    // metric that should name the next screen is. Each message must name the section and metric at
    // fault.
    const std::pair<std::function<void()>, const char*> CASES[] = {
        {[] { SCREENMAN->SetNewScreen("Mine"); },
         "Invalid Screen class name '': the theme's Mine::Class names no class"},
        {[] { SCREENMAN->SetNewScreenNamedBy("Left", "NextScreen"); },
         "Invalid Screen class name '': the theme's Left::NextScreen is empty"},
    };
    for (const auto& [Go, szMessage] : CASES)
        EXPECT_THAT(Go, testing::ThrowsMessage<std::exception>(HasSubstr(szMessage)));
}

TEST_F(ScreenManagerTest, ABranchIsNeverShownEvenAsTheFirstScreen)
{
    StandInFor("Target");
    // Condition A is false and B is true, so the branch takes NextScreenB.
    AddMetrics("[Fork]\nClass=ScreenBranch\nChoices=a,b\nConditionA=false\nConditionB=true\nNextScreenB=screen,Target");
    for (const bool bDelayed : {false, true})
    {
        PREFSMAN->m_bDelayedScreenLoad = bDelayed;
        Open("Fork");
        EXPECT_EQ(GetTopName(), "Target");
        // Puts an ordinary screen on top again, so the second way of loading starts from the same
        // place as the first.
        OpenProbe();
    }
}

TEST_F(ScreenManagerTest, ScreensThatSendEachOtherRoundUnseenAreFatal)
{
    // Branches leave in their constructors; a passed-over notice leaves in its first update, before it is drawn.
    AddMetrics("[Ping]\nClass=ScreenBranch\nChoices=a\nConditionA=true\nNextScreenA=screen,Pong\n"
               "[Pong]\nFallback=Ping\nNextScreenA=screen,Ping\n"
               "[Way]\nClass=ScreenCaution\nNextScreen=There\n"
               "[There]\nClass=ScreenCaution\nNextScreen=Back\n"
               "[Back]\nClass=ScreenCaution\nNextScreen=There");
    // Pong takes its class, choice and condition from Ping by Fallback and changes only where it
    // leads. Both ways of loading have to notice the loop, whether the next screen is loaded at
    // once or later.
    for (const bool bDelayed : {false, true})
    {
        PREFSMAN->m_bDelayedScreenLoad = bDelayed;
        // Way leads into its loop without being part of it: Way goes to There, There to Back and
        // Back to There. The message therefore begins at There.
        for (const auto& [szFirst, szLoop] :
             {std::pair{"Ping", "Ping -> Pong -> Ping"}, std::pair{"Way", "There -> Back -> There"}})
        {
            const auto Go = [&]
            {
                SCREENMAN->SetNewScreen(szFirst);
                // The call alone doesn't reach every loop, since a notice leaves only when it is
                // updated, so frames have to run inside the checked function too.
                Run(1);
            };
            EXPECT_THAT(Go, testing::ThrowsMessage<std::exception>(HasSubstr(
                                std::string("screens go round in a loop, each leaving before it is shown: ") + szLoop)))
                << szFirst << " " << bDelayed;
            // The error leaves the manager in the middle of a change; a probe gives the next case
            // a screen to start from.
            OpenProbe();
        }
    }
}

TEST_F(ScreenManagerTest, AScreenPassedOverAgainAndAgainIsNoLoopWhileAnotherShows)
{
    StandInFor("Shown");
    AddMetrics("[Passed]\nClass=ScreenCaution\nNextScreen=Shown");
    // Passed is left unseen thirty times, but Shown is on screen in between, so the count of
    // unseen screens has to start again each time.
    for (int i = 0; i < 30; ++i)
        Open("Passed");
    EXPECT_EQ(GetTopName(), "Shown");
}

TEST_F(ScreenManagerTest, AScreenWaitingToBeReplacedIsNotUpdated)
{
    struct Watched : Screen
    {
        Watched(bool& bUpdated) : Screen("Watched"), m_bUpdated(bUpdated) {}
        void Update(float) override { m_bUpdated = true; }
        // Refers to a variable of the test, because the screen itself is gone by the time the
        // result is checked.
        bool& m_bUpdated;
    };
    bool bUpdated = false;
    SCREENMAN->PushScreen(std::make_unique<Watched>(bUpdated));

    PREFSMAN->m_bDelayedScreenLoad = true;
    // With delayed loading this only asks for a screen. The name stands for nothing that exists
    // here, and the next Open puts another in its place before it is loaded.
    SCREENMAN->SetNewScreen("NeverLoaded");
    Open("ScreenProbe");
    EXPECT_FALSE(bUpdated);
}

TEST_F(ScreenManagerTest, EachPopDeliversItsOwnMessagesInOrder)
{
    ScreenProbe& bottom = OpenProbe();
    // The message given with a push is kept until that screen is popped. The second push below
    // gives none, which shows as MSG_None.
    SCREENMAN->PushScreen("ScreenProbe", 120);
    ScreenProbe& middle = GetTop<ScreenProbe>();
    SCREENMAN->PushScreen(std::make_unique<ScreenProbe>("PopUp"));

    SCREENMAN->PopScreen(101);
    // Middle lost the focus when the pop-up came. The message of the pop arrives before the focus
    // is back, and the message of the push after it.
    EXPECT_THAT(middle.received, ElementsAre(MSG_LoseFocus, 101, MSG_GainFocus, MSG_None));
    SCREENMAN->PopScreen(102);
    // Bottom gets 120, which was given when middle was pushed, and nothing of the pop-up's. From
    // here on the reference to middle is no longer valid.
    EXPECT_THAT(bottom.received, ElementsAre(MSG_LoseFocus, 102, MSG_GainFocus, 120));
}

TEST_F(ScreenManagerTest, AButtonHeldFromAnEarlierScreenRepeatsToNobodyUntilReleased)
{
    struct Listener : Screen
    {
        Listener() : Screen("Listener") {}
        void Input(const ScreenInput& input) override
        {
            // Changes of level are left out, so the list holds only presses, repeats and releases,
            // and its places can be checked one by one.
            if (input.type != IET_LEVEL_CHANGED)
                heard.push_back(input.type);
        }
        std::vector<InputEventType> heard;
    };
    const auto Push = []
    {
        SCREENMAN->PushScreen(std::make_unique<Listener>());
        // The pointer is good only while the screen is on the stack, so pSecond must not be used
        // after the pop below.
        return &GetTop<Listener>();
    };
    const auto Repeats = [](const Listener* pScreen)
    { return std::ranges::count_if(pScreen->heard, [](InputEventType t) { return t == IET_SLOW_REPEAT; }); };

    OpenProbe();
    const Listener* pFirst = Push();
    SetKey('x', true);
    Run(0.5f);
    EXPECT_GT(Repeats(pFirst), 0);

    // Held into a pushed screen and back out of it again.
    const Listener* pSecond = Push();
    Run(0.5f);
    EXPECT_THAT(pSecond->heard, IsEmpty());
    SCREENMAN->PopScreen();
    // Remembers how much was heard up to now, so the checks below can tell new events from old
    // ones.
    const size_t iHeardBefore = pFirst->heard.size();
    Run(0.5f);
    EXPECT_EQ(pFirst->heard.size(), iHeardBefore);

    // Pressed again, it is the top screen's.
    SetKey('x', false);
    SetKey('x', true);
    Run(0.5f);
    // The first new event is the release of the old press, then comes a fresh press, and only
    // after that may the button repeat again.
    EXPECT_EQ(pFirst->heard.at(iHeardBefore), IET_RELEASE);
    EXPECT_EQ(pFirst->heard.at(iHeardBefore + 1), IET_FIRST_PRESS);
    EXPECT_EQ(pFirst->heard.back(), IET_SLOW_REPEAT);
}

TEST_F(ScreenManagerTest, LeavingTheSystemMenusSavesThePreferences)
{
    StandInFor("ScreenOptionsMenu");
    StandInFor("ScreenSoundOptions");
    Open("ScreenOptionsMenu");
    Open("ScreenSoundOptions");
    // Going from one system menu to another saves nothing yet. The file is written on the way to a
    // screen that isn't one of them.
    EXPECT_FALSE(m_Root.Exists("Data/Torvell.ini"));
    Open("ScreenProbe");
    EXPECT_TRUE(m_Root.Exists("Data/Torvell.ini"));
}

TEST(LibraryNotice, WhatWasLeftOutIsCountedInWords)
{
    for (const auto& [iSongs, iGroups, iPackages, iMusic, szText] : {
             // The first entry gives the type of the tuple, and the plain braces after it take
             // theirs from it. Kinds with a count of zero are left out, so 0, 0, 2, 1 names only
             // packages and music files. One takes the singular, and "and" stands before the last
             // kind.
             std::tuple{0, 0, 0, 0, ""},
             {1, 0, 0, 0, "Left out of the library: 1 song. log.txt has the reasons."},
             {0, 1, 0, 0, "Left out of the library: 1 group. log.txt has the reasons."},
             {0, 0, 2, 1,
              "Left out of the library: 2 packages and 1 music file outside a song folder. log.txt has the "
              "reasons."},
             {3, 2, 1, 2,
              "Left out of the library: 3 songs, 2 groups, 1 package and 2 music files outside a song folder. "
              "log.txt has the reasons."},
         })
        EXPECT_EQ(DescribeWhatWasLeftOut(iSongs, iGroups, iPackages, iMusic), szText);
}

TEST_F(ScreenManagerTest, APlayerIsToldOnceWhatStartUpLeftOutOfTheLibrary)
{
    for (const char* szSong : {"Fine", "Silent"})
    {
        m_Root.WriteFile(FormatString("Songs/Group/%s/song.vk", szSong), TestChart{"Medium"}.ToText());
        m_Root.WriteFile(FormatString("Songs/Group/%s/music.wav", szSong), MakeSilence(1));
    }
    // Writes over the good music of one song with something that can't be read as sound, so that
    // one song of the two is left out.
    m_Root.WriteFile("Songs/Group/Silent/music.wav", "not a sound");
    SONGMAN->Reload();
    OpenProbe();
    // Reading the library alone tells the player nothing; that waits for the call below.
    EXPECT_EQ(SCREENMAN->GetSystemMessage(), "");

    // The number of packages is passed in, while the song comes from what the library counted
    // itself.
    TellWhatWasLeftOut(2);
    Run(1);
    EXPECT_EQ(SCREENMAN->GetSystemMessage(),
              "Left out of the library: 1 song and 2 packages. log.txt has the reasons.");
    // Seven seconds in all after it was told, the message has gone by itself.
    Run(6);
    EXPECT_EQ(SCREENMAN->GetSystemMessage(), "");

    // The song is left out once more, then mended and read again. Only the last reading may count,
    // so with no packages either there is nothing to tell.
    SONGMAN->Reload();
    m_Root.WriteFile("Songs/Group/Silent/music.wav", MakeSilence(1));
    SONGMAN->Reload();
    TellWhatWasLeftOut(0);
    Run(1);
    EXPECT_EQ(SCREENMAN->GetSystemMessage(), "");
}

TEST_F(ScreenManagerTest, ASystemMessageOfAnyLengthStaysOnTheScreenWhole)
{
    OpenProbe();
    SCREENMAN->SystemMessage("Short");
    Run(1);
    // The box of a message of one line is the measure for the longer ones below.
    const RectF shortBox = SCREENMAN->GetSystemMessageBox();

    // Broken into lines between words, and squeezed where a word alone is too wide.
    for (const auto& [sText, bMoreLines] : {
             // The first text has spaces to break at. The 120 letters of the second have none, so
             // it stays one line and is squeezed. The third needs both, as its long word is too
             // wide even on a line of its own.
             std::pair{CStdStr("Couldn't save Annabelle123's stats, Christopher1's stats (see log.txt); Annabelle123's "
                               "stats, Christopher1's stats wait for their cards"),
                       true},
             std::pair{CStdStr(std::string(120, 'W')), false},
             std::pair{CStdStr("Words " + std::string(200, 'x') + " and more words after the long one"), true},
         })
    {
        SCREENMAN->SystemMessage(sText);
        Run(1);
        // The message keeps its text as it was given, without the line breaks it is shown with.
        EXPECT_EQ(SCREENMAN->GetSystemMessage(), sText);
        const RectF box = SCREENMAN->GetSystemMessageBox();
        EXPECT_GE(box.left, 0) << sText;
        // The margin on the right must be at least as wide as on the left: a box that begins at 10
        // has to end 10 or more before the edge.
        EXPECT_LE(box.right, CoreDisplay::VIRTUAL_WIDTH - box.left) << sText;
        // The first line stays where a message of one line stands, clear of what is above it.
        EXPECT_NEAR(box.top, shortBox.top, 0.5f) << sText;
        // One unit of play keeps rounding from counting as a new line.
        EXPECT_EQ(box.bottom > shortBox.bottom + 1, bMoreLines) << sText;
    }
}

TEST_F(ScreenManagerTest, CreditsShowWholeCreditsAndSpareCoins)
{
    PREFSMAN->m_iCoinMode = COIN_PAY;
    // At three coins a credit, four coins are one credit and one spare coin of three. Two coins
    // make no whole credit, so the fraction stands alone, while no coins at all show as 0.
    for (const auto& [iPrice, iCoins, szText] :
         {std::tuple{3, 4, "CREDITS  1  1/3"}, {1, 0, "CREDITS  0"}, {3, 2, "CREDITS  2/3"}})
    {
        PREFSMAN->m_iCoinsPerCredit = iPrice;
        GAMESTATE->m_iCoinCount = iCoins;
        EXPECT_EQ(ScreenSystemLayer::GetCreditsText(PLAYER_2), szText);
    }
}

TEST_F(ScreenManagerTest, JoiningCostsACreditButForTheSecondPlayerOfAJointPremium)
{
    PREFSMAN->m_iCoinMode = COIN_PAY;
    PREFSMAN->m_iCoinsPerCredit = 2;
    PREFSMAN->m_iPremium = PREMIUM_JOINT;
    const auto Join = [](PlayerNumber pn, InputEventType type = IET_FIRST_PRESS) {
        // Only the type, the player and the button are filled in; the other parts of the input are
        // left at their defaults.
        return Screen::HandleJoinInput({{}, type, {}, {pn, MENU_BUTTON_START}, {}});
    };

    // One coin of the two needed is refused. With two coins a release is still refused and costs
    // nothing, and only the press joins.
    GAMESTATE->m_iCoinCount = 1;
    EXPECT_FALSE(Join(PLAYER_1));
    GAMESTATE->m_iCoinCount = 2;
    EXPECT_FALSE(Join(PLAYER_1, IET_RELEASE));
    EXPECT_TRUE(Join(PLAYER_1));
    // Player 1 has used both coins, so player 2 can get in only because the joint premium lets the
    // second player join on the same credit.
    EXPECT_TRUE(Join(PLAYER_2));
    EXPECT_EQ(GAMESTATE->m_iCoinCount, 0);
}

TEST_F(ScreenManagerTest, APromptIgnoresBackAndReportsItsAnswer)
{
    ScreenProbe& probe = OpenProbe();
    GAMESTATE->JoinPlayer(PLAYER_1);
    std::string sCalls;
    SCREENMAN->Prompt(
        120, "Sure?", PROMPT_YES_NO, ANSWER_NO, [&] { sCalls += "yes"; }, [&] { sCalls += "no"; });
    Settle();

    // Escape does nothing, Left moves from No to Yes and the first Enter answers. The second Enter
    // comes while the prompt is leaving and must not answer again, so "yes" is added once.
    for (const DeviceButton key : {KEY_ESC, KEY_LEFT, KEY_ENTER, KEY_ENTER})
        PressKey(key);
    Settle();
    EXPECT_EQ(sCalls, "yes");
    EXPECT_EQ(ScreenPrompt::s_LastAnswer, ANSWER_YES);
    // The screen below gets the number given to the prompt after the answer is taken.
    EXPECT_EQ(probe.received.back(), 120);

    // An OK has no choice to change, and counts as no.
    SCREENMAN->Prompt(
        MSG_None, "Done.", PROMPT_OK, ANSWER_YES, [&] { sCalls += "yes"; }, [&] { sCalls += "no"; });
    Settle();
    for (const DeviceButton key : {KEY_LEFT, KEY_RIGHT, KEY_ENTER})
        PressKey(key);
    Settle();
    // Yes was given as the answer to start with, but an OK runs the function for no, which adds
    // "no" to the "yes" from before.
    EXPECT_EQ(sCalls, "yesno");
    EXPECT_EQ(ScreenPrompt::s_LastAnswer, ANSWER_NO);
}

TEST_F(ScreenManagerTest, TextEntryTypesErasesAndCancels)
{
    OpenProbe();
    CStdStr sGiven;
    SCREENMAN->TextEntry(MSG_None, "Name?", "é", [&](const CStdStr& s) { sGiven = s; });
    Settle();
    // The accented letter is two bytes in UTF-8 but has to go with one Backspace. The second
    // Backspace finds nothing to erase, and Delete must not type a character.
    for (const DeviceButton key : std::initializer_list<DeviceButton>{KEY_BACKSPACE, KEY_BACKSPACE, KEY_DEL, 'b'})
        PressKey(key);
    SetKey(KEY_RSHIFT, true);
    PressKey('a');
    PressKey('1');
    SetKey(KEY_RSHIFT, false);
    PressKey(KEY_ENTER);
    Settle();
    // After the plain b, Shift makes A of a and an exclamation mark of 1.
    EXPECT_EQ(sGiven, "bA!");

    SCREENMAN->TextEntry(MSG_None, "Name?", "old", [&](const CStdStr& s) { sGiven = s; });
    Settle();
    PressKey(KEY_ESC);
    // Escape doesn't call the function, so the earlier answer stays, while the answer kept by the
    // class is emptied.
    EXPECT_EQ(sGiven, "bA!");
    EXPECT_TRUE(ScreenTextEntry::s_bCancelledLast);
    EXPECT_THAT(ScreenTextEntry::s_sLastAnswer, IsEmpty());
}

// Keys that come faster than frames, as from a fast typist or a program typing, each keep the Shift of their own time.
TEST_F(ScreenManagerTest, TextEntryTakesShiftAsEachKeyWentDown)
{
    OpenProbe();
    CStdStr sGiven;
    SCREENMAN->TextEntry(MSG_None, "Name?", "", [&](const CStdStr& s) { sGiven = s; });
    Settle();

    // Hands the key straight to the input filter with the time of the call. No frame runs in
    // between, so all the keys below wait together.
    const auto Key = [](DeviceButton key, bool bDown) {
        INPUTFILTER->ButtonPressed({DEVICE_KEYBOARD, key, bDown ? 1.0f : 0.0f, CoreTimer()}, bDown);
    };
    const auto Shifted = [&](DeviceButton key)
    {
        Key(KEY_LSHIFT, true);
        Key(key, true);
        Key(key, false);
        Key(KEY_LSHIFT, false);
    };
    // The keys with Shift give %A%B!@. The 5 comes twice, so a second press within the same frame
    // must count too.
    for (const DeviceButton key : {'5', 'a', '5', 'b', '1', '2'})
        Shifted(key);
    // Rolled: Shift goes up while A is still down, and B goes down before A is up; then the right Shift.
    Key(KEY_LSHIFT, true);
    Key('a', true);
    // A went down with Shift and B after it was let go, so they give A and b, whatever is held
    // when they come up.
    Key(KEY_LSHIFT, false);
    Key('b', true);
    Key('a', false);
    Key('b', false);
    Key(KEY_RSHIFT, true);
    // The right Shift has to work like the left one: 3 becomes # although Shift is up again before
    // the key is.
    Key('3', true);
    Key(KEY_RSHIFT, false);
    Key('3', false);
    // One run takes in all the waiting keys, long after the last Shift went up. Looking at Shift
    // only now would give every key without it.
    Run();
    PressKey(KEY_ENTER);
    EXPECT_EQ(sGiven, "%A%B!@Ab#");
}
} // namespace
