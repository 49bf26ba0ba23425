/*
 * Gives each test a file root, a game and songs of one chart each, where ChooseSong makes the
 * newest song current and stats refers to the global stage record.
 */
#pragma once

#include "core/PrefsManager.h"
#include "notes/NoteData.h"
#include "rules/GameState.h"
#include "rules/StageStats.h"
#include "song/Song.h"
#include "song/Steps.h"
#include "support/GameRoot.h"
#include "support/TestGame.h"

#include <gmock/gmock.h>

#include <deque>

class RulesFixture : public testing::Test
{
protected:
    // Makes the current song, 120 BPM, and both players' current chart: so many taps, one to a beat.
    Steps* ChooseSong(int iNumTaps, int iMeter = 5, Difficulty dc = DIFFICULTY_MEDIUM)
    {
        NoteData notes(4);
        for (int i = 0; i < iNumTaps; ++i)
            notes.SetTapNote(i % 4, i * ROWS_PER_BEAT, TAP_TAP);

        auto pSteps = std::make_unique<Steps>();
        pSteps->m_StepsType = STEPS_TYPE_DANCE_SINGLE;
        pSteps->SetNoteData(notes);
        pSteps->SetMeter(iMeter);
        pSteps->SetDifficulty(dc);

        Song& song = songs.emplace_back();
        song.m_sMainTitle = "Song " + std::to_string(songs.size());
        song.m_sSongDir = "Songs/Group/" + song.m_sMainTitle + "/";
        song.m_fMusicLengthSeconds = 100;
        song.m_Timing.SetBPMAtBeat(0, 120);
        GAMESTATE->m_pCurSong = &song;
        GAMESTATE->m_pCurSteps.fill(song.AddSteps(std::move(pSteps)));
        return GAMESTATE->m_pCurSteps[PLAYER_1];
    }

    // Members are destroyed in reverse order, so the game goes before the songs and before the
    // root it was built with.
    GameRoot root;
    // A deque doesn't move its elements when one is added at the end, so pointers to earlier songs
    // stay valid.
    std::deque<Song> songs;
    TestGame game{root};
    StageStats& stats = g_CurStageStats;
};
