#include "actor/ModelManager.h"
#include "core/PrefsManager.h"
#include "gameplay/Background.h"
#include "gameplay/DancingCharacters.h"
#include "gameplay/Foreground.h"
#include "gameplay/LyricDisplay.h"
#include "rules/GameState.h"
#include "song/Character.h"
#include "support/TestStage.h"

#include <gmock/gmock.h>

#include <set>

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
constexpr const char* BROKEN_ANIMATION = "[Layer1]\nImport=../nowhere\n";

class SceneryTest : public testing::Test
{
protected:
    SceneryTest()
    {
        MODELMAN = &models;
        song.m_sSongDir = "Songs/A/B/";
        song.m_fFirstBeat = 0;
        song.m_fLastBeat = 50;
        PREFSMAN->m_sMovieDrivers = "Null";
        PREFSMAN->m_iNumBackgrounds = 2;
    }

    ~SceneryTest() override { MODELMAN = nullptr; }

    void AddMovies() const
    {
        for (const char* szName : {"a.avi", "b.mpg", "c.mpeg"})
            stage.root.WriteFile(std::string("RandomMovies/") + szName, "");
    }

    std::vector<BackgroundChange> LoadChanges() const
    {
        Background background;
        background.LoadFromSong(&song);
        return background.GetChanges();
    }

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
    Song& song = stage.song;
};

TEST_F(SceneryTest, RandomMoviesTakeTurnsEverySixteenBeats)
{
    AddMovies();
    EXPECT_THAT(Load(&BackgroundChange::m_fStartBeat), ElementsAre(-10000, 0, 0, 16, 32, 48, 50));
    const std::vector<CStdStr> asNames = Load(&BackgroundChange::m_sBGName);
    EXPECT_EQ(std::set(asNames.begin(), asNames.end()).size(), 3u);

    song.m_BackgroundChanges = {{32, "-Random-"}, {64, "missing.png"}};
    EXPECT_THAT(Load(&BackgroundChange::m_fStartBeat), ElementsAre(-10000, 32, 48, 64));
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
    song.m_BackgroundChanges = song.m_ForegroundChanges = {{4, "good"}, {8, "broken"}, {12, "missing"}};
    song.m_BackgroundChanges.push_back({16, ""});

    const CStdStr sStatic = "static background";
    EXPECT_THAT(Load(&BackgroundChange::m_sBGName), ElementsAre(sStatic, "good", sStatic, sStatic));

    Foreground foreground;
    foreground.Load(&song);
    foreground.Load(&song);
    EXPECT_EQ(foreground.GetChildren().size(), 1u);
    for (float fSecond : {3.0f, 2.5f})
        stage.MoveTo(fSecond, {&foreground});
}

TEST_F(SceneryTest, ABrokenCharacterStaysAway)
{
    stage.root.WriteFile("Characters/bad/character.ini", "[Character]\n");
    stage.root.WriteFile("Characters/bad/model.txt", "Meshes: 1\nnonsense");
    Character character;
    ASSERT_TRUE(character.Load("Characters/bad/"));
    GAMESTATE->m_pCurCharacters[PLAYER_1] = &character;

    DancingCharacters dancers;
    dancers.LoadNextSong();
    stage.MoveTo(1, {&dancers});
    dancers.Draw();
    EXPECT_THAT(stage.root.GetWarnings(), HasSubstr("Playing without \"Characters/bad/\""));
}

TEST_F(SceneryTest, LyricsAreWipedInTimeAndSqueezedToTheScreen)
{
    const CStdStr sLong(60, 'M'), sLonger(70, 'W');
    song.m_LyricSegments = {{1, sLong, {1, 1, 1, 1}}, {2.4f, sLonger, {1, 1, 1, 1}}};
    LyricDisplay lyrics;
    const auto& bright = dynamic_cast<const BitmapText&>(*lyrics.GetChildren()[1]);

    stage.MoveTo(0.79f, {&lyrics});
    EXPECT_EQ(bright.GetText(), "");
    stage.MoveTo(0.801f, {&lyrics});
    stage.MoveTo(1.376f, {&lyrics});
    EXPECT_NEAR(bright.GetCurrentState().crop.right, 0.5f, 0.01f);

    stage.MoveTo(2.3f, {&lyrics});
    EXPECT_EQ(bright.GetText(), sLonger);
    EXPECT_NEAR(bright.GetZoomedWidth(), 640, 1);

    stage.MoveTo(1, {&lyrics});
    EXPECT_EQ(bright.GetText(), sLong);
}
} // namespace
