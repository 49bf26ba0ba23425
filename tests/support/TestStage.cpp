/*
 * Sets up a stage for tests of gameplay actors, with real themes and note skins, an empty song and
 * a clock that moves only when told. MoveTo and SetSongPosition advance the song and that clock
 * together, and GetTimeOf turns a song second into a time on it.
 */
#include "support/TestStage.h"

#include "file/CoreFileManager.h"
#include "rules/GameState.h"
#include "support/BuildPaths.h"

TestStage::TestStage(TestDisplay::Renderer renderer) : display(renderer)
{
    FONT = &fonts;
    for (const char* szPath : {"Themes", "NoteSkins", "Data/AI.ini"})
    {
        // The test's own version is removed first, so nothing of it mixes with the built content.
        std::filesystem::remove_all(root.GetPath(szPath));
        std::filesystem::create_directories(root.GetPath(szPath).parent_path());
        std::filesystem::copy(GetBuildDir() / "content/game" / szPath, root.GetPath(szPath),
                              std::filesystem::copy_options::recursive);
    }
    FlushAllDirCaches();
    // The theme and the note skins were loaded before the copy, so both are read again, after the
    // flush.
    THEME->ReloadMetrics();
    NOTESKIN->RefreshNoteSkinData(GAMESTATE->m_pCurGame);

    TestGame::Start();
    // At 120 beats a minute a beat lasts half a second.
    song.m_Timing.AddBPMSegment({0, 120});
    GAMESTATE->m_pCurSong = &song;
    GAMESTATE->m_bPastIntro = true;
    GAMESTATE->UpdateSongPosition(0, song.m_Timing, clock);
}

TestStage::~TestStage()
{
    // The song and the fonts are members and die after this body, so the globals must let go of
    // them now.
    GAMESTATE->m_pCurSong = nullptr;
    FONT = nullptr;
}

void TestStage::SetModifiers(PlayerNumber pn, const CStdStr& sModifiers)
{
    PlayerOptions options;
    options.FromString(sModifiers);
    GAMESTATE->m_SavedPlayerOptions[pn] = GAMESTATE->m_PlayerOptions[pn] = GAMESTATE->m_ShownPlayerOptions[pn] =
        options;
}

void TestStage::MoveTo(float fSecond, std::initializer_list<Actor*> actors)
{
    // The song moves first, so the game state and the actors update against the new position, all
    // by the same step.
    const float fDelta = SetSongPosition(fSecond);
    GAMESTATE->Update(fDelta);
    for (Actor* pActor : actors)
        pActor->Update(fDelta);
}

float TestStage::SetSongPosition(float fSecond)
{
    // Real time, not song time: from second 2 to 5 at rate 1.5 is a step of 2 s. Moving back sets
    // the position but gives a step of 0, so the clock never runs backwards.
    const float fDelta = std::max(fSecond - GAMESTATE->m_fMusicSeconds, 0.f) / GAMESTATE->m_SongOptions.m_fMusicRate;
    clock = clock.Plus(fDelta);
    GAMESTATE->UpdateSongPosition(fSecond, song.m_Timing, clock);
    return fDelta;
}

CoreTimer TestStage::GetTimeOf(float fSecond)
{
    // Not clamped, so a second already passed gives an earlier time. At second 10 and rate 2,
    // second 13 lies 1.5 s ahead.
    return GAMESTATE->m_BeatUpdateTime.Plus((fSecond - GAMESTATE->m_fMusicSeconds) /
                                            GAMESTATE->m_SongOptions.m_fMusicRate);
}
