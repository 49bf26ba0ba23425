// How long the music screen takes to open, and what a frame of scrolling costs, as the library grows. It draws with
// the null renderer, so the figures are the game's own work.

#include "LargeLibrary.h"
#include "rules/GameState.h"
#include "song/SongManager.h"
#include "support/ScreenFixture.h"

#include <cmath>
#include <cstdio>

namespace
{
constexpr int RUNS = 5;
constexpr float SCROLL_SECONDS = 10;

struct Figures
{
    double fOpenSeconds = HUGE_VAL;
    double fFrameSeconds = HUGE_VAL;
};

class WheelBench : public ScreenFixture
{
public:
    Figures Measure(int iNumSongs, Charts charts = Charts::ALL)
    {
        WriteLibrary(m_Root, iNumSongs, charts);
        SONGMAN->Reload();
        TestGame::Start();
        AddMetrics("[ScreenSelectMusic]\nTimerSeconds=-1\nDefaultSort=BPM\n");

        Figures best;
        for (int i = 0; i < RUNS; ++i)
        {
            // As after a song: the random courses are drawn again.
            ++GAMESTATE->m_iStageSeed;
            best.fOpenSeconds =
                std::min(best.fOpenSeconds, TimeOnProcessor([] { SCREENMAN->SetNewScreen("ScreenSelectMusic"); }));
            best.fFrameSeconds = std::min(best.fFrameSeconds, TimeScrollingFrame());
        }
        std::printf("%5d songs%s: opens in %.3f s (aim: 0.3); a frame while scrolling takes %.0f microseconds\n",
                    iNumSongs, charts == Charts::ONLY_EASY ? " with only Easy charts" : "", best.fOpenSeconds,
                    best.fFrameSeconds * 1e6);
        std::fflush(stdout);
        return best;
    }

private:
    // All songs have one tempo, so they are all in the open section.
    double TimeScrollingFrame()
    {
        Run(2);
        SetKey(KEY_RIGHT, true);
        const double fSeconds = TimeOnProcessor([&] { Run(SCROLL_SECONDS); });
        SetKey(KEY_RIGHT, false);
        return fSeconds / SCROLL_SECONDS * FRAME_SECONDS;
    }

    void TestBody() override {}
};
} // namespace

int main()
{
    const Figures small = WheelBench().Measure(100);
    const Figures medium = WheelBench().Measure(1000);
    const Figures large = WheelBench().Measure(10000);
    std::printf("With 10,000 songs it opens in %.1f times the time of 1,000 (aim: 12), and a frame takes %.2f times "
                "that of 100 (aim: 1)\n",
                large.fOpenSeconds / medium.fOpenSeconds, large.fFrameSeconds / small.fFrameSeconds);

    // Without a Medium chart no song suits the generated courses, and every search for one fails.
    const Figures easy = WheelBench().Measure(10000, Charts::ONLY_EASY);
    std::printf("With only Easy charts it opens in %.2f times the time of the library with Medium charts (aim: 2)\n",
                easy.fOpenSeconds / large.fOpenSeconds);
}
