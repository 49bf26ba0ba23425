/*
 * Checks what a sound delivers and what it reports about itself, mostly on the "Null" driver.
 * Tests of the samples themselves go through Pull, which reads a sound block by block in place of
 * the driver. Tests of timing compare GetPositionSeconds with a CoreTimer, and run or withhold
 * SOUNDMAN->Update to act out frames of ordinary and excessive length. The position map, the mix
 * accumulator and the balance are called directly with small numbers.
 */
#include "SoundFixture.h"
#include "sound/RandomSample.h"
#include "sound/SoundEffects.h"
#include "sound/SoundMixAccumulator.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
constexpr int RATE = 44100;
constexpr int16_t LEVEL = 10000;

class Sound : public testing::Test
{
protected:
    // The level is constant, so silence, a fade or a resampling ripple shows up as a sample that
    // differs from LEVEL.
    Sound() { root.WriteFile("level.wav", MakeWav(Samples(3 * RATE, LEVEL), 1)); }

    // The left channel, pulled as a driver would. With every slot taken, the driver leaves the sound alone.
    Samples Pull(const char* szPath, const CoreSoundParams& params, size_t iMaxFrames = 10 * RATE)
    {
        // The slots of an earlier pull come free at the next mixing.
        SleepMicroseconds(10'000);
        SOUNDMAN->Update(0);

        CoreSound filler;
        filler.Load("level.wav");
        const CoreSoundParams endless = {.m_StopMode = STOPMODE_CONTINUE};
        // STOPMODE_CONTINUE keeps the fillers from ending with their 3 s file, so their slots stay
        // taken throughout the pull.
        for (int i = 0; i < 32; ++i)
            filler.Play(&endless);

        CoreSound sound;
        sound.Load(szPath);
        sound.Play(&params);
        Samples left;
        int16_t block[2 * 256];
        // The block is interleaved stereo, so the even entries are the left channel. A sound that
        // ends makes GetDataToPlay return false; one that loops or continues is stopped only by
        // iMaxFrames.
        for (int iSource, iGot; left.size() < iMaxFrames && sound.GetDataToPlay(block, 256, iSource, iGot);)
        {
            for (int i = 0; i < iGot; ++i)
                left.push_back(block[2 * i]);
        }
        // Whole blocks of up to 256 frames are appended, so a limit such as 7 can be overshot and
        // is cut back here.
        left.resize(std::min(left.size(), iMaxFrames));
        return left;
    }

    // The bounds that the clock gives, however late this thread runs.
    static void ExpectOnTime(const CoreSound& sound, const CoreTimer& start, float fStartSecond, float fRate = 1)
    {
        bool bApproximate = true;
        CoreTimer when;
        float fPosition = 0;
        // Frames are run until the position is exact, and `when` receives the time that belongs to
        // that position.
        ASSERT_TRUE(TestSoundManager::RunUntil(
            [&]
            {
                fPosition = sound.GetPositionSeconds(&bApproximate, &when);
                return !bApproximate;
            }));
        // With a start of -1 and a rate of 1.5, a reading that belongs to 2 s after the start must
        // be near -1 + 2 * 1.5 = 2.
        EXPECT_NEAR(fPosition, fStartSecond + when.Minus(start) * fRate, 0.05);
    }

    GameRoot root;
    TestSoundManager manager{"Null"};
};

TEST_F(Sound, PlaysLeadingSilenceASectionAndItsFade)
{
    // Two seconds of silence come before the 3 s file, which makes 5 s, well under the default
    // limit of 10 s.
    const Samples early = Pull("level.wav", {.m_fStartSecond = -2});
    ASSERT_EQ(early.size(), 5u * RATE);
    EXPECT_EQ(std::ranges::find(early, LEVEL) - early.begin(), 2 * RATE);

    // The fade asked for is longer than the section. The checks expect full level just before 1 s,
    // half at 1.5 s and nothing at 2 s, so only the last second fades.
    const Samples faded = Pull("level.wav", {.m_fStartSecond = 0.5, .m_fLengthSeconds = 2, .m_fFadeSeconds = 3});
    ASSERT_EQ(faded.size(), 2u * RATE);
    EXPECT_EQ(faded[RATE - 10], LEVEL);
    EXPECT_NEAR(faded[RATE * 3 / 2], LEVEL / 2, 2);
    EXPECT_NEAR(faded.back(), 0, 2);
}

TEST_F(Sound, EndsLoopsOrContinuesByItsStopMode)
{
    // With default parameters, lower-case "loop" in the file name makes the sound loop, while
    // "Loop" does not. An explicit stop mode overrides the name, and STOPMODE_CONTINUE pads with
    // zeros.
    for (const char* szPath : {"a loop.wav", "a Loop.wav"})
        root.WriteFile(szPath, MakeWav({1, 2, 3}, 1));

    EXPECT_THAT(Pull("a loop.wav", {}, 7), ElementsAre(1, 2, 3, 1, 2, 3, 1));
    EXPECT_THAT(Pull("a Loop.wav", {}, 7), ElementsAre(1, 2, 3));
    EXPECT_THAT(Pull("a loop.wav", {.m_StopMode = STOPMODE_CONTINUE}, 5), ElementsAre(1, 2, 3, 0, 0));

    // A start beyond the end of the file and a file that is missing both yield no frames and leave
    // a warning; neither may hang or throw.
    EXPECT_THAT(Pull("a loop.wav", {.m_fStartSecond = 1}), ElementsAre());
    EXPECT_THAT(Pull("missing.wav", {}), ElementsAre());
    EXPECT_THAT(root.GetWarnings(),
                testing::AllOf(HasSubstr("1000 ms is beyond EOF"), HasSubstr("Can't loop data in a loop.wav"),
                               HasSubstr("error opening sound \"missing.wav\"")));
}

TEST_F(Sound, EveryRateKeepsASteadyLevelAndIsHeldWithinItsLimits)
{
    // Each pair is the rate asked for and the rate expected: 0.75 becomes 0.8, 3 is held at 2 and
    // 0 at 0.1.
    for (const auto& [fAsked, fRate] : {std::pair{1.5f, 1.5f}, {0.75f, 0.8f}, {0.3f, 0.3f}, {3, 2}, {0, 0.1f}})
    {
        CoreSoundParams params = {.m_fStartSecond = 2.5};
        params.SetPlaybackRate(fAsked);
        const Samples samples = Pull("level.wav", params);
        // Starting at 2.5 s leaves half a second of the file. At rate 0.1 that stretches to 220500
        // frames, or 5 s, which still fits the limit of Pull.
        ASSERT_NEAR(samples.size(), 0.5 * RATE / fRate, 1) << fAsked;
        EXPECT_GE(*std::min_element(samples.begin(), samples.end() - 10), LEVEL - 1) << fAsked;
    }
}

TEST_F(Sound, PositionFollowsTheClockFromTheStartTimeAndThroughALongFrame)
{
    CoreSound sound;
    sound.Load("level.wav");
    CoreSoundParams params = {
        .m_fStartSecond = -1, .m_StartTime = CoreTimer().Plus(1), .m_StopMode = STOPMODE_CONTINUE};
    params.SetPlaybackRate(1.5);
    sound.Play(&params);

    // The flag starts out as the opposite of what is expected, so a call that fails to set it is
    // noticed.
    bool bApproximate = false;
    EXPECT_NEAR(sound.GetPositionSeconds(&bApproximate), -1, 0.001);
    EXPECT_TRUE(bApproximate);
    ExpectOnTime(sound, params.m_StartTime, -1, 1.5);

    // No Update runs during this sleep, which stands for one very long frame.
    SleepMicroseconds(1'500'000);
    ExpectOnTime(sound, params.m_StartTime, -1, 1.5);
}

TEST_F(Sound, PositionFollowsTheClockWhenAskedLongAfterTheFramesUpdate)
{
    CoreSound sound;
    sound.Load("level.wav");
    const CoreSoundParams params = {.m_StartTime = CoreTimer().Plus(0.2), .m_StopMode = STOPMODE_CONTINUE};
    sound.Play(&params);
    ExpectOnTime(sound, params.m_StartTime, 0);

    // The clock was read somewhere between the two times taken around each reading, however late this thread ran.
    struct Reading
    {
        float fPosition;
        CoreTimer before, after;
    };
    const auto Read = [&sound]
    {
        // A CoreTimer starts at the current time, so declaring the reading stamps `before`;
        // `after` is stamped again once the position is known.
        Reading reading;
        bool bApproximate = true;
        reading.fPosition = sound.GetPositionSeconds(&bApproximate);
        reading.after.SetNow();
        EXPECT_FALSE(bApproximate);
        return reading;
    };
    const Reading first = Read();
    for (int i = 0; i < 3; ++i)
    {
        SOUNDMAN->Update(0);
        // The main thread stalls inside a frame, after the sound manager has had its update.
        SleepMicroseconds(400'000);
        const Reading now = Read();
        const float fPlayed = now.fPosition - first.fPosition;
        // If the first reading fell between 1.000 and 1.002 s and this one between 1.400 and 1.405
        // s, the sound played for 0.398 to 0.405 s, give or take 0.01.
        EXPECT_GE(fPlayed, now.before.Minus(first.after) - 0.01f) << i;
        EXPECT_LE(fPlayed, now.after.Minus(first.before) + 0.01f) << i;
    }
}

TEST_F(Sound, OneStartedAfterALongFrameBeginsAtItsBeginning)
{
    CoreSound sound;
    sound.Load("level.wav");
    SleepMicroseconds(700'000);
    const CoreTimer start;
    sound.Play();
    SOUNDMAN->Update(0);
    // The position is read before the elapsed time, so a delay between the two can only loosen the
    // bound.
    const float fPosition = sound.GetPositionSeconds();
    EXPECT_LE(fPosition, start.SecondsSince());
}

TEST_F(Sound, PlayingAgainMakesCopiesThatStopAndGoWithIt)
{
    CoreSound sound;
    sound.Load("level.wav");
    const CoreSoundParams loop = {.m_StopMode = STOPMODE_LOOP};
    for (int i = 0; i < 3; ++i)
        sound.Play(&loop);
    EXPECT_TRUE(sound.IsPlaying());
    EXPECT_EQ(manager.CountPlaying(), 3u);

    sound.Stop();
    EXPECT_EQ(manager.CountPlaying(), 0u);
    // Stopping silences all three at once, but the list of copies is looked at only after an
    // Update.
    SOUNDMAN->Update(0);
    EXPECT_THAT(SOUNDMAN->GetCopiesOf(sound), ElementsAre(&sound));

    root.WriteFile("blip.wav", MakeWav({1, 1}));
    SOUNDMAN->PlayOneShot("blip.wav");
    ASSERT_TRUE(manager.RunUntilSilent());
    // RunUntilSilent returns without a further Update once nothing plays, so this one gives the
    // manager a frame in which to delete the finished one-shot.
    SOUNDMAN->Update(0);
    EXPECT_THAT(root.GetLog(), HasSubstr("deleting 'blip.wav'"));
}

TEST_F(Sound, TakesTheMixVolumeAnewAtEachStart)
{
    CoreSound sound;
    sound.Load("level.wav");
    for (const float fVolume : {0.0f, 0.75f})
    {
        SOUNDMAN->SetPrefs(fVolume);
        sound.Play();
        EXPECT_EQ(sound.GetVolume(), fVolume);
        sound.Stop();
    }
}

TEST_F(Sound, MutingReachesASoundThatIsPlayingAndOutlastsANewMixVolume)
{
    CoreSound sound;
    sound.Load("level.wav");
    sound.Play();
    SOUNDMAN->SetMuted(true);
    SOUNDMAN->SetPrefs(0.5f);
    EXPECT_EQ(sound.GetVolume(), 0);
    SOUNDMAN->SetMuted(false);
    // The volume comes back as 1, not 0.5, because a sound keeps the mix volume it took at its
    // start.
    EXPECT_EQ(sound.GetVolume(), 1);
}

TEST_F(Sound, RandomSampleLoadsPartOfAFolderAndSeldomRepeats)
{
    for (const char* szName : {"a.wav", "b.wav", "c.wav", "d.txt"})
        root.WriteFile(std::string("Voices/") + szName, MakeWav({1, 1}));
    srand(1);
    RandomSample sample;
    // Stopping must be harmless while nothing is loaded, both here and after UnloadAll.
    sample.Stop();
    sample.Load("Voices", 2);

    std::vector<CStdStr> played;
    for (int i = 0; i < 30; ++i)
    {
        sample.PlayRandom();
        std::set<CoreSound*> playing;
        SOUNDMAN->GetPlayingSounds(playing);
        ASSERT_EQ(playing.size(), 1u);
        played.push_back((*playing.begin())->GetLoadedFilePath());
        sample.Stop();
    }
    EXPECT_EQ(std::set(played.begin(), played.end()).size(), 2u);
    // The set above has to be built first, since std::unique overwrites the list. More than 24
    // runs in 30 plays means at most 5 immediate repeats, where a fair coin would give about 14.
    EXPECT_GT(std::unique(played.begin(), played.end()) - played.begin(), 24);

    sample.UnloadAll();
    sample.Stop();
}

TEST_F(Sound, PositionMapAnswersAGapWithTheNearestEdge)
{
    CoreSoundPosMap map;
    map.Insert(100, 0, 50);
    map.Insert(150, 50, 50);
    map.Insert(300, 1000, 10);
    // The inserts map driver frames 100-149 to 0-49, 150-199 to 50-99 and 300-309 to 1000-1009.
    // Frame 250 is equally far from both edges of its gap and takes the earlier one, 100; frame
    // 251 takes 1000.
    for (const auto& [iDriver, iSource, bInGap] : {std::tuple{0, 0, true},
                                                   {199, 99, false},
                                                   {250, 100, true},
                                                   {251, 1000, true},
                                                   {305, 1005, false},
                                                   {900, 1010, true}})
    {
        bool bApproximate = false;
        EXPECT_EQ(map.Search(iDriver, &bApproximate), iSource);
        EXPECT_EQ(bApproximate, bInGap) << iDriver;
    }
}

TEST(SoundMixing, ClipsOnlyTheSumAndPans)
{
    Samples samples = {30000, -30000, 30000, 100};
    SoundMixAccumulator accumulator;
    accumulator.write(samples.data(), 4, 1);
    accumulator.write(samples.data(), 3, 1);
    // The last argument places this sample at index 2, giving 30000 + 30000 - 30000 = 30000.
    // Clipping after each write would leave 32767 - 30000 = 2767 instead.
    accumulator.write(&samples[1], 1, 1, 2);
    accumulator.read(samples.data());
    EXPECT_THAT(samples, ElementsAre(32767, -32768, 30000, 100));

    samples = {1000, 200};
    ApplyBalance(samples, 0.5);
    EXPECT_THAT(samples, ElementsAre(500, 400));
}
} // namespace
