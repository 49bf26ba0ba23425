/*
 * Opens the operator's and developers' pages, works them with buttons and keys, and reads the
 * texts on screen and the values left in preferences, profiles, bookkeeping and lights. The
 * fixture joins player 1, stands in for the options menu that many of these pages return to, and
 * swaps the platform hooks for a recorder, so that setting the clock only adds to a list. Tests
 * that depend on the date freeze the wall clock before they open a page, and the fixture's
 * destructor undoes both the freeze and the swap.
 */
#include "actor/BitmapText.h"
#include "arch/PlatformHooks.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "input/LightsManager.h"
#include "profile/Bookkeeper.h"
#include "profile/ProfileManager.h"
#include "rules/GameState.h"
#include "screen/ScreenManager.h"
#include "screen/operator/ScreenTest.h"
#include "support/LibraryFixture.h"
#include "support/ScreenFixture.h"
#include "widget/HelpDisplay.h"

#include <filesystem>
#include <set>
#include <utility>

using testing::Contains;
using testing::HasSubstr;
using testing::IsSupersetOf;
using testing::Not;

namespace
{
// Stands in for the system's clock, which no test may set.
struct RecordingHooks : PlatformHooks
{
    // mktime reads the fields as local time and may normalise them, which touches only this
    // by-value copy. The stored value can be compared directly with one from LocalTime.
    void SetTime(tm time) override { timesSet.push_back(std::mktime(&time)); }
    std::vector<std::time_t> timesSet;
};

std::time_t LocalTime(int iYear, int iMonth, int iDay, int iHour)
{
    std::tm time{};
    // tm counts years from 1900 and months from 0, so March 2031 becomes 131 and 2.
    time.tm_year = iYear - 1900;
    time.tm_mon = iMonth - 1;
    time.tm_mday = iDay;
    time.tm_hour = iHour;
    // -1 lets mktime work out whether daylight saving applies. The 0 left by the initialisation
    // would claim standard time and shift summer dates by an hour.
    time.tm_isdst = -1;
    return std::mktime(&time);
}

class OperatorScreensTest : public ScreenFixture
{
protected:
    OperatorScreensTest()
    {
        StandInFor("ScreenOptionsMenu");
        GAMESTATE->JoinPlayer(PLAYER_1);
    }

    ~OperatorScreensTest() override
    {
        // Members are destroyed after this body, so HOOKS stops pointing at m_Hooks while that
        // object still exists.
        HOOKS = m_pOldHooks;
        WallClock::Release();
    }

    // Settles once, after the last button. A sequence that must wait for a page to change or be
    // rebuilt has to be split into several calls.
    void PressAll(std::initializer_list<MenuButton> buttons)
    {
        for (const MenuButton button : buttons)
            Press(button);
        Settle();
    }

    RecordingHooks m_Hooks;
    // Must stay below m_Hooks, whose address it installs. The base fixture has been built with the
    // previous hooks by then, and the constructor's body already runs with the recorder.
    PlatformHooks* m_pOldHooks = std::exchange(HOOKS, &m_Hooks);
};
} // namespace

TEST_F(OperatorScreensTest, BookkeepingShowsCoinsInEveryViewUntilTheyAreCleared)
{
    WallClock::Freeze(LocalTime(2031, 3, 3, 13)); // a Monday
    for (int i = 0; i < 3; ++i)
        BOOKKEEPER->CoinInserted();
    WallClock::Freeze(LocalTime(2031, 3, 4, 1));
    BOOKKEEPER->CoinInserted();

    Open("ScreenBookkeeping");
    Press(MENU_BUTTON_LEFT);
    // Left on the first view keeps it there. Tuesday's one coin is today's and Monday's three are
    // yesterday's, and the average is 4 / 7, shown as 0.6.
    EXPECT_THAT(GetTexts(), IsSupersetOf({"Coin Data of Last 7 days", "1\n3\n0\n0\n0\n0\n0\n\n0.6\n",
                                          "Today\nYesterday\n2 days ago\n3 days ago\n4 days ago\n5 days ago\n6 days "
                                          "ago\n\nAverage\n"}));
    // The view's heading stands clear of a long system message, such as the one a change of display mode shows.
    const BitmapText* pHeading = nullptr;
    for (const Actor* pChild : GetTop().GetChildren())
        if (const auto* pText = dynamic_cast<const BitmapText*>(pChild); pText && pText->GetText().starts_with("Coin"))
            pHeading = pText;
    ASSERT_NE(pHeading, nullptr);
    const RectF message = GetSystemMessageBox("Windowed 640x480 32 color 32 texture 60Hz Vsync NoAA");
    // A box more than 200 wide shows that the message was really laid out, as an empty box could
    // pass the next check by chance.
    EXPECT_LT(message.left + 200, message.right);
    // A text's Y is taken as its middle, so half the zoomed height reaches each edge. The message
    // has to lie wholly above or wholly below the heading.
    EXPECT_TRUE(message.bottom <= pHeading->GetY() - pHeading->GetZoomedHeight() / 2 ||
                message.top >= pHeading->GetY() + pHeading->GetZoomedHeight() / 2);
    Press(MENU_BUTTON_RIGHT);
    EXPECT_THAT(GetTexts(), Contains(HasSubstr("This week: 4\n4 weeks ago: 0\n")));
    Press(MENU_BUTTON_RIGHT);
    // The weekdays start with Sunday, so the 3 stands for Monday and the 1 for Tuesday.
    EXPECT_THAT(GetTexts(), Contains("0\n3\n1\n0\n0\n0\n0\n"));
    PressAll({MENU_BUTTON_RIGHT, MENU_BUTTON_RIGHT});
    // The hours come in two columns of twelve. The coin of 1 am is the second entry of the first
    // column, and the three of 13 hours are the second entry of the other.
    EXPECT_THAT(GetTexts(),
                IsSupersetOf({"0\n1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n", "0\n3\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n"}));
    PressAll({MENU_BUTTON_START});
    EXPECT_EQ(GetTopName(), "ScreenOptionsMenu");

    Open("ScreenClearBookkeepingData");
    // Reading the file back before looking shows that the clearing reached the disk and not just
    // the memory.
    BOOKKEEPER->ReadFromDisk();
    Open("ScreenBookkeeping");
    EXPECT_THAT(GetTexts(), Contains("0\n0\n0\n0\n0\n0\n0\n\n0.0\n"));
}

TEST_F(OperatorScreensTest, TheClockCarriesOverAndIsSetOnlyFromTheLastRow)
{
    WallClock::Freeze(LocalTime(2031, 12, 1, 0));
    Open("ScreenSetTime");
    PressAll({MENU_BUTTON_RIGHT, MENU_BUTTON_BACK});
    EXPECT_EQ(GetTopName(), "ScreenOptionsMenu");

    Open("ScreenSetTime");
    EXPECT_THAT(GetTexts(), IsSupersetOf({"2031", "12", "01", "12 am"}));
    // Up on the first row stays there, so Down reaches the month, and Right takes December 2031
    // over into January 2032.
    PressAll({MENU_BUTTON_UP, MENU_BUTTON_DOWN, MENU_BUTTON_RIGHT});
    EXPECT_THAT(GetTexts(), Contains("2032"));
    // Start moves down a row. From 1 January 2032 at midnight, one day less gives 31 December
    // 2031, and one hour less gives 11 pm on the 30th.
    PressAll({MENU_BUTTON_START, MENU_BUTTON_LEFT, MENU_BUTTON_START, MENU_BUTTON_LEFT});
    EXPECT_THAT(GetTexts(), IsSupersetOf({"2031", "12", "30", "11 pm"}));
    PressAll({MENU_BUTTON_START, MENU_BUTTON_START});
    EXPECT_THAT(m_Hooks.timesSet, testing::IsEmpty());

    // The first two Starts after the hour only moved on, and nothing was set. These two bring
    // exactly one time, with the minutes and seconds still at the 0 of the frozen clock.
    PressAll({MENU_BUTTON_START, MENU_BUTTON_START});
    EXPECT_THAT(m_Hooks.timesSet, testing::ElementsAre(LocalTime(2031, 12, 30, 23)));
    EXPECT_EQ(GetTopName(), "ScreenOptionsMenu");
}

TEST_F(OperatorScreensTest, ScoresAreClearedOnlyByYesAndTheMachineKeepsItsIdentity)
{
    Profile& machine = *PROFILEMAN->GetMachineProfile();
    const CStdStr sGuid = machine.m_sGuid;
    machine.m_iTotalPlays = 7;

    // "No", Back, and the row that ends the page.
    for (const auto& buttons : {std::initializer_list<MenuButton>{MENU_BUTTON_START},
                                {MENU_BUTTON_DOWN, MENU_BUTTON_BACK},
                                {MENU_BUTTON_DOWN, MENU_BUTTON_DOWN, MENU_BUTTON_START}})
    {
        Open("ScreenConfirmClearScores");
        PressAll(buttons);
        EXPECT_EQ(GetTopName(), "ScreenOptionsMenu");
        EXPECT_EQ(machine.m_iTotalPlays, 7);
    }

    // The 7 plays are saved first, so that loading after "Yes" would bring them back if only the
    // memory had been cleared. The reference must outlive the load, since the checks below read
    // through it.
    PROFILEMAN->SaveMachineProfile();
    Open("ScreenConfirmClearScores");
    PressAll({MENU_BUTTON_DOWN, MENU_BUTTON_START});
    PROFILEMAN->LoadMachineProfile();
    EXPECT_EQ(machine.m_iTotalPlays, 0);
    EXPECT_EQ(machine.m_sGuid, sGuid);
}

TEST_F(OperatorScreensTest, AProfileIsMadeOrLostOnlyWhenAskedAndBackKeepsTheDefaults)
{
    const auto GetProfileNames = []
    {
        std::vector<CStdStr> asNames;
        PROFILEMAN->GetLocalProfileNames(asNames);
        return asNames;
    };
    const auto Answer = [&](std::initializer_list<DeviceButton> keys)
    {
        // Waits for the prompt or text entry to be on top before typing, as the keys would
        // otherwise go to the page below it.
        Settle();
        for (const DeviceButton key : keys)
            PressKey(key);
        Settle();
    };
    // No profile has this ID, which makes it easy to tell whether leaving the page wrote the
    // preference or left it alone.
    PREFSMAN->m_sDefaultLocalProfileID[PLAYER_1] = "00000007";
    Open("ScreenProfileOptions");
    EXPECT_THAT(GetTexts(), IsSupersetOf({"None", "Not set"}));

    // Nothing to delete or rename; a name entry cancelled or left empty.
    PressAll(
        {MENU_BUTTON_DOWN, MENU_BUTTON_DOWN, MENU_BUTTON_DOWN, MENU_BUTTON_START, MENU_BUTTON_DOWN, MENU_BUTTON_START});
    EXPECT_EQ(GetTopName(), "ScreenProfileOptions");
    PressAll({MENU_BUTTON_UP, MENU_BUTTON_UP, MENU_BUTTON_START});
    Answer({KEY_ESC});
    PressAll({MENU_BUTTON_START});
    Answer({KEY_ENTER});
    EXPECT_EQ(GetTopName(), "ScreenProfileOptions");
    PressAll({MENU_BUTTON_START});
    Answer({' ', ' ', KEY_ENTER});
    EXPECT_EQ(GetTopName(), "ScreenProfileOptions");
    EXPECT_THAT(GetProfileNames(), testing::IsEmpty());

    PressAll({MENU_BUTTON_START});
    Answer({'a', 'd', 'a', KEY_ENTER});
    ASSERT_EQ(GetProfileNames(), std::vector<CStdStr>{"ada"});

    // The rebuilt page keeps the cursor on the row that made the profile. "No" is the answer given first.
    PressAll({MENU_BUTTON_DOWN, MENU_BUTTON_RIGHT, MENU_BUTTON_START});
    ASSERT_EQ(GetTopName(), "ScreenPrompt");
    Answer({KEY_ENTER});
    EXPECT_EQ(GetProfileNames(), std::vector<CStdStr>{"ada"});

    // Nor can a profile be renamed to blanks.
    PressAll({MENU_BUTTON_DOWN, MENU_BUTTON_RIGHT, MENU_BUTTON_START});
    ASSERT_EQ(GetTopName(), "ScreenTextEntry");
    // The entry opens with the old name in it, so three backspaces empty "ada" before the blank is
    // typed.
    Answer({KEY_BACKSPACE, KEY_BACKSPACE, KEY_BACKSPACE, ' ', KEY_ENTER});
    EXPECT_EQ(GetProfileNames(), std::vector<CStdStr>{"ada"});

    // Four rows up from renaming is player 1's default. Right changes it on the page, and Back
    // must leave the preference as it was.
    PressAll({MENU_BUTTON_UP, MENU_BUTTON_UP, MENU_BUTTON_UP, MENU_BUTTON_UP, MENU_BUTTON_RIGHT, MENU_BUTTON_BACK});
    EXPECT_EQ(GetTopName(), "ScreenOptionsMenu");
    EXPECT_EQ(PREFSMAN->m_sDefaultLocalProfileID[PLAYER_1], "00000007");

    // Leaving by the exit row forgets a profile that is gone.
    Open("ScreenProfileOptions");
    // Up from the first row wraps round to the exit row. Leaving that way stores what the page
    // shows, and an ID without a profile becomes empty.
    PressAll({MENU_BUTTON_UP, MENU_BUTTON_START});
    EXPECT_EQ(GetTopName(), "ScreenOptionsMenu");
    EXPECT_EQ(PREFSMAN->m_sDefaultLocalProfileID[PLAYER_1], "");
}

// As when a theme opens with them, before anybody has joined: either side's buttons work them.
TEST_F(OperatorScreensTest, TheOperatorsPagesTakeKeysWhenNobodyHasJoined)
{
    GAMESTATE->Reset();
    Open("ScreenBookkeeping");
    Press(MENU_BUTTON_RIGHT);
    EXPECT_THAT(GetTexts(), Contains("Coin Data of Last 52 weeks"));

    GAMESTATE->Reset();
    Open("ScreenProfileOptions");
    PressAll({MENU_BUTTON_DOWN, MENU_BUTTON_DOWN});
    Press(MENU_BUTTON_START, PLAYER_2);
    Settle();
    EXPECT_EQ(GetTopName(), "ScreenTextEntry");
}

TEST_F(OperatorScreensTest, ReloadingTheSongsTellsWhatItLeftOutAsTheFirstStartDoes)
{
    StandInFor("ScreenTitleMenu");
    // Case twins of a song and of a group, and a group that no path can reach.
    for (const char* szSong : {"G/S01", "G/s01", "H/One", "h/Two", "P\\Q/S"})
    {
        m_Root.WriteFile(FormatString("Songs/%s/song.vk", szSong), TestChart{"Medium"}.ToText());
        m_Root.WriteFile(FormatString("Songs/%s/music.wav", szSong), MakeSilence(1));
    }
    // The first pass leaves out G/s01 as the one song, and h and P\Q as the two groups. The second
    // pass runs after these are deleted and so has nothing to report.
    for (const char* szText : {"Left out of the library: 1 song and 2 groups. log.txt has the reasons.", ""})
    {
        Open("ScreenReloadSongs");
        Settle();
        EXPECT_EQ(GetTopName(), "ScreenTitleMenu");
        EXPECT_EQ(SCREENMAN->GetSystemMessage(), szText);
        // Lets the message run out, so that the empty text expected in the second pass cannot be
        // confused with a message that was never replaced.
        Run(10);
        ASSERT_EQ(SCREENMAN->GetSystemMessage(), "");
        for (const char* szTwin : {"Songs/G/s01", "Songs/h", "Songs/P\\Q"})
            std::filesystem::remove_all(m_Root.GetPath(szTwin));
    }
}

TEST_F(OperatorScreensTest, ResettingOptionsRestoresTheMachinesDefaults)
{
    // Both values differ from the defaults checked below, so neither check can pass without the
    // reset.
    PREFSMAN->m_iCoinsPerCredit = 5;
    PREFSMAN->m_bCaution = true;
    Open("ScreenConfirmResetOptions");
    PressAll({MENU_BUTTON_DOWN, MENU_BUTTON_START});
    EXPECT_EQ(PREFSMAN->m_iCoinsPerCredit, 1);
    EXPECT_FALSE(PREFSMAN->m_bCaution);
}

TEST_F(OperatorScreensTest, TheInputAndLightsTestsNameWhatTheySee)
{
    Open("ScreenTestInput");
    // Both keys are held at once: one without a mapping, and one that is a controller's button and
    // a menu button at the same time.
    SetKey('x', true);
    SetKey(KEY_LEFT, true);
    EXPECT_THAT(GetTexts(), Contains("Key x  (not mapped)\n Key left  (Controller 1 Left)  (MenuLeft)"));

    Open("ScreenTestLights");
    EXPECT_EQ(LIGHTSMAN->GetLightsMode(), LIGHTSMODE_TEST);
    EXPECT_THAT(GetTexts(), Contains(HasSubstr("\ncontroller 2 light ")));
}

TEST_F(OperatorScreensTest, EachOfTheDevelopersPagesNamesItsKeysAndTheShellAddsItsOwn)
{
    // Every tip of the page's help, shown in turn over half a minute.
    const auto ReadTips = [](const Screen& page)
    {
        const HelpDisplay* pHelp = nullptr;
        for (const Actor* pChild : page.GetChildren())
            pHelp = pHelp ? pHelp : dynamic_cast<const HelpDisplay*>(pChild);
        std::set<std::string> asTips;
        // 60 updates of half a second make the 30 seconds, and the set keeps a tip that comes
        // round again only once. A page without a help display gives an empty set.
        for (int i = 0; pHelp && i < 60; ++i)
        {
            asTips.insert(pHelp->GetShownTip());
            SCREENMAN->Update(0.5f);
        }
        return asTips;
    };
    const auto Tip = [](const char* szKeys) { return Contains(HasSubstr(szKeys)); };
    const auto SHELL_TIP = Tip("F10: sound test");
    for (const auto& [szPage, szKeys] : {std::pair("ScreenSandbox", "empty page"),
                                         {"ScreenTestSound", "1 to 5 chooses a sound"},
                                         {"ScreenTestFonts", "Q, W, E, R, T: font"}})
    {
        Open(szPage);
        EXPECT_THAT(ReadTips(GetTop()), testing::AllOf(Tip(szKeys), Not(SHELL_TIP))) << szPage;
    }

    Open("ScreenTest");
    const auto& shell = GetTop<ScreenTest>();
    // The same empty page was read on its own above, without the shell's tip; hosted, it must show
    // both. The hosted page is asked for anew after F11 because that key puts another in its
    // place.
    EXPECT_THAT(ReadTips(shell.GetHostedPage()), testing::AllOf(Tip("empty page"), SHELL_TIP));
    PressKey(KEY_F11);
    EXPECT_THAT(ReadTips(shell.GetHostedPage()), testing::AllOf(Tip("] \\ [: top, middle, bottom"), SHELL_TIP));
}

TEST_F(OperatorScreensTest, TheDevelopersScreensFindTheirSoundsAndFonts)
{
    Open("ScreenTestSound");
    for (const char key : {'2', 'l', 'p', 'p', 's'})
        PressKey(key);
    Run();
    EXPECT_THAT(GetTexts(), Contains(HasSubstr("\nStopped\nLoop\n(none playing)\n^^^^^^")));

    Open("ScreenTestFonts");
    for (const char key : std::string_view("qertw4/]z"))
        PressKey(key);
    EXPECT_THAT(GetTexts(), Contains("WAAI\nWAAI"));

    StandInFor("ScreenTitleMenu");
    Open("ScreenTest");
    // The function keys change pages within the shell, and Esc then leaves the shell itself.
    for (const DeviceButton key : {KEY_F10, KEY_F11, KEY_F12, KEY_ESC})
        PressKey(key);
    EXPECT_EQ(GetTopName(), "ScreenTitleMenu");
}
