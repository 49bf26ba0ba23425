/*
 * Lets the attract pages, the title, the jukebox and the cabinet's notices run on simulated time,
 * then checks which screen is on top, which texts it shows and what it leaves in the global
 * managers. Most tests follow one path: prepare songs, unlocks, metrics or preferences, open a
 * screen, press buttons or let time pass, and look at the top screen. The settings live in globals
 * such as GAMESTATE and PREFSMAN, so they have to be in place before the screen is opened.
 */
#include "actor/BitmapText.h"
#include "core/PrefsManager.h"
#include "file/CoreFileManager.h"
#include "gameplay/LifeMeterBar.h"
#include "profile/ProfileManager.h"
#include "rules/CoinMode.h"
#include "rules/GameManager.h"
#include "rules/GameState.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/Steps.h"
#include "song/UnlockSystem.h"
#include "sound/CoreSoundManager.h"
#include "support/ScreenFixture.h"

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

namespace
{
class AttractLoopTest : public ScreenFixture
{
protected:
    // The pages that are shown from the logo round to the logo, in frames of half a second.
    std::vector<std::string> WalkTheLoop()
    {
        std::vector<std::string> asPages;
        Open("ScreenLogo");
        // The size test keeps the opening logo from ending the walk at once. 2000 steps, or 1000
        // seconds of screen time, bound a loop that never returns; its list then lacks the closing
        // logo.
        for (int i = 0; i < 2000 && (asPages.size() < 2 || asPages.back() != "ScreenLogo"); ++i)
        {
            // A page is noted only when the name on top changes, so one that stays for many frames
            // is listed once.
            if (asPages.empty() || asPages.back() != GetTopName())
                asPages.push_back(GetTopName());
            SCREENMAN->Update(0.5f);
            SCREENMAN->Draw();
        }
        return asPages;
    }

    void LockSecondWind()
    {
        // The order matters: the file is written and the cached directory listings are dropped
        // before the new system is built. Assigning through UNLOCKMAN replaces the contents and
        // leaves the global pointer as it is.
        m_Root.WriteFile("Data/Unlocks.dat", "#UNLOCK:After Dark/Second Wind:CS=6,DP=250;");
        FlushAllDirCaches();
        *UNLOCKMAN = UnlockSystem();
    }

    static float GetLife()
    {
        // Only direct children of the top screen are searched. Without a meter the result is -1
        // each time, which fails the first EXPECT_GT of the how-to-play test.
        for (const Actor* pChild : GetTop().GetChildren())
            if (const auto* pMeter = dynamic_cast<const LifeMeterBar*>(pChild))
                return pMeter->GetLife();
        return -1;
    }
};
} // namespace

TEST_F(AttractLoopTest, LeftAloneItShowsEveryPageAndWraps)
{
    // Songs and an unlock give ScreenGameplay and ScreenUnlock something to show; the walk without
    // them, further down, lacks both.
    AddSongs();
    LockSecondWind();
    EXPECT_THAT(WalkTheLoop(), ElementsAre("ScreenLogo", "ScreenHowToPlay", "ScreenGameplay", "ScreenRanking",
                                           "ScreenUnlock", "ScreenMusicScroll", "ScreenCredits", "ScreenLogo"));
    // A song was played on the way round, but with nobody at the machine it must count neither as
    // a play nor as a high score.
    EXPECT_EQ(PROFILEMAN->GetMachineProfile()->m_iTotalPlays, 0);
    EXPECT_TRUE(PROFILEMAN->GetMachineProfile()->m_SongHighScores.empty());
}

TEST_F(AttractLoopTest, TheTitleAsksForACoinOnlyWhileStartCanBeginNothing)
{
    // Only paid play with no coins holds Start back. One coin is enough to turn the invitation
    // round, and the other two modes ask for none.
    const struct
    {
        int iCoinMode;
        int iCoins;
        const char* szInvitation;
        const char* szNotShown;
    } CASES[] = {
        {COIN_HOME, 0, "PRESS START", "INSERT COIN"},
        {COIN_PAY, 0, "INSERT COIN", "PRESS START"},
        {COIN_PAY, 1, "PRESS START", "INSERT COIN"},
        {COIN_FREE, 0, "PRESS START", "INSERT COIN"},
    };
    for (const auto& c : CASES)
    {
        SCOPED_TRACE(testing::Message() << "coin mode " << c.iCoinMode << ", coins " << c.iCoins);
        PREFSMAN->m_iCoinMode = c.iCoinMode;
        GAMESTATE->m_iCoinCount = c.iCoins;
        Open("ScreenLogo");
        EXPECT_THAT(GetTexts(), Contains(c.szInvitation));
        EXPECT_THAT(GetTexts(), Not(Contains(c.szNotShown)));
        Press(MENU_BUTTON_START);
        Settle();
        // Both sides are truth values: the logo must still be on top in the row with COIN_PAY and
        // 0 coins, and must be gone in the other three.
        EXPECT_EQ(GetTopName() == "ScreenLogo", c.iCoinMode == COIN_PAY && c.iCoins == 0);
    }
}

TEST_F(AttractLoopTest, TheTitleCountsTheLibraryInWordsThatAgreeWithTheNumbers)
{
    AddSongs();
    LockSecondWind();
    PREFSMAN->m_bUseUnlockSystem = true;
    Open("ScreenTitleMenu");
    // The one line in Unlocks.dat calls for the singular, the nine courses for the plural. The
    // number of groups and whatever precedes it are left open.
    EXPECT_THAT(GetTexts(), Contains(testing::EndsWith(" groups, 9 courses, 1 unlock")));
}

namespace
{
// The texts of an actor, each with the band of the screen that it covers from top to bottom, in any alignment.
void CollectBands(const Actor& actor, float fParentY, std::vector<std::pair<std::string, RectF>>& out)
{
    // A hidden actor ends the descent, so texts below it are not collected either.
    if (actor.GetHidden())
        return;
    // Positions are relative to the parent and add up on the way down: a text of height 10 at 20
    // in a frame at 100 covers 115 to 125.
    const float fY = fParentY + actor.GetY();
    if (const auto* pText = dynamic_cast<const BitmapText*>(&actor); pText && !pText->GetText().empty())
    {
        // The box reaches a full width to either side of X, which covers left, centred and right
        // alignment alike: X 320 and width 100 give 220 to 420.
        const float fWidth = pText->GetZoomedWidth(), fHeight = pText->GetZoomedHeight();
        out.emplace_back(pText->GetText(),
                         RectF(pText->GetX() - fWidth, fY - fHeight / 2, pText->GetX() + fWidth, fY + fHeight / 2));
    }
    if (const auto* pFrame = dynamic_cast<const ActorFrame*>(&actor))
        for (const Actor* pChild : pFrame->GetChildren())
            CollectBands(*pChild, fY, out);
}
} // namespace

TEST_F(AttractLoopTest, TheTitlesLinesStandClearOfASystemMessage)
{
    AddSongs();
    Open("ScreenTitleMenu");
    Run(1);
    const auto [fLeft, fTop, fRight, fBottom] =
        GetSystemMessageBox("Left out of the library: 1 song. log.txt has the reasons.");

    std::vector<std::pair<std::string, RectF>> bands;
    CollectBands(GetTop(), 0, bands);
    // The loop below would also pass with no texts at all, so one known line is required first.
    EXPECT_THAT(GetTexts(), Contains("1.0"));
    for (const auto& [sText, box] : bands)
    {
        // Texts wholly to the left or right of the message cannot collide with it. For the others,
        // touching edges still count as clear.
        if (box.left < fRight && fLeft < box.right)
        {
            EXPECT_TRUE(box.bottom <= fTop || box.top >= fBottom)
                << sText << " from " << box.top << " to " << box.bottom;
        }
    }
}

TEST_F(AttractLoopTest, PagesWithNothingToShowArePassedOver)
{
    EXPECT_THAT(WalkTheLoop(), ElementsAre("ScreenLogo", "ScreenHowToPlay", "ScreenRanking", "ScreenMusicScroll",
                                           "ScreenCredits", "ScreenLogo"));

    // Songs alone are not enough: with the lights game, opening ScreenHowToPlay ends on
    // ScreenRanking, past both that page and the demonstration.
    AddSongs();
    StandInFor("ScreenRanking");
    GAMESTATE->m_pCurGame = GameManager::StringToGameType("lights");
    Open("ScreenHowToPlay");
    EXPECT_EQ(GetTopName(), "ScreenRanking");
}

TEST_F(AttractLoopTest, HowToPlayGainsLifeAndThenLosesIt)
{
    StandInFor("ScreenDemonstration");
    for (const char* szUseNotefield : {"1", "0"})
    {
        SCOPED_TRACE(szUseNotefield);
        m_Game.theme.SetMetric("ScreenHowToPlay", "UseNotefield", szUseNotefield);
        Open("ScreenHowToPlay");
        const float fAtFirst = GetLife();

        // Frames this long pass over the notes' rows, and outlast the miss window.
        const auto RunUntilBeat = [](float fBeat)
        {
            while (GAMESTATE->m_fSongBeat < fBeat)
                SCREENMAN->Update(0.37f);
        };
        // Each stop may overshoot by one frame, so the checks compare phases, not exact values: a
        // peak by beat 27, a loss by 29.8, and by 35.5 less than three quarters of the start, such
        // as 0.375 after 0.5.
        RunUntilBeat(27);
        const float fAtBest = GetLife();
        EXPECT_GT(fAtBest, fAtFirst);
        RunUntilBeat(29.8f);
        EXPECT_LT(GetLife(), fAtBest);
        RunUntilBeat(35.5f);
        EXPECT_LT(GetLife(), fAtFirst * 0.75f);

        Run(3);
        EXPECT_EQ(GetTopName(), "ScreenDemonstration");
        // The page must not leave the global pointer on the song it used for itself.
        EXPECT_EQ(GAMESTATE->m_pCurSong, nullptr);
    }
}

TEST_F(AttractLoopTest, ASilentDemonstrationGivesTheVolumeBackHoweverItEnds)
{
    AddSongs();
    StandInFor("ScreenRanking");
    // The value names no difficulty, and the chart is still expected to be the easy one.
    AddMetrics("[ScreenDemonstration]\nDifficultiesToShow=nonsense");
    PREFSMAN->m_iAttractSoundFrequency = 0;
    GAMESTATE->m_iAttractLoops = 1;

    // The page can be skipped with Left or left for the title with Start. The mix volume belongs
    // to the global sound manager, so a way out that forgot to restore it would silence every
    // later screen.
    for (const auto& [button, szNext] :
         {std::pair{MENU_BUTTON_LEFT, "ScreenRanking"}, {MENU_BUTTON_START, "ScreenTitleMenu"}})
    {
        Open("ScreenDemonstration");
        EXPECT_EQ(GAMESTATE->m_pCurSteps[PLAYER_1]->GetDifficulty(), DIFFICULTY_EASY);
        EXPECT_EQ(SOUNDMAN->GetMixVolume(), 0);
        Press(button);
        Run(1);
        EXPECT_EQ(GetTopName(), szNext);
        EXPECT_EQ(SOUNDMAN->GetMixVolume(), PREFSMAN->m_fSoundVolume);
    }
}

TEST_F(AttractLoopTest, ALockedTitleIsMaskedUntilItIsEarned)
{
    AddSongs();
    LockSecondWind();
    AddMetrics("[ScreenUnlock]\nUnlockTextScroll=3\nTypeOfPointsToDisplay=Dance");
    Open("ScreenUnlock");
    EXPECT_THAT(GetTexts(), testing::IsSupersetOf({"???", "250", "Nothing yet"}));
    EXPECT_THAT(GetTexts(), Not(Contains("Second Wind")));

    // 300 points pass the 250 that Unlocks.dat asks for. The page is opened anew to show the
    // change.
    PROFILEMAN->GetMachineProfile()->m_iTotalDancePoints = 300;
    Open("ScreenUnlock");
    EXPECT_THAT(GetTexts(), Contains("Second Wind").Times(2)); // it rolls past, and comes back to stay
    EXPECT_THAT(GetTexts(), Not(Contains("Nothing yet")));
}

TEST_F(AttractLoopTest, TheJukeboxStartsOnlyWithASongThatSuitsTheChoices)
{
    GAMESTATE->JoinPlayer(PLAYER_2);
    Open("ScreenJukeboxMenu");
    Press(MENU_BUTTON_START);
    Settle();
    EXPECT_EQ(GetTopName(), "ScreenJukeboxMenu");

    AddSongs();
    Open("ScreenJukeboxMenu");
    // Up and Left have nowhere to go from the first row and its first choice. Down and Right then
    // pick the group After Dark, and the last Down reaches the difficulties.
    for (const MenuButton button :
         {MENU_BUTTON_UP, MENU_BUTTON_LEFT, MENU_BUTTON_DOWN, MENU_BUTTON_RIGHT, MENU_BUTTON_DOWN})
        Press(button);
    // One press more than there are difficulties, so the row is sure to stand at its last choice,
    // the edits.
    for (int i = 0; i <= NUM_DIFFICULTIES; ++i)
        Press(MENU_BUTTON_RIGHT);
    Press(MENU_BUTTON_START); // there are no edits
    // Two steps back from the edits lie the hard charts, for which there are songs.
    for (const MenuButton button : {MENU_BUTTON_LEFT, MENU_BUTTON_LEFT, MENU_BUTTON_START})
        Press(button);

    for (int iSong = 0; iSong < 4; ++iSong)
    {
        Run(1);
        // An assertion, because the song and steps read next may be null on another screen.
        ASSERT_EQ(GetTopName(), "ScreenGameplay");
        EXPECT_EQ(GAMESTATE->m_pCurSong->m_sGroupName, "After Dark");
        EXPECT_EQ(GAMESTATE->m_pCurSteps[PLAYER_1]->GetDifficulty(), DIFFICULTY_HARD);
        Press(MENU_BUTTON_RIGHT);
    }
}

TEST_F(AttractLoopTest, ACabinetsNoticesStandBetweenTheTitleAndTheSongs)
{
    AddSongs();
    StandInFor("ScreenSelectCourse");
    PREFSMAN->m_bCaution = PREFSMAN->m_bHowToPlay = true;
    Open("ScreenTitleMenu");
    for (const char* szNext : {"ScreenCaution", "ScreenSelectStyle", "ScreenSelectPlayMode", "ScreenInstructionsCourse",
                               "ScreenSelectCourse"})
    {
        // The default mode would not lead to the course instructions, so a course mode is picked
        // here.
        if (GetTopName() == "ScreenSelectPlayMode")
            Press(MENU_BUTTON_UP); // Endless
        Press(MENU_BUTTON_START);
        Run(2.5f);
        ASSERT_EQ(GetTopName(), szNext);
    }
}
