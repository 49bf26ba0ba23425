// Opens each screen class with our theme and songs. The fixture fails a test that meets a missing metric or element.
// With TORVELL_SCREENSHOTS naming a folder, each screen's picture is saved there.

#include "core/PrefsManager.h"
#include "display/CoreDisplay.h"
#include "image/CoreSurfaceUtils.h"
#include "rules/GameState.h"
#include "screen/stage/TestStage.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/UnlockSystem.h"
#include "support/BuildPaths.h"
#include "support/ScreenFixture.h"

namespace
{
// Provide compares with single values, so a later entry does not include the earlier ones by its
// place here. A new value starts a game, but gets anything more only from a branch of its own.
enum Needs
{
    NOTHING,
    A_PLAYER,     // joined, with a style and a mode
    A_CHART,      // and a song and its chart chosen
    A_RIVAL,      // or a mode in which characters are chosen
    PLAYED_STAGE, // which these screens make up in test mode
    NEW_RECORDS,
};

// A screen with nothing of its own may already have handed over to another, so only its warnings
// are checked.
enum Shows
{
    A_PICTURE,
    NOTHING_OF_ITS_OWN
};

struct ScreenCase
{
    const char* szClass;
    Needs needs = NOTHING;
    Shows shows = A_PICTURE;
    // The default reads szClass, which works because members are initialised in the order of their
    // declaration.
    const char* szThemedAs = szClass; // for a class that the theme knows under another name
};

const ScreenCase SCREENS[] = {
    {"ScreenAttract"},
    {"ScreenBookkeeping"},
    {"ScreenBranch", A_PLAYER, NOTHING_OF_ITS_OWN, "ScreenBranchSelectMusic"},
    {"ScreenCaution"},
    {"ScreenCenterImage"},
    {"ScreenClearBookkeepingData", NOTHING, NOTHING_OF_ITS_OWN},
    {"ScreenClearMachineStats", NOTHING, NOTHING_OF_ITS_OWN},
    {"ScreenCredits"},
    {"ScreenDemonstration"},
    {"ScreenDownloadMachineStats", NOTHING, NOTHING_OF_ITS_OWN},
    {"ScreenEdit", A_CHART},
    {"ScreenEditCoursesMenu"},
    {"ScreenEditMenu"},
    {"ScreenEnding", PLAYED_STAGE},
    {"ScreenEvaluation", PLAYED_STAGE, A_PICTURE, "ScreenEvaluationStage"},
    {"ScreenExit", NOTHING, NOTHING_OF_ITS_OWN},
    {"ScreenEz2SelectMusic", A_PLAYER},
    {"ScreenEz2SelectPlayer", A_PLAYER},
    {"ScreenGameOver"},
    {"ScreenGameplay", A_CHART},
    {"ScreenHowToPlay"},
    {"ScreenInsertCredit", NOTHING, NOTHING_OF_ITS_OWN},
    {"ScreenInstructions", A_CHART},
    {"ScreenJukebox", A_PLAYER},
    {"ScreenJukeboxMenu"},
    {"ScreenLogo"},
    {"ScreenMapControllers"},
    {"ScreenMusicScroll"},
    {"ScreenNameEntry", NEW_RECORDS},
    {"ScreenNameEntryTraditional", PLAYED_STAGE},
    {"ScreenNetEvaluation", PLAYED_STAGE},
    {"ScreenNetSelectMusic", A_PLAYER},
    {"ScreenNetworkOptions"},
    {"ScreenOptionsMaster", NOTHING, A_PICTURE, "ScreenOptionsMenu"},
    {"ScreenPlayerOptions", A_CHART},
    {"ScreenProfileOptions"},
    {"ScreenRanking"},
    {"ScreenReloadSongs", NOTHING, NOTHING_OF_ITS_OWN},
    {"ScreenResetToDefaults", NOTHING, NOTHING_OF_ITS_OWN},
    {"ScreenSandbox"},
    {"ScreenSelectCharacter", A_RIVAL},
    {"ScreenSelectDifficulty", A_PLAYER},
    {"ScreenSelectGroup", A_PLAYER},
    {"ScreenSelectMaster", A_PLAYER, A_PICTURE, "ScreenSelectPlayMode"},
    {"ScreenSelectMode", A_PLAYER},
    {"ScreenSelectMusic", A_PLAYER},
    {"ScreenSelectStyle", A_PLAYER},
    {"ScreenSelectStyle5th", A_PLAYER},
    {"ScreenSetTime"},
    {"ScreenSongOptions", A_CHART},
    {"ScreenStage", A_CHART},
    {"ScreenStyleSplash", A_CHART},
    {"ScreenTest"},
    {"ScreenTestFonts"},
    {"ScreenTestInput"},
    {"ScreenTestLights"},
    {"ScreenTestSound"},
    {"ScreenTitleMenu"},
    {"ScreenUnlock"},
};

class EveryScreen : public ScreenFixture, public testing::WithParamInterface<ScreenCase>
{
protected:
    EveryScreen() : ScreenFixture(TestDisplay::OPENGL)
    {
        PREFSMAN->m_bCaution = PREFSMAN->m_bHowToPlay = true;
        AddSongs();
        // The file has to be in place before the new system is built over the old one.
        m_Root.Link("Data/Unlocks.dat", GetBuildDir() / "content/game/Data/Unlocks.dat");
        *UNLOCKMAN = UnlockSystem();
    }

    static void Provide(Needs needs)
    {
        // Written for every case, so the mode is switched off again wherever it is not wanted. New
        // records switch it on for themselves below, once the game has started.
        PREFSMAN->m_bScreenTestMode = needs == PLAYED_STAGE;
        if (needs == NOTHING)
            return;
        TestGame::Start("single", needs == A_RIVAL ? PLAY_MODE_RAVE : PLAY_MODE_REGULAR);
        if (needs == NEW_RECORDS)
        {
            PREFSMAN->m_bScreenTestMode = true;
            WithTestRecords("");
        }
        // The other needs end here: their screens choose the song themselves or make up their
        // results.
        if (needs != A_CHART)
            return;
        GAMESTATE->m_pCurSong = SONGMAN->FindSong("Daybreak/First Light");
        // The chart has to match the single style started above. All players get the same one, so
        // no entry is left null.
        GAMESTATE->m_pCurSteps.fill(
            GAMESTATE->m_pCurSong->GetStepsByDifficulty(STEPS_TYPE_DANCE_SINGLE, DIFFICULTY_EASY));
        GAMESTATE->m_ChosenDifficulty.fill(DIFFICULTY_EASY);
    }

    // Drawing is what takes the time here, so one frame stands for many.
    void LetElementsArrive()
    {
        // The time passes in many short updates, as in play, and only the closing Run is left to
        // draw.
        constexpr int FRAMES = 36;
        for (int i = 0; i < FRAMES; ++i)
            SCREENMAN->Update(FRAME_SECONDS);
        Run();
    }

    // Backgrounds are dark; text and artwork are not.
    int CountBrightPixels()
    {
        const CoreSurface& frame = m_Display.DrawFrame([] { GetTop().Draw(); });
        int iCount = 0;
        // Every second pixel of every second row is enough: a 640 by 480 frame gives 76800
        // samples. Each one adds 0 or 1, by its green part alone.
        for (int y = 0; y < frame.h; y += 2)
            for (int x = 0; x < frame.w; x += 2)
                iCount += CoreSurfaceUtils::GetRGBAVAt(frame, x, y).g > 150;
        return iCount;
    }

    void KeepScreenshot()
    {
        const char* szFolder = getenv("TORVELL_SCREENSHOTS");
        // Without the variable no picture is taken at all. The shell expands the folder's name
        // inside quotes, so it may contain spaces, and the class name keeps the pictures apart.
        if (szFolder && DISPLAY->SaveScreenshot("screen.bmp", SAVE_LOSSLESS))
            m_Root.Run(std::string("cp screen.bmp \"$TORVELL_SCREENSHOTS\"/") + GetParam().szClass + ".bmp");
    }
};

TEST_P(EveryScreen, OpensWithOurTheme)
{
    Provide(GetParam().needs);
    SCREENMAN->SetNewScreen(GetParam().szThemedAs);
    // Noted before time passes, so that the comparison below catches a screen that opens and then
    // moves on by itself.
    const CStdStr sOpened = GetTopName();
    LetElementsArrive();
    // Stands before the early return, so that screens without a picture must open without warnings
    // too.
    EXPECT_EQ(m_Root.GetWarnings(), "");

    if (GetParam().shows == NOTHING_OF_ITS_OWN)
        return;
    // A screen that plays a song may report the name ScreenGameplay instead of the one it was
    // opened by.
    EXPECT_THAT(GetTopName(), testing::AnyOf(GetParam().szThemedAs, "ScreenGameplay"));
    EXPECT_EQ(GetTopName(), sOpened);
    // A low bar that tells a drawn page from an empty background, not a measure of its looks.
    EXPECT_GT(CountBrightPixels(), 50);
    KeepScreenshot();
}

// The class name becomes the name of the test, so it may appear only once in the table and must
// consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Screens, EveryScreen, testing::ValuesIn(SCREENS),
                         [](const auto& info) { return info.param.szClass; });
} // namespace
