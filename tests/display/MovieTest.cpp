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
using testing::PrintToString;

namespace
{
constexpr int NUM_PICTURES = 8;
constexpr float PICTURE_SECONDS = 0.2f;
constexpr int RED_PER_PICTURE = 32;
// Far above what any load holds a picture back by: only a fault waits this long.
constexpr float TIME_LIMIT = 60;
// A step of the clock lands this far past a picture's time, so that rounding can't decide whether it is due. The step
// that ends a loop lands half as far: a movie may start the next loop from there.
constexpr float PAST_DUE_SECONDS = 0.02f;
// The frames over which a movie whose clock stands still must show nothing new.
constexpr int STANDSTILL_FRAMES = 5;

class MovieTest : public testing::Test
{
protected:
    explicit MovieTest(TestDisplay::Renderer renderer = TestDisplay::OPENGL) : m_Display(renderer)
    {
        MovieTexture::SetClock([this] { return m_iClock.load(); });
    }
    ~MovieTest() override { MovieTexture::SetClock({}); }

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

    // The movies play by this clock, which stands still until the test moves it on, so what they show depends on it
    // alone and not on how busy the machine is.
    void StepClock(float fSeconds) { m_iClock += std::llround(double(fSeconds) * 1e6); }
    float GetClockSeconds() const { return float(double(m_iClock) / 1e6); }

    void SetRate(float fRate)
    {
        m_pMovie->SetPlaybackRate(fRate);
        m_fRate = fRate;
    }

    // Moves the clock on until the movie under test, at the rate set last, has played so far since it was loaded.
    void PlayTo(float fMovieSeconds)
    {
        StepClock((fMovieSeconds - m_fMovieSeconds) / m_fRate);
        m_fMovieSeconds = fMovieSeconds;
    }

    // Counted as GetPictureOnScreen counts, from a movie at rate 1 loaded with the one under test.
    int GetBesideDue() const { return m_pBeside ? static_cast<int>(GetClockSeconds() / PICTURE_SECONDS) : 0; }

    // Waits until the movie has shown the pictures up to the count, and the one beside it those that its clock has
    // made due. As soon as either shows more, that is a fault: no later picture is due while the clock stands still.
    testing::AssertionResult WaitForCount(int iCount)
    {
        const int iBeside = GetBesideDue();
        for (const CoreTimer start; start.SecondsSince() < TIME_LIMIT; SleepMicroseconds(2000))
        {
            GetPictureOnScreen();
            if (m_iPictures > iCount || m_iBesidePictures > iBeside)
                break;
            if (m_iPictures == iCount && m_iBesidePictures == iBeside)
                return testing::AssertionSuccess();
        }
        return testing::AssertionFailure()
               << m_iPictures << " pictures shown, " << m_iBesidePictures << " beside, at " << GetClockSeconds()
               << " s, where " << iCount << " and " << iBeside << " are due";
    }

    // Nothing new comes while the clock stands still.
    void ExpectStandstill()
    {
        const int iPictures = m_iPictures, iBeside = m_iBesidePictures;
        for (int i = 0; i < STANDSTILL_FRAMES; ++i, SleepMicroseconds(10'000))
        {
            GetPictureOnScreen();
            ASSERT_EQ(m_iPictures, iPictures) << "at " << GetClockSeconds() << " s";
            ASSERT_EQ(m_iBesidePictures, iBeside) << "at " << GetClockSeconds() << " s";
        }
    }

    // Half way to each picture the one before still stands, and just past its time it has come.
    void PlayThrough(int iCount)
    {
        for (int i = m_iPictures + 1; i <= iCount; ++i)
        {
            PlayTo((float(i) - 0.5f) * PICTURE_SECONDS);
            ASSERT_NO_FATAL_FAILURE(ExpectStandstill()) << "before picture " << i;
            const bool bLoops = i % NUM_PICTURES == 0;
            PlayTo(float(i) * PICTURE_SECONDS + (bLoops ? PAST_DUE_SECONDS / 2 : PAST_DUE_SECONDS));
            ASSERT_TRUE(WaitForCount(i));
        }
    }

    std::atomic<uint64_t> m_iClock = 0; // microseconds; outlives the movies
    GameRoot m_Root;
    TestDisplay m_Display;
    MovieTexture* m_pMovie = nullptr;
    MovieTexture* m_pBeside = nullptr;
    int m_iPictures = 0;
    int m_iBesidePictures = 0;
    float m_fRate = 1;
    float m_fMovieSeconds = 0;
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
    Load("clip.avi");
    EXPECT_EQ(GetPictureOnScreen(), 0);
    EXPECT_THAT(m_Display.GetPixel(98, 50), IsColor(0, 0, 255, 12));

    // Through the loop, whose rewind keeps the last picture for its own time, and on to the second picture again.
    PlayThrough(NUM_PICTURES + 1);
    EXPECT_EQ(m_Root.GetWarnings(), "");
}

TEST_P(PlaybackTest, ObeysItsRateAndPauses)
{
    Load("clip.avi");
    SetRate(0.25f);
    PlayThrough(2);

    // Either holds the picture however long the clock runs, and the time spent so counts for nothing.
    SetRate(0);
    StepClock(NUM_PICTURES * PICTURE_SECONDS);
    ASSERT_NO_FATAL_FAILURE(ExpectStandstill()) << "at rate 0";
    m_pMovie->Pause();
    SetRate(1);
    StepClock(NUM_PICTURES * PICTURE_SECONDS);
    ASSERT_NO_FATAL_FAILURE(ExpectStandstill()) << "paused";
    m_pMovie->Play();
    PlayThrough(4);
}

TEST_P(PlaybackTest, FastRateRunsThroughTheLoop)
{
    Load("clip.avi");
    // The same movie at rate 1, from the folder under the package, is shown in the same frames, and has come a
    // quarter as far at every step.
    m_pBeside = static_cast<MovieTexture*>(TEXTUREMAN->LoadTexture(CoreTextureID("in/clip.avi")));
    SetRate(4);
    // Once through, the rewind, which keeps the last picture for its own time, and half way again.
    PlayThrough(NUM_PICTURES + NUM_PICTURES / 2);
    EXPECT_EQ(m_iBesidePictures, (NUM_PICTURES + NUM_PICTURES / 2) / 4);
    EXPECT_EQ(m_Root.GetWarnings(), "");
}

TEST_P(PlaybackTest, EndedMovieOutlivesAModeChangeAndRewinds)
{
    CoreTextureID ID("clip.avi");
    ID.iMaxSize = 32;
    Load(ID);
    m_pMovie->SetLooping(false);
    PlayThrough(NUM_PICTURES - 1);
    StepClock(NUM_PICTURES * PICTURE_SECONDS);
    ASSERT_NO_FATAL_FAILURE(ExpectStandstill()) << "after the end";

    DISPLAY->SetVideoMode({.bpp = 32});
    TEXTUREMAN->m_Prefs.m_iMovieColorDepth = 32;
    TEXTUREMAN->ReloadAll();
    EXPECT_TRUE(WaitForPicture(NUM_PICTURES - 1));
    EXPECT_THAT(m_Display.GetPixel(50, 50), IsColor(0, 0, 255, 12)) << "scaled to the limit, not cropped";

    // Some drivers show the first picture at once, and others keep the last one for its time first.
    m_pMovie->SetPosition(0);
    StepClock(2.25f * PICTURE_SECONDS);
    EXPECT_TRUE(WaitForPicture(1));
}

TEST_P(PlaybackTest, MovieThatLagsEndsOnItsLastPicture)
{
    // Far behind, a movie drops every other picture. Which is dropped last depends on the count, and on the driver.
    for (const int iCount : {NUM_PICTURES - 1, NUM_PICTURES})
    {
        SCOPED_TRACE(iCount);
        const std::string sName = FormatString("lag%i.avi", iCount);
        MakeMovie(sName, FormatString("-c:v mpeg4 -q:v 2 -bf 2 -frames:v %i", iCount));
        Load(sName.c_str());
        m_pMovie->SetLooping(false);
        StepClock(10 * NUM_PICTURES * PICTURE_SECONDS);

        std::vector<int> aiShown = {GetPictureOnScreen()};
        for (const CoreTimer start; aiShown.back() != iCount - 1 && start.SecondsSince() < TIME_LIMIT;
             SleepMicroseconds(2000))
            if (const int iPicture = GetPictureOnScreen(); iPicture != aiShown.back())
                aiShown.push_back(iPicture);
        EXPECT_EQ(aiShown.back(), iCount - 1) << PrintToString(aiShown);
        EXPECT_LT(aiShown.size(), iCount) << "nothing was dropped: " << PrintToString(aiShown);
        EXPECT_TRUE(std::ranges::is_sorted(aiShown)) << PrintToString(aiShown);
        ASSERT_NO_FATAL_FAILURE(ExpectStandstill());
        TEXTUREMAN->UnloadTexture(m_pMovie);
    }
}

TEST_F(MovieTest, MovieThatStartsLatePlaysAtOnceIn32Bits)
{
    TEXTUREMAN->m_Prefs.m_iMovieColorDepth = 32;
    MakeMovie("late.mpg", "-r 25 -q:v 2 -bf 2 -output_ts_offset 600");
    Load("late.mpg");
    StepClock(3 * PICTURE_SECONDS + PAST_DUE_SECONDS);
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
    PlayTo((NUM_PICTURES - 1) * PICTURE_SECONDS + PAST_DUE_SECONDS);
    ASSERT_TRUE(WaitForPicture(NUM_PICTURES - 1));
    StepClock(NUM_PICTURES * PICTURE_SECONDS);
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
