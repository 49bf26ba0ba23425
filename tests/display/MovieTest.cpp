#include "arch/MovieTexture/MovieTexture.h"
#include "arch/MovieTexture/VideoCodecs.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "display/CoreTextureManager.h"
#include "file/CoreFileManager.h"
#include "support/GameRoot.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDisplay.h"

using testing::HasSubstr;

namespace
{
constexpr int NUM_PICTURES = 8;
constexpr float PICTURE_SECONDS = 0.2f;
constexpr int RED_PER_PICTURE = 32;
constexpr float TIME_LIMIT = 20;

class MovieTest : public testing::Test
{
protected:
    explicit MovieTest(TestDisplay::Renderer renderer = TestDisplay::OPENGL) : m_Display(renderer) {}

    // The top half tells the picture's number by its red, and the bottom half is blue.
    void MakeMovie(const std::string& sName, const std::string& sOptions = "-c:v mpeg4 -q:v 2 -bf 2")
    {
        const ToolResult result =
            m_Root.Run("mkdir -p in; ffmpeg -v error -f lavfi -i \"color=s=100x60:r=5:d=1.6,format=gbrp,"
                       "geq=r='lt(Y,30)*N*32':g=0:b='gte(Y,30)*255'\" -pix_fmt yuv420p " +
                       sOptions + " " + sName);
        ASSERT_EQ(result.iStatus, 0) << result.sOutput;
    }

    void Load(const CoreTextureID& ID) { m_pMovie = static_cast<MovieTexture*>(TEXTUREMAN->LoadTexture(ID)); }

    // Runs one frame of the game, and counts the pictures shown, of a movie beside the one under test too.
    int GetPictureOnScreen()
    {
        TEXTUREMAN->Update(0);
        m_Display.DrawFrame(
            [this]
            {
                DrawTestRect({0, 0, 100, 60}, {1, 1, 1, 1}, m_pMovie);
                if (m_pBeside)
                    DrawTestRect({100, 0, 200, 60}, {1, 1, 1, 1}, m_pBeside);
            });
        if (m_pBeside)
            m_iBesidePictures = CountOn(m_iBesidePictures, ReadPicture(198));
        const int iPicture = ReadPicture(98);
        m_iPictures = CountOn(m_iPictures, iPicture);
        return iPicture;
    }

    int ReadPicture(int x) const { return (m_Display.GetPixel(x, 10).r + RED_PER_PICTURE / 2) / RED_PER_PICTURE; }

    // The pictures shown so far, each loop counted whole, from the count before and the picture now on the screen.
    static int CountOn(int iShown, int iPicture)
    {
        const int iLoops = iShown / NUM_PICTURES + (iPicture < iShown % NUM_PICTURES ? 1 : 0);
        return iLoops * NUM_PICTURES + iPicture;
    }

    bool WaitForPicture(int iPicture)
    {
        for (const CoreTimer start; start.SecondsSince() < TIME_LIMIT; SleepMicroseconds(5000))
            if (GetPictureOnScreen() == iPicture)
                return true;
        return false;
    }

    // One picture may be on its way already.
    void ExpectStandstill()
    {
        SleepMicroseconds(100'000);
        const int iPicture = GetPictureOnScreen();
        for (const CoreTimer start; start.SecondsSince() < 3 * PICTURE_SECONDS; SleepMicroseconds(20'000))
            ASSERT_EQ(GetPictureOnScreen(), iPicture);
    }

    GameRoot m_Root;
    TestDisplay m_Display;
    MovieTexture* m_pMovie = nullptr;
    MovieTexture* m_pBeside = nullptr;
    int m_iPictures = 0;
    int m_iBesidePictures = 0;
};

struct Player
{
    const char* szName;
    const char* szDriver;
    bool bThreaded;
    TestDisplay::Renderer renderer;
};

class PlaybackTest : public testing::WithParamInterface<Player>, public MovieTest
{
protected:
    PlaybackTest() : MovieTest(GetParam().renderer)
    {
        PREFSMAN->m_sMovieDrivers = GetParam().szDriver;
        PREFSMAN->m_bThreadedMovieDecode = GetParam().bThreaded;
        MakeMovie("in/clip.avi");
        m_Root.MakePackage("in", "TVL/pack.tvl");
        FILEMAN->Mount("zip", "TVL/pack.tvl", "");
    }
};

constexpr Player PLAYERS[] = {
    {"Threaded", "FFMpeg", true, TestDisplay::OPENGL},
    {"Unthreaded", "FFMpeg", false, TestDisplay::OPENGL},
    {"ThreadedOnDirect3D", "FFMpeg", true, TestDisplay::DIRECT3D},
    {"Graph", "DShow", true, TestDisplay::OPENGL},
    {"GraphOnDirect3D", "DShow", true, TestDisplay::DIRECT3D},
};
} // namespace

INSTANTIATE_TEST_SUITE_P(, PlaybackTest, testing::ValuesIn(PLAYERS),
                         [](const auto& info) { return info.param.szName; });

TEST_P(PlaybackTest, ShowsEveryPictureInItsTimeAndLoops)
{
    const CoreTimer start;
    Load("clip.avi");
    EXPECT_EQ(GetPictureOnScreen(), 0);
    EXPECT_THAT(m_Display.GetPixel(98, 50), IsColor(0, 0, 255, 12));

    for (int i = 1; i <= NUM_PICTURES + 1; ++i)
    {
        ASSERT_TRUE(WaitForPicture(i % NUM_PICTURES)) << i;
        EXPECT_GE(start.SecondsSince(), i * PICTURE_SECONDS) << i;
    }
    EXPECT_EQ(m_Root.GetWarnings(), "");
}

TEST_P(PlaybackTest, ObeysItsRateAndPauses)
{
    Load("clip.avi");
    m_pMovie->SetPlaybackRate(0.25f);
    const CoreTimer start;
    ASSERT_TRUE(WaitForPicture(2));
    EXPECT_GE(start.SecondsSince(), 4 * PICTURE_SECONDS);

    m_pMovie->SetPlaybackRate(0);
    ExpectStandstill();
    m_pMovie->SetPlaybackRate(1);
    m_pMovie->Pause();
    ExpectStandstill();
    m_pMovie->Play();
    EXPECT_TRUE(WaitForPicture(4));
}

TEST_P(PlaybackTest, FastRateRunsThroughTheLoop)
{
    constexpr float RATE = 4;
    Load("clip.avi");
    // The same movie at rate 1, from the folder under the package, is shown in the same frames.
    m_pBeside = static_cast<MovieTexture*>(TEXTUREMAN->LoadTexture(CoreTextureID("in/clip.avi")));
    m_pMovie->SetPlaybackRate(RATE);
    const CoreTimer start;
    GetPictureOnScreen();
    const int iFrom = m_iPictures;
    const int iBesideFrom = m_iBesidePictures;
    ASSERT_TRUE(WaitForPicture(NUM_PICTURES - 1));
    ASSERT_TRUE(WaitForPicture(0));
    ASSERT_TRUE(WaitForPicture(NUM_PICTURES / 2));

    // Once through, the rewind, which keeps the last picture for its own time, and half way again.
    const float fMovieSeconds = (NUM_PICTURES + 1 + NUM_PICTURES / 2) * PICTURE_SECONDS;
    EXPECT_GE(start.SecondsSince(), (fMovieSeconds - PICTURE_SECONDS) / RATE);
    // Meanwhile the one at rate 1 has come clearly less far. A busy machine holds the fast one back the more, so the
    // margin is wide; one that played at rate 1 would have come as far.
    EXPECT_LT(4 * (m_iBesidePictures - iBesideFrom), 3 * (m_iPictures - iFrom));
    EXPECT_EQ(m_Root.GetWarnings(), "");
}

TEST_P(PlaybackTest, EndedMovieOutlivesAModeChangeAndRewinds)
{
    CoreTextureID ID("clip.avi");
    ID.iMaxSize = 32;
    Load(ID);
    m_pMovie->SetLooping(false);
    ASSERT_TRUE(WaitForPicture(NUM_PICTURES - 1));
    ExpectStandstill();

    DISPLAY->SetVideoMode({.bpp = 32});
    TEXTUREMAN->m_Prefs.m_iMovieColorDepth = 32;
    TEXTUREMAN->ReloadAll();
    EXPECT_TRUE(WaitForPicture(NUM_PICTURES - 1));
    EXPECT_THAT(m_Display.GetPixel(50, 50), IsColor(0, 0, 255, 12)) << "scaled to the limit, not cropped";

    m_pMovie->SetPosition(0);
    EXPECT_TRUE(WaitForPicture(1));
}

TEST_F(MovieTest, MovieThatStartsLatePlaysAtOnceIn32Bits)
{
    TEXTUREMAN->m_Prefs.m_iMovieColorDepth = 32;
    MakeMovie("late.mpg", "-r 25 -q:v 2 -bf 2 -output_ts_offset 600");
    Load("late.mpg");
    EXPECT_TRUE(WaitForPicture(3));
    EXPECT_THAT(m_Display.GetPixel(98, 50), IsColor(0, 0, 255, 6));
}

TEST_F(MovieTest, DamagedPacketIsPassedOverAndALostFileStopsTheMovie)
{
    MakeMovie("clip.avi", "-c:v png -pix_fmt rgb24");
    std::string sMovie = m_Root.ReadFile("clip.avi");
    sMovie.replace(sMovie.find("\x89PNG", sMovie.find("IEND")), 4, "junk");
    m_Root.WriteFile("clip.avi", sMovie);

    Load("clip.avi");
    m_Root.Run("rm clip.avi");
    ASSERT_TRUE(WaitForPicture(NUM_PICTURES - 1));
    ExpectStandstill();
    EXPECT_THAT(m_Root.GetWarnings(), testing::AllOf(HasSubstr("avcodec_decode_video"), HasSubstr("Couldn't rewind")));
}

TEST_F(MovieTest, WhatIsNoMovieEndsAtTheNullDriver)
{
    MakeMovie("other.avi");
    m_Root.Run("ffmpeg -v error -f lavfi -i sine=d=0.2 sound.avi");
    m_Root.WriteFile("garbage.avi", std::string(5000, 'x'));
    m_Root.WriteFile("empty.avi", "");
    m_Root.WriteFile("list.avi", "ffconcat version 1.0\nfile other.avi\n");
    m_Root.WriteFile("stream.avi", "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXT-X-MEDIA-SEQUENCE:0\n#EXTINF:2,\nfile://" +
                                       m_Root.GetPath("other.avi").string() + "\n#EXT-X-ENDLIST\n");

    for (const std::string sName : {"garbage.avi", "empty.avi", "sound.avi", "list.avi", "stream.avi"})
    {
        Load(sName.c_str());
        EXPECT_THAT(m_Root.GetLog(), HasSubstr("\"" + sName + "\" with driver \"Null\""));
    }
}

TEST_F(MovieTest, DriverListWithoutANameFallsBackToTheDefaults)
{
    MakeMovie("none.avi");
    m_Root.Run("cp none.avi comma.avi");
    for (const auto& [szDrivers, szMovie] : {std::pair{"", "none.avi"}, {",", "comma.avi"}})
    {
        PREFSMAN->m_sMovieDrivers = szDrivers;
        Load(szMovie);
        EXPECT_EQ(GetPictureOnScreen(), 0);
        EXPECT_THAT(m_Root.GetLog(), HasSubstr(FormatString("\"%s\" with driver \"FFMpeg\"", szMovie)));
    }
}

TEST_F(MovieTest, GraphThatCannotBeBuiltWarnsAndShowsNothing)
{
    PREFSMAN->m_sMovieDrivers = "DShow";
    m_Root.WriteFile("garbage.avi", std::string(5000, 'x'));
    m_Root.Run("ffmpeg -v error -f lavfi -i sine=d=0.2 sound.avi");
    MakeMovie("clip.avi");
    const std::string sMovie = m_Root.ReadFile("clip.avi");
    m_Root.WriteFile("header.avi", sMovie.substr(0, sMovie.find("movi") + 4));

    for (const char* szName : {"garbage.avi", "sound.avi", "header.avi"})
    {
        Load(szName);
        m_pMovie->Play();
        m_pMovie->SetPosition(0);
        EXPECT_EQ(m_pMovie->GetSourceWidth(), 64);
        EXPECT_EQ(GetPictureOnScreen(), 0);
    }
    EXPECT_THAT(m_Root.GetWarnings(), testing::AllOf(HasSubstr("Could not create source filter to graph!"),
                                                     HasSubstr("Could not connect pins!")));
}

TEST(VideoCodecs, OnlyUnstableDivXVersionsAreReported)
{
    const GameRoot root;
    ScriptedDialogs dialogs;
    for (const char* szDescription : {"DivX 5.0.2 Codec", "DivX 5.0.5", "DivX Pro 5.1.1", "Unheard of"})
        CheckDivXVersion("divx", szDescription);
    EXPECT_THAT(dialogs.shown, testing::ElementsAre(HasSubstr("installed, 5.0.2, is out of date")));
    EXPECT_THAT(root.GetWarnings(), HasSubstr("Couldn't parse DivX version \"Unheard of\""));
}
