#include "core/PrefsManager.h"
#include "input/LightsManager.h"
#include "rules/GameState.h"
#include "screen/GameSoundManager.h"
#include "screen/stage/AssistTick.h"
#include "screen/stage/GameplayLights.h"
#include "song/Song.h"
#include "song/Steps.h"
#include "sound/CoreSoundManager.h"
#include "support/ChartNotation.h"
#include "support/GameRoot.h"
#include "support/TestGame.h"
#include "support/WavFile.h"

#include <set>

namespace
{
constexpr float FRAME_SECONDS = 0.01f;

// Row 96 is second 1; the song's first note is there.
class GameplayCuesTest : public testing::Test
{
protected:
    GameplayCuesTest()
    {
        TestGame::Start();
        song.m_Timing.AddBPMSegment({0, 120});
        song.m_fFirstBeat = 2;
        GAMESTATE->m_pCurSong = &song;
    }

    ~GameplayCuesTest() override { GAMESTATE->m_pCurSong = nullptr; }

    void AddChart(StepsType st, const NoteData& notes)
    {
        auto pSteps = std::make_unique<Steps>();
        pSteps->m_StepsType = st;
        pSteps->SetNoteData(notes);
        pSteps->SetDifficulty(DIFFICULTY_MEDIUM);
        song.AddSteps(std::move(pSteps));
    }

    GameRoot root;
    TestGame game{root, "[ScreenGameplay]\nTickEarlySeconds=0.02\n"};
    Song song;
};

TEST_F(GameplayCuesTest, LampsLightJustAheadOfTheNotesAndThroughTheHolds)
{
    const NoteData notes = MakeChart("0:1 96:0 192:1 192-288:3");
    AddChart(STEPS_TYPE_DANCE_SINGLE, notes);
    PREFSMAN->m_bBlinkGameplayButtonLightsOnNote = true;
    LIGHTSMAN->SetLightsMode(LIGHTSMODE_GAMEPLAY);

    // Two songs of a course, the second played from the same screen.
    for (int iSong = 0; iSong < 2; ++iSong)
    {
        SCOPED_TRACE(testing::Message() << "song " << iSong + 1);
        GameplayLights lights;
        lights.Load(song);
        // Every tenth of a second, from second 0.03: the first marquee lamp, and three of the pad's lamps.
        std::string sCabinet, sLeft, sDown, sRight;
        for (int iFrame = -50; iFrame < 350; ++iFrame)
        {
            GAMESTATE->UpdateSongPosition(iFrame * FRAME_SECONDS, song.m_Timing);
            lights.Update(song, {&notes, nullptr});
            LIGHTSMAN->Update(FRAME_SECONDS);
            if (iFrame < 0 || iFrame % 10 != 3)
                continue;
            const LightsState& state = LIGHTSMAN->GetLightsState();
            sCabinet += state.cabinet[LIGHT_MARQUEE_UP_LEFT] ? '1' : '0';
            sLeft += state.gameButtons[GAME_CONTROLLER_1][DANCE_BUTTON_LEFT] ? '1' : '0';
            sDown += state.gameButtons[GAME_CONTROLLER_1][DANCE_BUTTON_DOWN] ? '1' : '0';
            sRight += state.gameButtons[GAME_CONTROLLER_1][DANCE_BUTTON_RIGHT] ? '1' : '0';
        }
        // The marquee counts in the beats before the first note; a lamp stays lit for a tenth of a second.
        EXPECT_EQ(sCabinet, "10100001001000000000111111111110000");
        EXPECT_EQ(sLeft, "00000000001000000000000000000000000");
        EXPECT_EQ(sDown, "10000000000000000000100000000000000");
        EXPECT_EQ(sRight, "00000000000000000000111111111110000");
    }
}
TEST_F(GameplayCuesTest, TheAssistTickIsDueAtEveryRowOfStepsAndAgainAfterASeekBack)
{
    const auto pMusic = std::make_unique<GameSoundManager>();
    SOUND = pMusic.get();
    root.WriteFile("tick.wav", MakeWav(std::vector<int16_t>(441, 8000), 1));
    const NoteData notes = MakeChart("0:0 96:0 108:1 108:2 120:3 M132:0 144-192:1");
    AssistTick tick;
    tick.Load("tick.wav");

    // When each tick is due, in milliseconds of the music: its click is that far into the sound. The music is to
    // start later, so that no tick has been played before it is looked at.
    const CoreTimer start = CoreTimer().Plus(10);
    std::set<int> ticks;
    const auto PlayFrom = [&](float fFrom, float fTo)
    {
        ticks.clear();
        for (float fSecond = fFrom; fSecond < fTo; fSecond += 0.016f)
        {
            GAMESTATE->UpdateSongPosition(fSecond, song.m_Timing, start.Plus(fSecond));
            tick.Update(song, notes);
        }
        std::set<CoreSound*> playing;
        SOUNDMAN->GetPlayingSounds(playing);
        for (const CoreSound* pSound : playing)
            ticks.insert(static_cast<int>(std::lround(pSound->GetStartTime().Minus(start) * 1000)));
    };

    // The music comes in long before the first note.
    PlayFrom(-5, -0.3f);
    EXPECT_EQ(ticks, std::set<int>());
    PlayFrom(-0.3f, 3);
    EXPECT_EQ(ticks, std::set({-20, 980, 1105, 1230, 1480}));
    tick.Stop();
    PlayFrom(1.1f, 1.4f);
    EXPECT_EQ(ticks, std::set({1230, 1480}));

    tick.Stop();
    SOUND = nullptr;
}
} // namespace
