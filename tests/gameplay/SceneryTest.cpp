/*
 * Writes small song, character and theme files into a test stage, loads scenery from them and
 * checks what comes out. The first fixture mostly looks at results as data: the list of background
 * changes, child counts, warnings and lyric text. The second draws through an OpenGL display and
 * reads single pixels back to tell which layers are visible. Both point the global MODELMAN at
 * their own member while a test runs and clear it afterwards. Files have to be written before the
 * load that should find them.
 */
#include "actor/ModelManager.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "file/CoreFileManager.h"
#include "gameplay/Background.h"
#include "gameplay/DancingCharacters.h"
#include "gameplay/Foreground.h"
#include "gameplay/LyricDisplay.h"
#include "rules/GameState.h"
#include "song/Character.h"
#include "support/LibraryFixture.h"
#include "support/TestStage.h"

#include <gmock/gmock.h>

#include <set>

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
// The import names a folder that no test here creates, so the layer has nothing to load.
constexpr const char* BROKEN_ANIMATION = "[Layer1]\nImport=../nowhere\n";

class SceneryTest : public testing::Test
{
protected:
    SceneryTest()
    {
        MODELMAN = &models;
        song.m_sSongDir = "Songs/A/B/";
        // The expected start beats below follow from this span of 0 to 50.
        song.m_fFirstBeat = 0;
        song.m_fLastBeat = 50;
        PREFSMAN->m_sMovieDrivers = "Null";
        PREFSMAN->m_iNumBackgrounds = 2;
    }

    ~SceneryTest() override { MODELMAN = nullptr; }

    // The files are empty, as the tests compare names and beats and never play a movie.
    void AddMovies() const
    {
        for (const char* szName : {"a.avi", "b.mpg", "c.mpeg"})
            stage.root.WriteFile(std::string("RandomMovies/") + szName, "");
    }

    // Each call loads into a fresh Background, so nothing carries over between two calls in one
    // test. The list is returned by value because the Background ends with the call.
    std::vector<BackgroundChange> LoadChanges() const
    {
        Background background;
        background.LoadFromSong(&song);
        return background.GetChanges();
    }

    // Takes a pointer to a member and collects that one field from each change in order, which
    // lets a test compare a plain list of beats or names.
    template <typename T>
    std::vector<T> Load(T BackgroundChange::*pField) const
    {
        std::vector<T> values;
        for (const BackgroundChange& change : LoadChanges())
            values.push_back(change.*pField);
        return values;
    }

    TestStage stage;
    ModelManager models;
    // Refers into stage, so it must stay declared after it: members are initialised in declaration
    // order.
    Song& song = stage.song;
};

TEST_F(SceneryTest, RandomMoviesTakeTurnsEverySixteenBeats)
{
    AddMovies();
    // Steps of 16 from beat 0 give 0, 16, 32 and 48, and the last beat, 50, closes the list.
    EXPECT_THAT(Load(&BackgroundChange::m_fStartBeat), ElementsAre(-10000, 0, 0, 16, 32, 48, 50));
    const std::vector<CStdStr> asNames = Load(&BackgroundChange::m_sBGName);
    // Three movies exist but m_iNumBackgrounds is 2, so two movie names and the static background
    // make three.
    EXPECT_EQ(std::set(asNames.begin(), asNames.end()).size(), 3u);

    // A random entry fills the beats up to the next change: 32 and 48, then the named change at
    // 64.
    song.m_BackgroundChanges = {{32, "-Random-"}, {64, "missing.png"}};
    EXPECT_THAT(Load(&BackgroundChange::m_fStartBeat), ElementsAre(-10000, 32, 48, 64));
    // Two billion beats in steps of 16 would be 125 million changes, so the range has to be cut
    // down first. Floats near 1e9 are also 64 apart, so adding 16 there would not advance at all.
    song.m_BackgroundChanges = {{-1e9f, "-random-"}, {1e9f, "-random-"}};
    EXPECT_LT(LoadChanges().size(), 7000u);

    song.m_BackgroundChanges.clear();
    PREFSMAN->m_iNumBackgrounds = 0;
    EXPECT_THAT(Load(&BackgroundChange::m_fStartBeat), ElementsAre(-10000, 50));
}

TEST_F(SceneryTest, WhatASongGetsWrongIsReplacedOrLeftOut)
{
    stage.root.WriteFile("Songs/A/B/good/BGAnimation.ini", "[BGAnimation]\nLengthSeconds=2\n");
    stage.root.WriteFile("Songs/A/B/broken/BGAnimation.ini", BROKEN_ANIMATION);
    // Both lists get the same three changes; the nameless one after them goes to the backgrounds
    // alone.
    song.m_BackgroundChanges = song.m_ForegroundChanges = {{4, "good"}, {8, "broken"}, {12, "missing"}};
    song.m_BackgroundChanges.push_back({16, ""});

    const CStdStr sStatic = "static background";
    EXPECT_THAT(Load(&BackgroundChange::m_sBGName), ElementsAre(sStatic, "good", sStatic, sStatic));

    Foreground foreground;
    foreground.Load(&song);
    // Loading a second time must replace the first result, not add to it: one child remains, from
    // the single usable animation.
    foreground.Load(&song);
    EXPECT_EQ(foreground.GetChildren().size(), 1u);
    // The clock runs backwards from 3 to 2.5 seconds, which the foreground has to survive as well.
    for (float fSecond : {3.0f, 2.5f})
        stage.MoveTo(fSecond, {&foreground});
}

TEST_F(SceneryTest, ABrokenCharacterStaysAway)
{
    stage.root.WriteFile("Characters/bad/character.ini", "[Character]\n");
    stage.root.WriteFile("Characters/bad/model.txt", "Meshes: 1\nnonsense");
    Character character;
    // Loading the character succeeds despite the unreadable model, so the dancers must cope with
    // it themselves.
    ASSERT_TRUE(character.Load("Characters/bad/"));
    GAMESTATE->m_pCurCharacters[PLAYER_1] = &character;

    DancingCharacters dancers;
    dancers.LoadNextSong();
    stage.MoveTo(1, {&dancers});
    dancers.Draw();
    EXPECT_THAT(stage.root.GetWarnings(), HasSubstr("Playing without \"Characters/bad/\""));
}

// Each layer a dot of its own colour and place, over a black song background.
class SceneryPictureTest : public testing::Test
{
protected:
    SceneryPictureTest()
    {
        MODELMAN = &models;
        PREFSMAN->m_fBGBrightness = 1;
        song.m_sSongDir = "Songs/A/B/";
        song.m_sBackgroundFile = "black.bmp";
        song.m_fLastBeat = 50;
        stage.root.WriteFile("Songs/A/B/black.bmp", MakePicture(8, 8, 0));
        // The order of the writes matters: WriteDot hands out colours in turn, so these layers get
        // indexes 0 to 2 and the dancer's states below get 3 to 5.
        for (const auto& [szLayer, iX] : {std::pair("danger all", 100), {"danger p1", 200}, {"dead p1", 300}})
            WriteDot(FormatString("Themes/default/BGAnimations/ScreenGameplay %s/", szLayer), iX, 100);

        // The 2D dancer stands beside the field, at its theme's place.
        for (const char* szState : {"2DIdle", "2DGood", "2DWin"})
            WriteDot(FormatString("Characters/Dot/%s/", szState), 320, 240);
        stage.root.WriteFile("Characters/Dot/character.ini", "[Character]\n");
        // Directory listings cached before the writes would not show the new files to the load
        // that follows.
        FlushAllDirCaches();
        EXPECT_TRUE(character.Load("Characters/Dot/"));
        GAMESTATE->m_pCurCharacters[PLAYER_1] = &character;
    }

    ~SceneryPictureTest() override
    {
        // GAMESTATE outlives neither rule nor order here: the pointer leads to a member of this
        // fixture, so it is cleared before that member is destroyed.
        GAMESTATE->m_pCurCharacters[PLAYER_1] = nullptr;
        MODELMAN = nullptr;
    }

    // Uses up one colour per call, so m_iColors limits a test to six dots.
    void WriteDot(const CStdStr& sDir, int iX, int iY)
    {
        stage.root.WriteFile(sDir + "dot.bmp", MakePicture(16, 16, m_iColors[m_iNumDots++]));
        stage.root.WriteFile(sDir + "BGAnimation.ini",
                             FormatString("[Layer1]\nFile=dot.bmp\nCommand=x,%d;y,%d", iX, iY));
    }

    // Which of the dots are drawn, in the order that they were written: the layers', then the dancer's.
    std::string DrawDots(Background& background)
    {
        stage.display.DrawFrame([&] { background.Draw(); });
        std::string sShown;
        for (int i = 0; i < m_iNumDots; ++i)
        {
            // The three dancer states share one pixel, and their colours differ, so at most one of
            // the last three digits can be 1. "100010" means the first danger layer together with
            // the dancer's second state.
            const CoreSurfaceColor pixel =
                i < 3 ? stage.display.GetPixel(100 * (i + 1), 100) : stage.display.GetPixel(160, 240);
            sShown += pixel == ToColor(m_iColors[i]) ? '1' : '0';
        }
        return sShown;
    }

    // Each cast keeps the low eight bits: 0xFFFF00 becomes 255, 255, 0, with full alpha.
    static CoreSurfaceColor ToColor(unsigned uColor)
    {
        return {static_cast<uint8_t>(uColor >> 16), static_cast<uint8_t>(uColor >> 8), static_cast<uint8_t>(uColor),
                255};
    }

    TestStage stage{TestDisplay::OPENGL};
    ModelManager models;
    Song& song = stage.song;
    Character character;
    const std::array<unsigned, 6> m_iColors = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};
    int m_iNumDots = 0;
};

TEST_F(SceneryPictureTest, DangerLayersAndTheDancerFollowThePlay)
{
    Background background;
    background.LoadFromSong(&song);
    DancingCharacters* pDancers = background.GetDancingCharacters();
    ASSERT_TRUE(pDancers);
    // Moves on from the current music time, so the steps in the test add up.
    const auto Frame = [&](float fSeconds) { stage.MoveTo(GAMESTATE->m_fMusicSeconds + fSeconds, {&background}); };
    Frame(0.1f);
    EXPECT_EQ(DrawDots(background), "000100");

    GAMESTATE->m_HealthState[PLAYER_1] = DANGER;
    pDancers->Change2DAnimState(PLAYER_1, DANCER_GOOD);
    Frame(0.6f);
    EXPECT_EQ(DrawDots(background), "100010") << "alone, the side in danger is everyone in danger";
    PREFSMAN->m_bShowDanger = false;
    // No frame has passed since the preference changed, so drawing itself must look at it.
    EXPECT_EQ(DrawDots(background), "000010");

    // Each step keeps the reaction up for another second.
    pDancers->Change2DAnimState(PLAYER_1, DANCER_GOOD);
    // By now 1.2 seconds have passed since the first step but 0.6 since the second, so the
    // reaction still shows. The next 0.6 seconds take it past its second and the idle state
    // returns.
    Frame(0.6f);
    EXPECT_EQ(DrawDots(background), "000010");
    Frame(0.6f);
    EXPECT_EQ(DrawDots(background), "000100");

    GAMESTATE->m_HealthState[PLAYER_1] = DEAD;
    pDancers->Change2DAnimState(PLAYER_1, DANCER_WIN);
    // Two seconds would have ended the earlier reaction, yet the win state stays.
    Frame(2);
    EXPECT_EQ(DrawDots(background), "001001");
    GAMESTATE->m_SongOptions.m_FailType = FAIL_OFF;
    EXPECT_EQ(DrawDots(background), "000001");
}

TEST_F(SceneryPictureTest, TheDancerComesWithEachSongAndStaysAwayWhileTheHelperShowsOne)
{
    Background background;
    const auto Frame = [&] { stage.MoveTo(GAMESTATE->m_fMusicSeconds + 0.1f, {&background}); };
    // The second round shows that loading after an unload brings the dancer back.
    for (int iSong = 0; iSong < 2; ++iSong)
    {
        background.LoadFromSong(&song);
        Frame();
        EXPECT_EQ(DrawDots(background), "000100");

        // The gameplay screen unloads the background for a song that the beginner helper shows.
        background.Unload();
        Frame();
        EXPECT_EQ(DrawDots(background), "000000");
        EXPECT_FALSE(background.GetDancingCharacters());
    }
}

TEST_F(SceneryTest, LyricsAreWipedInTimeAndSqueezedToTheScreen)
{
    const CStdStr sLong(60, 'M'), sLonger(70, 'W');
    song.m_LyricSegments = {{1, sLong, {1, 1, 1, 1}}, {2.4f, sLonger, {1, 1, 1, 1}}};
    LyricDisplay lyrics;
    // The second child is the text that the wipe uncovers.
    const auto& bright = dynamic_cast<const BitmapText&>(*lyrics.GetChildren()[1]);

    stage.MoveTo(0.79f, {&lyrics});
    EXPECT_EQ(bright.GetText(), "");
    // The line at second 1 appears about 0.2 seconds early, between 0.79 and 0.801. This step
    // starts the wipe; the next one, 0.575 seconds on, finds the right half still cropped.
    stage.MoveTo(0.801f, {&lyrics});
    stage.MoveTo(1.376f, {&lyrics});
    EXPECT_NEAR(bright.GetCurrentState().crop.right, 0.5f, 0.01f);

    // The second line is due at 2.4 and also comes early. Its 70 wide letters are squeezed to 640.
    stage.MoveTo(2.3f, {&lyrics});
    EXPECT_EQ(bright.GetText(), sLonger);
    EXPECT_NEAR(bright.GetZoomedWidth(), 640, 1);

    // Going back in time must bring the earlier line back.
    stage.MoveTo(1, {&lyrics});
    EXPECT_EQ(bright.GetText(), sLong);
}
} // namespace
