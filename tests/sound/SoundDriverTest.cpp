/*
 * Plays generated sounds through each sound driver and judges them by what the test sound card
 * recorded. The SoundDevice tests run once per driver name: Play writes a WAV file and starts it,
 * RunUntil keeps the frames going, and StopRecording unplugs the card and joins its packets. Since
 * a busy machine can tear holes in a recording, the checks look for the best stretch or count
 * faults instead of comparing every sample. The remaining tests cover the choice of a driver, the
 * ALSA output under delays and the arithmetic of OutputClock.
 */
#include "SoundFixture.h"
#include "arch/Host/AlsaOutput.h"
#include "arch/Host/OutputClock.h"
#include "core/CoreException.h"
#include "core/PrefsManager.h"
#include "support/TestSoundCard.h"

#include <complex>
#include <numeric>

using testing::HasSubstr;

namespace
{
constexpr int RATE = 44100;

// The amplitude of a frequency in the tenth of a second that has most of it. A busy machine tears holes in a
// recording, but leaves some of it whole.
double FindAmplitude(const Samples& samples, double fHertz)
{
    // A tenth of a second holds a whole number of cycles of any multiple of 10 Hz, so the tones
    // used here cancel out of each other's sums. A recording shorter than one window gives 0.
    constexpr size_t WINDOW = RATE / 10;
    double fLargest = 0;
    for (size_t iStart = 0; iStart + WINDOW <= samples.size(); iStart += WINDOW / 2)
    {
        std::complex<double> sum;
        for (size_t i = 0; i < WINDOW; ++i)
            sum += std::polar(1.0, 2 * std::numbers::pi * fHertz * i / RATE) * double(samples[iStart + i]);
        // A sine of amplitude 4000 adds up to 4000 * 4410 / 2 in magnitude whatever its phase, and
        // doubling and dividing by the window brings back 4000.
        fLargest = std::max(fLargest, 2 * std::abs(sum) / WINDOW);
    }
    return fLargest;
}

class SoundDevice : public testing::TestWithParam<const char*>
{
protected:
    Samples StopRecording()
    {
        Samples samples;
        for (const TestSoundCard::Packet& packet : card.Unplug())
            samples.insert(samples.end(), packet.samples.begin(), packet.samples.end());
        return samples;
    }

    CoreSound& Play(const Samples& samples, int iRate = RATE, const CoreSoundParams& params = {})
    {
        const std::string sPath = std::to_string(sounds.size()) + ".wav";
        root.WriteFile(sPath, MakeWav(samples, 1, iRate));
        // A deque keeps references to its elements valid as it grows, so callers may hold on to
        // the returned sound while playing more.
        CoreSound& sound = sounds.emplace_back();
        sound.Load(sPath);
        sound.Play(&params);
        return sound;
    }

    // Members are destroyed in reverse order: the sounds go before the manager, and the manager
    // before the card it plays on.
    GameRoot root;
    TestSoundCard card{root};
    TestSoundManager manager{GetParam()};
    std::deque<CoreSound> sounds;
};
INSTANTIATE_TEST_SUITE_P(, SoundDevice, testing::Values("DirectSound", "DirectSound-sw", "WaveOut"));

TEST_P(SoundDevice, MixesSoundsAtTheirPitchWhateverTheirRate)
{
    for (const int iQuality : {0, 1, 2})
    {
        // The quality is set before each sound is loaded, so 300, 500 and 700 Hz each stand for
        // one resampling quality.
        PREFSMAN->m_iSoundResampleQuality = iQuality;
        Play(MakeTone(300 + 200 * iQuality, 2, 22050, 4000), 22050);
    }
    // At rate 1.5 the 1000 Hz tone must be heard at 1500 Hz, with little left at 1000, and its 3 s
    // last 2 s like the others. The five tones peak at 4 * 4000 + 2000 = 18000 together, so the
    // mix cannot clip.
    CoreSoundParams faster;
    faster.SetPlaybackRate(1.5);
    Play(MakeTone(1000, 3, RATE, 4000), RATE, faster);
    Play(MakeTone(2000, 2, RATE, 4000), RATE, {.m_fVolume = 0.5});
    ASSERT_TRUE(manager.RunUntilSilent());

    const Samples heard = StopRecording();
    for (const int iHertz : {300, 500, 700, 1500})
        EXPECT_NEAR(FindAmplitude(heard, iHertz), 4000, 500) << iHertz;
    EXPECT_LT(FindAmplitude(heard, 1000), 800);
    // Half volume gives 2000 on two of the drivers, but on "DirectSound" about 0.316 of 4000, a
    // cut of 10 dB. Comparing with a std::string compares the text, not the pointers.
    EXPECT_NEAR(FindAmplitude(heard, 2000), GetParam() == std::string("DirectSound") ? 1265 : 2000, 300);
}

TEST_P(SoundDevice, LoopsWithoutAGap)
{
    // The ramp runs from 1000 to 1440 in 10 ms and holds each value once, so 1440 marks the end of
    // a pass and 1000 must follow it. Two seconds hold about 200 such seams.
    Samples ramp(441);
    std::iota(ramp.begin(), ramp.end(), 1000);
    const CoreTimer start;
    Play(ramp, RATE, {.m_StopMode = STOPMODE_LOOP});
    ASSERT_TRUE(manager.RunUntil([&] { return start.SecondsSince() > 2; }));

    // An underrun may happen to fall on a seam; a gap would be at every one.
    const Samples heard = StopRecording();
    int iSeams = 0;
    int iSeamless = 0;
    for (size_t i = 1; i < heard.size(); ++i)
    {
        iSeams += heard[i - 1] == ramp.back();
        iSeamless += heard[i - 1] == ramp.back() && heard[i] == ramp.front();
    }
    EXPECT_GT(iSeams, 20);
    EXPECT_GT(iSeamless, iSeams * 0.8);
}

TEST_P(SoundDevice, PositionNeverGoesBackOrRunsAheadAndStartsAnewOnAReplay)
{
    CoreSound& sound = Play(MakeTone(440, 1));
    ASSERT_TRUE(manager.RunUntilSilent());
    EXPECT_NEAR(sound.GetPositionSeconds(), 1, 0.3);

    const CoreTimer start;
    sound.Play();
    float fLast = 0;
    ASSERT_TRUE(manager.RunUntil(
        [&]
        {
            const float fPosition = sound.GetPositionSeconds();
            // std::exchange hands over the previous reading and stores the new one, so each
            // position is compared with the one before it.
            EXPECT_GE(fPosition, std::exchange(fLast, fPosition));
            // This bound also catches a replay that still reports the position of about 1 s left
            // from the first play.
            EXPECT_LE(fPosition, start.SecondsSince() + 0.05);
            return !sound.IsPlaying();
        }));
    EXPECT_GT(fLast, 0.7);
}

TEST_P(SoundDevice, MusicRunsOnWhenTheDeviceIsUnplugged)
{
    const CoreSound& sound = Play(MakeTone(440, 1), RATE, {.m_StopMode = STOPMODE_CONTINUE});
    ASSERT_TRUE(manager.RunUntil([&] { return sound.GetPositionSeconds() > 0.1; }));
    card.Unplug();
    const float fUnplugged = sound.GetPositionSeconds();
    // The tone lasts 1 s and was past 0.1 s when unplugged, so the position must run beyond 1.3 s,
    // after the end of the file and without a device.
    EXPECT_TRUE(manager.RunUntil([&] { return sound.GetPositionSeconds() > fUnplugged + 1.2; }));
    EXPECT_THAT(root.GetWarnings(), HasSubstr("Lost the sound device"));
}

TEST_P(SoundDevice, TwoThreadsPlayLoopAndUnload)
{
    root.WriteFile("loop.wav", MakeWav(MakeTone(440, 0.01, 22050), 1, 22050));
    CoreSound shared;
    shared.Load("loop.wav", CoreSound::PRECACHE_YES);

    // The name "loop.wav" makes these sounds loop, so they end only by Stop or Unload. Each round
    // finishes with both, so nothing may be playing once the two threads are through.
    const auto Churn = [&]
    {
        CoreSound own;
        own.Load("loop.wav");
        own.Play();
        shared.Play();
        own.Play();
        SleepMicroseconds(5000);
        shared.GetPositionSeconds();
        shared.SetParams({.m_fVolume = 0.5});
        own.SetPositionSeconds(0.005);
        own.Unload();
        shared.Stop();
    };

    std::atomic<bool> bDone = false;
    CoreThread other;
    other.SetName("Second player of sounds");
    other.Create(
        [&]
        {
            for (int i = 0; i < 60; ++i)
                Churn();
            bDone = true;
        });
    // EXPECT is used here because an ASSERT would return on a timeout and skip the Wait, while the
    // other thread still uses these locals by reference.
    EXPECT_TRUE(manager.RunUntil([&] { return Churn(), bDone.load(); }));
    other.Wait();
    EXPECT_EQ(manager.CountPlaying(), 0u);
}

TEST(SoundDriverList, FallsThroughToTheFirstDriverThatStarts)
{
    const GameRoot root;
    PREFSMAN->m_sSoundDevice = "null";
    {
        // The first name is unknown. The second is recognised in spite of its lower case but
        // refuses the "null" device, so the third is used.
        const TestSoundManager manager("Speaker,directsound,WaveOut");
    }
    EXPECT_THAT(root.GetLog(),
                testing::AllOf(HasSubstr("Unknown sound driver name: Speaker"),
                               HasSubstr("Couldn't load driver directsound: Driver unusable (emulated device)"),
                               HasSubstr("Sound driver: WaveOut")));

    PREFSMAN->m_sSoundDevice = "no such device";
    EXPECT_THAT([] { CoreSoundManager().Init(PREFSMAN->GetSoundDrivers()); },
                testing::ThrowsMessage<CoreException>("Couldn't find a sound driver that works"));
}

// With every core busy, each thread that carries the sound on its way to a sound server's sink may be kept waiting for
// its core for milliseconds, in real time too. Held up once for longer than that, the stream's own thread must still
// not be heard. A busy machine may add a gap of its own now and then; held up every time, the sound would break.
TEST(AlsaOutput, RidesOutAHoldUpOnTheWayToASoundServer)
{
    constexpr int HOLDS = 6;
    constexpr int PERIODS_BETWEEN_HOLDS = 60;
    constexpr int HOLD_MICROSECONDS = 25'000;
    constexpr int16_t LEVEL = 4000;

    const GameRoot root;
    TestSoundCard card(root);
    std::atomic<int> iPeriods = 0;
    {
        const AlsaOutput output("",
                                [&](std::span<int16_t> samples)
                                {
                                    std::ranges::fill(samples, LEVEL);
                                    const int iPeriod = ++iPeriods;
                                    // Periods 60, 120 and so on up to 360 are held up. The main
                                    // thread waits until period 420 is passed, so undisturbed
                                    // sound follows the last hold.
                                    if (iPeriod % PERIODS_BETWEEN_HOLDS == 0 &&
                                        iPeriod / PERIODS_BETWEEN_HOLDS <= HOLDS)
                                        SleepMicroseconds(HOLD_MICROSECONDS);
                                });
        for (const CoreTimer start; iPeriods <= PERIODS_BETWEEN_HOLDS * (HOLDS + 1) && start.SecondsSince() < 60;)
            SleepMicroseconds(10'000);
    }

    Samples heard;
    for (const TestSoundCard::Packet& packet : card.Unplug())
        heard.insert(heard.end(), packet.samples.begin(), packet.samples.end());
    const auto isSilent = [](int16_t iSample) { return iSample < LEVEL / 2; };
    const auto first = std::ranges::find_if_not(heard, isSilent);
    // base() points just past the last loud sample, so silence before and after the sound is not
    // counted as a gap.
    const auto last = std::find_if_not(heard.rbegin(), heard.rend(), isSilent).base();
    int iGaps = 0;
    for (auto it = first; it < last; ++it)
        iGaps += isSilent(*it) && !isSilent(it[-1]);
    EXPECT_GT(last - first, RATE);
    // A gap at every hold would make 6; up to 2 are put down to a busy machine.
    EXPECT_LT(iGaps, HOLDS / 2);
}

TEST(OutputClock, IgnoresAStrayReadingAndWaitsOutAnUnderrun)
{
    // One frame to the millisecond, and 30 of them on their way to the speakers.
    OutputClock clock(1000);
    const auto Heard = [&](int iMilliseconds) { return clock.GetFramesHeard(iMilliseconds * 1000); };
    EXPECT_EQ(Heard(900), 0);
    // Frames written less frames still queued are the frames heard: t + 30 - 30 = t. The last
    // reading claims 125 heard at 100 ms and must be ignored.
    for (int t = 0; t <= 100; t += 10)
        clock.AddReading((1000 + t) * 1000, t + 30, t == 100 ? 5 : 30);
    EXPECT_EQ(Heard(1104), 104);
    // Only 130 frames were ever written, so the clock stops there however much time passes.
    EXPECT_EQ(Heard(1500), 130);

    clock.Restart();
    clock.AddReading(2000 * 1000, 160, 40);
    // The new reading puts 120 frames at 2000 ms, hence 125 here. As 130 was already reported, the
    // clock holds still until the count catches up, and reaches 135 at 2015 ms.
    EXPECT_EQ(Heard(2005), 130);
    EXPECT_EQ(Heard(2015), 135);
}
} // namespace
