#include "actor/Banner.h"
#include "core/PrefsManager.h"
#include "rules/CoinMode.h"
#include "rules/GameManager.h"
#include "rules/GameState.h"
#include "song/Character.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/Steps.h"
#include "song/UnlockSystem.h"
#include "support/LibraryFixture.h"
#include "support/ScreenFixture.h"
#include "widget/GroupList.h"
#include "widget/MusicBannerWheel.h"

using testing::Contains;
using testing::HasSubstr;

namespace
{
class OtherSelectionScreensTest : public ScreenFixture
{
protected:
    OtherSelectionScreensTest()
    {
        for (const char* szScreen :
             {"ScreenSelectStyle", "ScreenSelectMusic", "ScreenSelectCourse", "ScreenStage", "ScreenTitleMenu"})
            StandInFor(szScreen);
        Join("single");
    }

    // Reset comes first, as it would undo the rest. The style is looked up in the current game,
    // which therefore has to survive the reset.
    static void Join(const char* szStyle, PlayMode mode = PLAY_MODE_REGULAR, PlayerNumber pn = PLAYER_1)
    {
        GAMESTATE->Reset();
        GAMESTATE->JoinPlayer(pn);
        GAMESTATE->m_pCurStyle = GameManager::GameAndStringToStyle(GAMESTATE->m_pCurGame, szStyle);
        GAMESTATE->m_PlayMode = mode;
    }

    // Each is "Group/Title", and has a background and two charts for one pad.
    void WriteSongs(const std::vector<std::string>& asSongs)
    {
        for (const std::string& sSong : asSongs)
        {
            const std::string sDir = "Songs/" + sSong + "/";
            m_Root.WriteFile(sDir + "song.vk", "#TITLE:" + sSong.substr(sSong.find('/') + 1) +
                                                   ";#MUSIC:music.wav;#BACKGROUND:back.bmp;#BPMS:0=120;" +
                                                   TestChart{"Easy", 2}.ToText() + TestChart{"Hard", 8, 8}.ToText());
            m_Root.WriteFile(sDir + "music.wav", MakeSilence(1));
            m_Root.WriteFile(sDir + "back.bmp", MakePicture(16, 12));
        }
        // Reloads once all files are written. Songs of earlier calls are still on disk, so
        // repeated calls make the library grow.
        SONGMAN->Reload();
    }

    // The tests look for the new character at the end of the list, which "Zed" reaches by its
    // name.
    void AddCharacter(const std::string& sName)
    {
        m_Root.WriteFile("Characters/" + sName + "/character.ini", "[Character]\nLevel1Attack1=" + sName + "\n");
        GAMESTATE->ReloadCharacters();
    }

    // A hidden frame hides whatever is under it, so its children are not visited. A banner without
    // a texture shows nothing and adds 0, but its children, if it is a frame, still count.
    static int CountShownBanners(const Actor& actor)
    {
        if (actor.GetHidden())
            return 0;
        const auto* pBanner = dynamic_cast<const Banner*>(&actor);
        int iCount = pBanner && pBanner->GetTexture() ? 1 : 0;
        if (const auto* pFrame = dynamic_cast<const ActorFrame*>(&actor))
            for (const Actor* pChild : pFrame->GetChildren())
                iCount += CountShownBanners(*pChild);
        return iCount;
    }

    // Looks at direct children only and returns the first of type T. One must exist, because the
    // iterator is dereferenced without a comparison with the end.
    template <typename T>
    static T& FindChild(const ActorFrame& frame = GetTop())
    {
        const auto IsWanted = [](Actor* pChild) { return dynamic_cast<T*>(pChild) != nullptr; };
        return dynamic_cast<T&>(**std::ranges::find_if(frame.GetChildren(), IsWanted));
    }

    // Sends the timer's message instead of waiting for the timer, so it works with whatever
    // TimerSeconds is set. The 3 seconds leave time for the change of screen.
    void RunOutTimer()
    {
        SCREENMAN->SendMessageToTopScreen(MSG_MenuTimer);
        Run(3);
    }
};

TEST_F(OtherSelectionScreensTest, TheFirstSideToJoinAfreshIsTheMaster)
{
    for (const char* szTimerSeconds : {"15", "-1"})
    {
        SCOPED_TRACE(szTimerSeconds);
        m_Game.theme.SetMetric("ScreenEz2SelectPlayer", "TimerSeconds", szTimerSeconds);
        GAMESTATE->Reset();
        // This side was joined on an earlier screen. Opening the page must drop it, so that player
        // 2, who presses Start here, ends as the only side and the master.
        GAMESTATE->JoinPlayer(PLAYER_1);
        Open("ScreenEz2SelectPlayer");
        Press(MENU_BUTTON_START, PLAYER_2);
        Run(2);
        EXPECT_EQ(GetTopName(), "ScreenSelectStyle");
        // The extra parentheses keep the macro from taking the comma inside the braces as the end
        // of an argument.
        EXPECT_EQ(GAMESTATE->m_bSideJoined, (PerPlayer<bool>{false, true}));
        EXPECT_EQ(GAMESTATE->m_MasterPlayer, PLAYER_2);
    }

    // Player 2 is still joined from the loop. When nobody presses Start, the timer joins player 1
    // instead.
    Open("ScreenEz2SelectPlayer");
    RunOutTimer();
    EXPECT_EQ(GetTopName(), "ScreenSelectStyle");
    EXPECT_EQ(GAMESTATE->m_bSideJoined, (PerPlayer<bool>{true, false}));
}

TEST_F(OtherSelectionScreensTest, JoiningHerePaysAndACreditPaidOnTheWayIsReturned)
{
    PREFSMAN->m_iCoinMode = COIN_PAY;
    PREFSMAN->m_iCoinsPerCredit = 2;
    GAMESTATE->Reset();
    GAMESTATE->m_iCoinCount = 3;
    // A credit is 2 coins, so joining takes the 3 down to 1. Opening the page gives the 2 back,
    // and player 2's Start spends them again, which leaves player 1 with 1 coin and no credit.
    ASSERT_TRUE(Screen::JoinSide(PLAYER_1));
    ASSERT_EQ(GAMESTATE->m_iCoinCount, 1);

    Open("ScreenEz2SelectPlayer");
    EXPECT_EQ(GAMESTATE->m_iCoinCount, 3);
    Press(MENU_BUTTON_START, PLAYER_2);
    Press(MENU_BUTTON_START, PLAYER_1);
    EXPECT_EQ(GAMESTATE->m_iCoinCount, 1);
    EXPECT_EQ(GAMESTATE->m_bSideJoined, (PerPlayer<bool>{false, true})) << "one credit, one side";
    Run(2);
    EXPECT_EQ(GetTopName(), "ScreenSelectStyle");

    GAMESTATE->Reset();
    // One coin is less than a credit, so the timer can join nobody. The page goes back to the
    // title menu and the coin stays.
    GAMESTATE->m_iCoinCount = 1;
    Open("ScreenEz2SelectPlayer");
    RunOutTimer();
    EXPECT_EQ(GetTopName(), "ScreenTitleMenu") << "nobody is joined for nothing";
    EXPECT_EQ(GAMESTATE->GetNumSidesJoined(), 0);
    EXPECT_EQ(GAMESTATE->m_iCoinCount, 1);
}

TEST_F(OtherSelectionScreensTest, AMoveCancelsTheModesFirstStart)
{
    AddMetrics("[ScreenSelectMode]\nUseConfirm=1");
    AddCharacter("Zed");
    Open("ScreenSelectMode");
    // With UseConfirm a mode takes two Starts. Left comes between them here, so the second Start
    // counts as a first one again, and only the Start after the check confirms.
    for (const MenuButton button : {MENU_BUTTON_UP, MENU_BUTTON_START, MENU_BUTTON_LEFT, MENU_BUTTON_START})
        Press(button);
    Run(2);
    ASSERT_EQ(GetTopName(), "ScreenSelectMode");

    Press(MENU_BUTTON_START);
    Run(2);
    EXPECT_EQ(GetTopName(), "ScreenSelectCourse");
    EXPECT_EQ(GAMESTATE->m_PlayMode, PLAY_MODE_ENDLESS);
    // Up at the beginning wrapped from the first character to the last, and moving between modes
    // did not change that.
    EXPECT_EQ(GAMESTATE->m_pCurCharacters[PLAYER_1], GAMESTATE->GetCharacters().back());
}

TEST_F(OtherSelectionScreensTest, AModeThatTheStyleForbidsIsRefusedAndTheTimerPassesIt)
{
    AddMetrics("[ScreenSelectMode]\nUseConfirm=1");
    Join("double");
    Open("ScreenSelectMode");
    // Right leads to a mode that cannot be played in double, so even two Starts leave the page
    // open. The timer then takes nonstop instead of staying stuck.
    for (const MenuButton button : {MENU_BUTTON_RIGHT, MENU_BUTTON_START, MENU_BUTTON_START})
        Press(button);
    Run(2);
    ASSERT_EQ(GetTopName(), "ScreenSelectMode");
    RunOutTimer();
    EXPECT_EQ(GAMESTATE->m_PlayMode, PLAY_MODE_NONSTOP);
}

TEST_F(OtherSelectionScreensTest, TheTimerTakesPlayerTwoThroughBothDancers)
{
    AddCharacter("Zed");
    Open("ScreenSelectCharacter");
    EXPECT_EQ(GetTopName(), "ScreenSelectMusic") << "nothing to choose in a regular game";

    Join("single", PLAY_MODE_RAVE, PLAYER_2);
    Open("ScreenSelectCharacter");
    // The first timeout settles player 2's own dancer, the first in the list, and the page stays
    // for the opponent's. Left then wraps to Zed, and the second timeout gives him to player 1.
    RunOutTimer();
    ASSERT_EQ(GetTopName(), "ScreenSelectCharacter");
    Press(MENU_BUTTON_LEFT, PLAYER_2);
    EXPECT_THAT(GetTexts(), Contains("Zed"));
    RunOutTimer();
    EXPECT_EQ(GetTopName(), "ScreenSelectMusic");
    EXPECT_EQ(GAMESTATE->m_pCurCharacters[PLAYER_1], GAMESTATE->GetCharacters().back());
    EXPECT_EQ(GAMESTATE->m_pCurCharacters[PLAYER_2], GAMESTATE->GetCharacters().front());
}

TEST_F(OtherSelectionScreensTest, EachDancerStandsOnceInAColumnWithRoomToSpare)
{
    Join("single", PLAY_MODE_RAVE);
    Open("ScreenSelectCharacter");
    const int iNumCharacters = static_cast<int>(GAMESTATE->GetCharacters().size());
    // The count below holds only while the characters do not fill the column. A move must then
    // show each of them once more, with none repeated to fill the gaps.
    ASSERT_LT(iNumCharacters, 11);
    EXPECT_EQ(CountShownBanners(GetTop()), iNumCharacters);
    Press(MENU_BUTTON_RIGHT);
    EXPECT_EQ(CountShownBanners(GetTop()), iNumCharacters);
}

TEST_F(OtherSelectionScreensTest, GroupsAreListedWithTheirTitlesAndTheChoiceIsStored)
{
    AddMetrics("[MusicList]\nNumColumns=2\nNumRows=2\nCropWidth=2000");
    const std::string sLong(41, 'A');
    WriteSongs(
        {"alpha/" + sLong, "alpha/B", "alpha/C", "alpha/D", "Z1/E", "Z2/F", "Z3/G", "Z4/H", "Z5/I", "Z6/J", "Z7/K"});
    Open("ScreenSelectGroup");
    // Two columns of two rows hold four lines. All 11 songs do not fit, so three titles are listed
    // and the fourth line counts the other 8.
    EXPECT_THAT(GetTexts(), testing::IsSupersetOf({"11", "C\n8 more....."}));

    Press(MENU_BUTTON_UP);
    // The title of 41 letters is cut to 37 and three dots. The group's four songs fill the four
    // lines exactly, so no line is needed for a count.
    EXPECT_THAT(GetTexts(), Contains(sLong.substr(0, 37) + "...\nB\n"));
    EXPECT_THAT(GetTexts(), Contains("C\nD\n"));
    EXPECT_FALSE(FindChild<GroupList>().IsItemVisible(1));
    EXPECT_TRUE(FindChild<GroupList>().IsItemVisible(2));
    Press(MENU_BUTTON_START);
    // A Down between the two Starts must not change the group already chosen.
    Press(MENU_BUTTON_DOWN);
    Press(MENU_BUTTON_START);
    Run(2);
    EXPECT_EQ(GetTopName(), "ScreenSelectMusic");
    EXPECT_EQ(GAMESTATE->m_sChosenGroup, "alpha");

    PREFSMAN->m_bShowSelectGroup = false;
    Open("ScreenSelectGroup");
    EXPECT_EQ(GetTopName(), "ScreenSelectMusic");
    EXPECT_EQ(GAMESTATE->m_sChosenGroup, "");
}

TEST_F(OtherSelectionScreensTest, TheMiddlePictureIsAlwaysTheSelectedSongs)
{
    for (const char* szSong : {"A/1", "B/2", "B/3", "C/4", "C/5", "C/6", "C/7"})
    {
        SCOPED_TRACE(szSong);
        // Each pass adds a song to those written before, so the wheel is tried with 1 to 7 songs
        // in up to three groups. The current song is set before loading, as the wheel opens on it.
        WriteSongs({szSong});
        GAMESTATE->m_pCurSong = SONGMAN->GetAllSongs().back();
        MusicBannerWheel wheel;
        wheel.LoadSongData();
        EXPECT_EQ(wheel.GetSelectedSong(), GAMESTATE->m_pCurSong);

        const ScrollingList& list = FindChild<ScrollingList>(wheel);
        for (const char cMove : std::string_view("GGLLLGRRRRRRG"))
        {
            const CStdStr sOldGroup = wheel.GetSelectedSong()->m_sGroupName;
            cMove == 'G' ? wheel.NextGroup() : cMove == 'L' ? wheel.BannersLeft() : wheel.BannersRight();
            const Song* pSong = wheel.GetSelectedSong();
            // The list turns by itself and the wheel tracks the song, so the two are compared
            // after each move: the middle picture's path must lie in the selected song's folder.
            EXPECT_THAT(list.GetElement(list.GetSelection()).GetTexturePath(), HasSubstr(pSong->GetSongDir()));
            // From the second pass on there are at least two groups, and a jump must reach another
            // one. With a single song it can only come back to the same group.
            EXPECT_FALSE(cMove == 'G' && wheel.GetNumSongs() > 1 && pSong->m_sGroupName == sOldGroup);
        }
    }
}

TEST_F(OtherSelectionScreensTest, TheCarouselLeavesOutHiddenAndLockedSongs)
{
    // The unlock file has to be there before the unlock system is made anew. It takes out Locked,
    // the hidden state set below takes out Hidden, and Open is the one song left.
    m_Root.WriteFile("Data/Unlocks.dat", "#UNLOCK:A/Locked:CS=6;");
    WriteSongs({"A/Hidden", "A/Locked", "A/Open"});
    *UNLOCKMAN = UnlockSystem();
    PREFSMAN->m_bHiddenSongs = true;
    SONGMAN->FindSong("A/Hidden")->m_SelectableState = Song::SELECTABLE_NO;

    MusicBannerWheel wheel;
    wheel.LoadSongData();
    ASSERT_EQ(wheel.GetNumSongs(), 1);
    EXPECT_EQ(wheel.GetSelectedSong()->m_sMainTitle, "Open");
}

TEST_F(OtherSelectionScreensTest, TheCarouselKeepsTheDifficultyAndAChangeNeedsANewFirstStart)
{
    AddMetrics("[ScreenEz2SelectMusic]\nPreviewMusicMode=1");
    WriteSongs({"A/One", "A/Two"});
    GAMESTATE->ApplyModifiers(PLAYER_1, "2x");
    Open("ScreenEz2SelectMusic");
    for (const Actor* pChild : GetTop().GetChildren())
    {
        if (pChild->GetName().starts_with("SpeedIcon"))
        {
            EXPECT_EQ(pChild->GetDiffuse().a, pChild->GetName() == "SpeedIconP1" ? 1 : 0);
        }
    }

    Press(MENU_BUTTON_START);
    // Two Downs turn from the easy chart to the hard one, whose level is 8. The move to the next
    // song keeps that difficulty, and these changes cancel the Start before them, so two more are
    // needed.
    PressKey(KEY_DOWN);
    PressKey(KEY_DOWN);
    Press(MENU_BUTTON_RIGHT);
    EXPECT_THAT(GetTexts(), testing::IsSupersetOf({"Two", "Lv.8"}));
    Press(MENU_BUTTON_START);
    Run(3);
    ASSERT_EQ(GetTopName(), "ScreenEz2SelectMusic");
    Press(MENU_BUTTON_START);
    Run(3);
    EXPECT_EQ(GetTopName(), "ScreenStage");
    EXPECT_EQ(GAMESTATE->m_pCurSteps[PLAYER_1]->GetDifficulty(), DIFFICULTY_HARD);
}

TEST_F(OtherSelectionScreensTest, ASongWithoutAChartIsRefusedAndTheTimerPassesIt)
{
    WriteSongs({"A/One", "A/Two"});
    // The charts are removed after the library is loaded, so the song is still offered but has
    // nothing to play. Start is refused, and the timer goes on to the next song.
    SONGMAN->FindSong("A/One")->RemoveAllSteps();
    Open("ScreenEz2SelectMusic");
    Press(MENU_BUTTON_START);
    Run(3);
    ASSERT_EQ(GetTopName(), "ScreenEz2SelectMusic");
    RunOutTimer();
    EXPECT_EQ(GetTopName(), "ScreenStage");
    EXPECT_EQ(GAMESTATE->m_pCurSong->m_sMainTitle, "Two");
}

TEST_F(OtherSelectionScreensTest, WithoutSongsTheCarouselSaysSoAndLeavesByItself)
{
    Open("ScreenEz2SelectMusic");
    Run(1);
    EXPECT_THAT(GetTexts(), Contains(HasSubstr("no songs available")));
    // The message is still up after 1 second, and within 6 the page has left without a button.
    Run(5);
    EXPECT_EQ(GetTopName(), "ScreenTitleMenu");
}
} // namespace
