/*
 * Checks how music requests are fitted to whole beats, then plays real requests and watches the
 * game state take up their tempo and position. RunUntil keeps updating until a condition holds or
 * 20 seconds have passed.
 */
#include "screen/MusicPlayer.h"

#include "rules/GameState.h"
#include "screen/GameSoundManager.h"
#include "support/ScreenFixture.h"
#include "theme/ThemeManager.h"

namespace
{
TimingData MakeTiming(float fBPM)
{
    TimingData timing;
    timing.AddBPMSegment({0, fBPM});
    return timing;
}

class MusicPlayerTest : public ScreenFixture
{
protected:
    // The music runs on the real clock.
    bool RunUntil(const std::function<bool()>& IsDone)
    {
        for (const CoreTimer started; !IsDone() && started.SecondsSince() < 20; SleepMicroseconds(2000))
        {
            Run();
        }
        return IsDone();
    }
};

TEST_F(MusicPlayerTest, LoopsAndStartsAreAlignedToTheBeat)
{
    for (const auto& [fAsked, fLength] : {std::pair{10.0f, 10.0f}, {10.2f, 10.5f}})
    {
        MusicRequest request{"", "", MakeTiming(120), true, 0, fAsked, 1, true};
        // At 120 BPM a beat lasts 0.5 seconds, so 10.2 grows to 10.5, which is 21 beats. The added
        // 0.3 also lengthens the fade, from 1 to 1.3.
        request.ExtendLoopToWholeBeats();
        EXPECT_NEAR(request.m_fLengthSeconds, fLength, 1e-3);
        EXPECT_NEAR(request.m_fFadeSeconds, 1 + fLength - fAsked, 1e-3);
    }
    // A beat lasts 1 second here, and the first moment after 10.8 that lies a quarter into a beat
    // is 11.25.
    EXPECT_NEAR(FindSecondInStep(MakeTiming(60), 10.8f, 4.25f), 11.25f, 1e-3);
    EXPECT_NEAR(FindSecondInStep(MakeTiming(6), 1, 0), 3, 1e-3);
}

TEST_F(MusicPlayerTest, TheLastRequestPlaysAndBringsItsTempo)
{
    Open("ScreenProbe");
    const CStdStr sMenu = THEME->GetPathS("_music menu");
    const TimingData timing = MakeTiming(180);
    SOUND->PlayMusic(THEME->GetPathS("_music title"));
    SOUND->PlayMusic(sMenu, &timing, true, 5, -1, 0, false);
    // 180 BPM is 3 beats per second.
    ASSERT_TRUE(RunUntil([] { return std::abs(GAMESTATE->m_fBeatsPerSecond - 3) < 0.01f; }));
    EXPECT_EQ(SOUND->GetMusicPath(), sMenu);
    EXPECT_GE(GAMESTATE->m_fMusicSeconds, 4.9f);

    // With the song timer let go, stopping the music must leave the -1 alone.
    SOUND->HandleSongTimer(false);
    GAMESTATE->m_fMusicSeconds = -1;
    SOUND->StopMusic();
    EXPECT_TRUE(RunUntil([] { return SOUND->GetMusicPath().empty(); }));
    EXPECT_EQ(GAMESTATE->m_fMusicSeconds, -1);
}
} // namespace
