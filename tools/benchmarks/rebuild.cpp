// What one Alt+Enter costs, on the title menu and in a stage: the new window with its context, and every texture made
// again for it, beside a frame of the same screen. The same textures made again under the null renderer, which
// uploads nothing, tell reading and decoding their files apart from handing them to OpenGL. Wall-clock times, the
// best of a few runs: run it on an idle machine.

#include "app/Graphics.h"
#include "core/PrefsManager.h"
#include "display/CoreDisplay.h"
#include "display/CoreTextureManager.h"
#include "rules/GameState.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "support/LibraryFixture.h"
#include "support/ScreenFixture.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <regex>

namespace
{
constexpr int RUNS = 5;
constexpr int FRAMES = 60;

struct Figures
{
    int iFirstTextures = 0;      // the first rebuild also drops what the screen keeps for later
    int iTextures = 0;           // the later ones, which the times are of
    double fFrame = HUGE_VAL;    // one frame drawn
    double fRebuild = HUGE_VAL;  // all of an Alt+Enter
    double fMode = HUGE_VAL;     // of which the window and its context
    double fTextures = HUGE_VAL; // and the textures made again
};

double SecondsOf(auto work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class RebuildBench : public ScreenFixture
{
public:
    explicit RebuildBench(TestDisplay::Renderer renderer) : ScreenFixture(renderer)
    {
        m_Root.WriteFile("Songs/A/B/song.vk",
                         "#TITLE:B;#MUSIC:music.wav;#BPMS:0=120;" + TestChart{"Medium", 64, 4}.ToText());
        m_Root.WriteFile("Songs/A/B/music.wav", MakeSilence(60));
        SONGMAN->Reload();
        PREFSMAN->m_iDisplayWidth = 640;
        PREFSMAN->m_iDisplayHeight = 480;
        PREFSMAN->m_iDisplayColorDepth = PREFSMAN->m_iTextureColorDepth = 32;
        ReportVideoMode(true);
    }
    void TestBody() override {}

    void OpenScreen(const char* szScreen)
    {
        if (std::string(szScreen) == "ScreenGameplay")
        {
            TestGame::Start();
            GAMESTATE->m_pCurSong = SONGMAN->FindSong("A/B");
            GAMESTATE->m_pCurSteps.fill(
                GAMESTATE->m_pCurSong->GetStepsByDifficulty(STEPS_TYPE_DANCE_SINGLE, DIFFICULTY_MEDIUM));
        }
        Open(szScreen);
        Run(1);
    }

    Figures Measure()
    {
        Figures figures;
        for (int iRun = 0; iRun < RUNS; ++iRun)
        {
            // The same frames in both, so that the same textures are left to make again.
            for (int i = 0; i < FRAMES; ++i)
                figures.fFrame = std::min(figures.fFrame, SecondsOf([this] { Run(); }));
            const size_t iLogBefore = m_Root.GetLog().size();
            figures.fRebuild = std::min(figures.fRebuild, SecondsOf(ToggleWindowed));
            ReadTheLog(m_Root.GetLog().substr(iLogBefore), figures);
            Run();
        }
        return figures;
    }

private:
    static void ReadTheLog(const std::string& sLog, Figures& figures)
    {
        static const std::regex TEXTURES("Reloading ([0-9]+) textures");
        static const std::regex TIMES("The video mode took ([0-9.]+) s, and the textures ([0-9.]+) s");
        std::smatch match;
        if (std::regex_search(sLog, match, TEXTURES))
        {
            figures.iTextures = std::stoi(match[1]);
            if (figures.iFirstTextures == 0)
                figures.iFirstTextures = figures.iTextures;
        }
        if (std::regex_search(sLog, match, TIMES))
        {
            figures.fMode = std::min(figures.fMode, std::stod(match[1]));
            figures.fTextures = std::min(figures.fTextures, std::stod(match[2]));
        }
    }
};

void Print(const char* szWhat, double fSeconds, double fFrame)
{
    std::printf("  %-44s %8.1f ms %8.1f frames\n", szWhat, fSeconds * 1e3, fSeconds / fFrame);
}
} // namespace

int main()
{
    for (const char* szScreen : {"ScreenTitleMenu", "ScreenGameplay"})
    {
        // One game at a time.
        Figures withoutWindow;
        {
            RebuildBench plain(TestDisplay::NULL_RENDERER);
            plain.OpenScreen(szScreen);
            withoutWindow = plain.Measure();
        }

        for (const auto& [renderer, szRenderer] :
             {std::pair(TestDisplay::OPENGL, "opengl"), std::pair(TestDisplay::DIRECT3D, "d3d")})
        {
            RebuildBench bench(renderer);
            bench.OpenScreen(szScreen);
            const Figures figures = bench.Measure();
            if (withoutWindow.iTextures != figures.iTextures)
                std::printf("%d textures under the null renderer, against %d\n", withoutWindow.iTextures,
                            figures.iTextures);
            std::printf("%s, %s, 640x480, %d textures, %d the first time (against one frame of %.1f ms)\n", szScreen,
                        szRenderer, figures.iTextures, figures.iFirstTextures, figures.fFrame * 1e3);
            Print("one Alt+Enter", figures.fRebuild, figures.fFrame);
            Print("  the new window and its context", figures.fMode, figures.fFrame);
            Print("  every texture made again", figures.fTextures, figures.fFrame);
            Print("    of which reading, decoding, converting", withoutWindow.fTextures, figures.fFrame);
            Print("    of which handing them to the renderer",
                  std::max(0.0, figures.fTextures - withoutWindow.fTextures), figures.fFrame);
        }
    }
}
