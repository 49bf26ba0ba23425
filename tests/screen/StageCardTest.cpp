/*
 * Opens the stage screen for a chosen song and checks that it shows title and artist, stays up
 * when Back and Start are pressed, and gives way to gameplay by itself within about seven seconds.
 */
#include "rules/GameState.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/Steps.h"
#include "support/ScreenFixture.h"

using testing::IsSupersetOf;

using StageCardTest = ScreenFixture;

TEST_F(StageCardTest, NamesTheSongAndIgnoresButtonsUntilItMovesOn)
{
    AddSongs();
    StandInFor("ScreenGameplay");
    TestGame::Start();
    Song* pSong = SONGMAN->FindSong("Daybreak/Low Tide");
    ASSERT_NE(pSong, nullptr);
    GAMESTATE->m_pCurSong = pSong;
    GAMESTATE->m_pCurSteps.fill(pSong->GetStepsByDifficulty(STEPS_TYPE_DANCE_SINGLE, DIFFICULTY_MEDIUM));
    ASSERT_NE(GAMESTATE->m_pCurSteps[PLAYER_1], nullptr);

    SCREENMAN->SetNewScreen("ScreenStage");
    Run(0.5f);
    EXPECT_THAT(GetTexts(), IsSupersetOf({pSong->m_sMainTitle, pSong->m_sArtist}));
    for (const MenuButton button : {MENU_BUTTON_BACK, MENU_BUTTON_START})
        Press(button);
    // Long enough for a button to have begun a change of screen, yet well before the card ends by
    // itself.
    Run(0.2f);
    EXPECT_EQ(GetTopName(), "ScreenStage");

    Run(6);
    EXPECT_EQ(GetTopName(), "ScreenGameplay");
}
