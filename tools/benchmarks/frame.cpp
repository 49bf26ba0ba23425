// What a frame of two players on a dense chart costs, beside the same on a chart ten times as long.

#include "display/CoreDisplay.h"
#include "gameplay/LifeMeterBar.h"
#include "gameplay/ScoreDisplayNormal.h"
#include "rules/GameState.h"
#include "rules/ScoreKeeperMAX2.h"
#include "rules/StageStats.h"
#include "rules/Style.h"
#include "song/Steps.h"
#include "support/TestStage.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace
{
constexpr int BPM = 180;
// Two minutes of song: 2 * 180 = 360 beats.
constexpr int SHORT_BEATS = 2 * BPM;
constexpr float FRAME_SECONDS = 1.f / 60;

// Unbroken sixteenths, with a jump and a mine in every beat and a hold in every other one.
NoteData MakeDenseChart(int iBeats)
{
    NoteData notes(4);
    for (int i = 0; i < iBeats * 4; ++i)
        notes.SetTapNote(i % 3, i * 12, TAP_TAP);
    for (int iBeat = 0; iBeat < iBeats; ++iBeat)
    {
        const int iRow = iBeat * ROWS_PER_BEAT;
        // The mine shares its row with the third sixteenth of the beat but never its column. In
        // beat 0 the mine is in column 0 and the note in column 2, and both columns shift by one
        // with each beat.
        notes.SetTapNote(iBeat % 3, iRow + 24, TAP_MINE);
        if (iBeat % 2)
            notes.SetTapNote(3, iRow, TAP_TAP);
        else
            notes.AddHoldNote({iRow, iRow + 36, 3});
    }
    return notes;
}

struct Side
{
    // The life meter and the score display are set up before the player is loaded, as it receives
    // pointers to them. The player is also declared last, so it is destroyed before the objects it
    // points to.
    Side(PlayerNumber pn, Song& song, Steps& steps, const NoteData& notes) : keeper({&song}, {&steps}, {{}}, pn)
    {
        GAMESTATE->m_PlayerControl[pn] = PC_AUTOPLAY;
        life.Load(pn);
        score.Init(pn);
        player.SetX(GAMESTATE->GetCurrentStyle()->m_iCenterX[pn]);
        player.Load(pn, notes, {.pLifeMeter = &life, .pScoreDisplay = &score, .pPrimaryScoreKeeper = &keeper});
        keeper.OnNextSong(0, &steps, &notes);
    }

    ScoreKeeperMAX2 keeper;
    LifeMeterBar life;
    ScoreDisplayNormal score;
    PlayerWithNoteField player;
};

// The milliseconds of each frame, sorted.
std::vector<double> Play(TestStage& stage, int iBeats)
{
    const NoteData notes = MakeDenseChart(iBeats);
    Steps steps;
    steps.m_StepsType = STEPS_TYPE_DANCE_SINGLE;
    steps.SetNoteData(notes);
    g_CurStageStats = StageStats();
    // Returns the song to its start. A second run on the same stage would otherwise find the beat
    // at the end of the first.
    GAMESTATE->UpdateSongPosition(0, stage.song.m_Timing);

    Side left(PLAYER_1, stage.song, steps, notes), right(PLAYER_2, stage.song, steps, notes);
    ActorFrame screen;
    for (Side* pSide : {&left, &right})
    {
        for (Actor* pActor : std::initializer_list<Actor*>{&pSide->player, &pSide->life, &pSide->score})
            screen.AddChild(pActor);
    }

    std::vector<double> afFrames;
    while (GAMESTATE->m_fSongBeat < iBeats)
    {
        // Song time advances by a fixed step, however long a frame took, so every run covers the
        // same moments: about 7200 frames for 360 beats.
        const float fSecond = afFrames.size() * FRAME_SECONDS;
        g_CurStageStats.fAliveSeconds.fill(fSecond);
        // The timed part covers both the update of the scene and its drawing.
        const auto start = std::chrono::steady_clock::now();
        stage.MoveTo(fSecond, {&screen});
        DISPLAY->BeginFrame();
        screen.Draw();
        DISPLAY->EndFrame();
        afFrames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::ranges::sort(afFrames);
    return afFrames;
}

void StartVersus(TestStage& stage)
{
    TestGame::Start("versus", PLAY_MODE_REGULAR, PLAYER_2);
    GAMESTATE->m_bDemonstration = true;
    stage.song.m_Timing.SetBPMAtBeat(0, BPM);
}

// Returns the median.
double Report(const char* szWhat, const std::vector<double>& afFrames)
{
    // The times must be sorted and not empty. Of 7200 frames the second figure takes index 7192,
    // which leaves out the slowest few; with 1000 frames or fewer it is simply the slowest one.
    const double fMedian = afFrames[afFrames.size() / 2];
    std::fprintf(stderr, "%-32s median %.3f ms, 99.9 %% under %.3f ms\n", szWhat, fMedian,
                 afFrames[afFrames.size() * 999 / 1000]);
    return fMedian;
}
} // namespace

int main()
{
    // The score keeper prints every score.
    if (!std::freopen("/dev/null", "w", stdout))
        return 1;

    {
        // The block ends the first stage before the one with OpenGL is created.
        TestStage stage;
        StartVersus(stage);
        const double fShort = Report("null renderer, 2 minutes", Play(stage, SHORT_BEATS));
        const double fLong = Report("null renderer, 20 minutes", Play(stage, 10 * SHORT_BEATS));
        // A ratio near 1 means that the cost of a frame does not grow with the length of the
        // chart.
        std::fprintf(stderr, "%-32s %.2f times as much\n", "", fLong / fShort);
    }

    TestStage stage(TestDisplay::OPENGL);
    StartVersus(stage);
    // A tenth of the beats is 36, or 12 seconds of song.
    const double fDrawn = Report("OpenGL under Xvfb, 640x480", Play(stage, SHORT_BEATS / 10));
    std::fprintf(stderr, "%-32s %.0f frames a second\n", "", 1000 / fDrawn);
}
