// What the gameplay screen does in each frame.
#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "gameplay/DancingCharacters.h"
#include "gameplay/LifeMeter.h"
#include "network/NetworkSyncManager.h"
#include "rules/StageStats.h"
#include "screen/GameSoundManager.h"
#include "screen/ScreenManager.h"
#include "screen/stage/ScreenGameplay.h"
#include "song/Song.h"
#include "theme/ThemeMetric.h"

#include <algorithm>

namespace
{
const ThemeMetric<float> SECONDS_BETWEEN_COMMENTS("ScreenGameplay", "SecondsBetweenComments");

constexpr float GIVE_UP_SECONDS = 4;
// The end of the music, which the position meter leaves out.
constexpr float FADE_OUT_SECONDS = 5;

// The first match wins: in a course the hot and danger comments are never reached, and outside one
// the hot comment goes before danger.
const char* ChooseComment()
{
    if (GAMESTATE->IsCourseMode())
        return "gameplay comment oni";
    if (GAMESTATE->OneIsHot())
        return "gameplay comment hot";
    return GAMESTATE->AllAreInDangerOrWorse() ? "gameplay comment danger" : "gameplay comment good";
}

void CountPlayTime(float fDeltaTime)
{
    const float fSongSeconds = fDeltaTime * GAMESTATE->m_SongOptions.m_fMusicRate;
    for (PlayerNumber pn : EnabledPlayers())
    {
        if (!g_CurStageStats.bFailed[pn])
            g_CurStageStats.fAliveSeconds[pn] += fSongSeconds;
    }
    g_CurStageStats.fSongSeconds += fSongSeconds;
    g_CurStageStats.fGameplaySeconds += fDeltaTime;
}
} // namespace

void ScreenGameplay::Update(float fDeltaTime)
{
    // The code below reads the current song, and UpdateStatusDisplays takes the front of m_Sides,
    // so when either is missing only the base class runs.
    if (m_Sides.empty() || !GAMESTATE->m_pCurSong)
        return Screen::Update(fDeltaTime);

    if (IsFirstUpdate())
        StartStage();
    UpdateSongPosition(fDeltaTime);
    // The exchange clears the flag, so a skip lasts one frame. The children get the zero; the song
    // position and the play time still take the real delta.
    Screen::Update(std::exchange(m_bSkipNextDelta, false) ? 0 : fDeltaTime);
    // A message may have led to the next screen, and the game state is then that screen's.
    if (SCREENMAN->GetTopScreen() != this || !GAMESTATE->m_pCurSong)
        return;

    UpdateStatusDisplays();
    m_BeginnerHelper.Update(fDeltaTime);
    for (const GameplaySide& side : m_Sides)
        GAMESTATE->m_HealthState[side.GetPlayerNumber()] = side.GetHealthState();
    if (m_StagePhase == STAGE_PHASE_DANCING)
        UpdateDancing(fDeltaTime);
    CheckForGiveUp();

    GameplaySide* pMaster = FindSide(GAMESTATE->m_MasterPlayer);
    if (pMaster && GAMESTATE->m_SongOptions.m_bAssistTick && m_soundMusic.IsPlaying())
        m_AssistTick.Update(*GAMESTATE->m_pCurSong, pMaster->GetPlayer().GetNoteData());
    UpdateLights();
    if (NSMAN->m_bConnected)
        UpdateNetworkPlay();
}

void ScreenGameplay::UpdateNetworkPlay()
{
    // A side without a life meter leaves its stored value alone. The cast cuts off the fraction.
    for (GameplaySide& side : m_Sides)
        if (const LifeMeter* pMeter = side.GetLifeMeter())
            NSMAN->m_iPlayerLife[side.GetPlayerNumber()] = static_cast<int>(pMeter->GetLife() * NET_FULL_LIFE);

    for (int i = 0; i < NUM_NET_COLUMNS; ++i)
        if (m_bShowScoreboard && NSMAN->ChangedScoreboard(i))
            ShowScoreboardColumn(i);
}

void ScreenGameplay::ShowScoreboardColumn(int iColumn)
{
    BitmapText& text = m_textScoreboard[iColumn];
    const CStdStr& sColumn = NSMAN->m_asScoreboard[iColumn];
    // A line to a player: a long name is shortened rather than squeezing everybody's.
    if (iColumn == NET_COLUMN_NAMES)
        return text.SetTextShortened(sColumn);
    text.SetText(sColumn);
}

void ScreenGameplay::StartStage()
{
    // The screen before this one may have handed the timer back as it left.
    SOUND->HandleSongTimer(false);
    SOUND->PlayOnceFromAnnouncer("gameplay intro");
    if (m_bDemonstration)
    {
        StartPlayingSong(0, 0);
        return;
    }

    // The notes wait for all three transitions and the lead-in, but the music may begin as soon as
    // m_In has ended.
    const float fIntroSeconds = m_In.GetLengthSeconds() + m_Ready.GetLengthSeconds() + m_Go.GetLengthSeconds();
    StartPlayingSong(fIntroSeconds + LEAD_IN_SECONDS, m_In.GetLengthSeconds());
    m_In.StartTransitioning(MSG_Ready);
}

// Leads in with as much silence as the two minimums need, and returns the seconds to the first note.
float ScreenGameplay::StartPlayingSong(float MinTimeToNotes, float MinTimeToMusic)
{
    ASSERT(MinTimeToNotes >= 0);
    ASSERT(MinTimeToMusic >= 0);
    const Song& song = *GAMESTATE->m_pCurSong;
    const float fFirstSecond = song.GetElapsedTimeFromBeat(song.m_fFirstBeat);

    CoreSoundParams params;
    // Negative seconds are silence before the music. With the first note at second 2, 6 seconds
    // wanted before the notes and 1 before the music, this is min(-4, -1) = -4, and the method
    // returns 2 + 4 = 6. With the first note at second 10 it is min(4, -1) = -1.
    params.m_fStartSecond = std::min(fFirstSecond - MinTimeToNotes, -MinTimeToMusic);
    params.m_bAccurateSync = true;
    params.m_StopMode = STOPMODE_CONTINUE;
    params.SetPlaybackRate(GAMESTATE->m_SongOptions.m_fMusicRate);
    NSMAN->StartRequest(NET_START_MUSIC);
    m_soundMusic.Play(&params);
    LOG->Trace("Playing \"%s\" from second %.3f", song.GetTranslitMainTitle().c_str(), params.m_fStartSecond);

    // UpdateSongPosition returns early when the music is not playing. The invalid value set first
    // lets the ASSERT catch that, where an old position would hide it.
    GAMESTATE->m_fMusicSeconds = GameState::MUSIC_SECONDS_INVALID;
    UpdateSongPosition(0);
    ASSERT(GAMESTATE->m_fMusicSeconds != GameState::MUSIC_SECONDS_INVALID);
    return fFirstSecond - params.m_fStartSecond;
}

void ScreenGameplay::UpdateSongPosition(float fDeltaTime)
{
    if (!m_soundMusic.IsPlaying())
        return;

    CoreTimer tmHeard;
    const float fSeconds = m_soundMusic.GetPositionSeconds(nullptr, &tmHeard);
    // The same compensation is added to the position and to its time, so the two still belong to
    // the same moment.
    const float fCompensation = SOUND->FrameCompensation(fDeltaTime);
    GAMESTATE->UpdateSongPosition(fSeconds + fCompensation, GAMESTATE->m_pCurSong->m_Timing,
                                  tmHeard.Plus(fCompensation));
}

void ScreenGameplay::UpdateStatusDisplays()
{
    // Music of 125 seconds gives a length of 120, so second 60 shows as 0.5. The negative seconds
    // of the lead-in are clamped to 0, and music of 5 seconds or less shows 0 without a division.
    const float fLength = GAMESTATE->m_pCurSong->m_fMusicLengthSeconds - FADE_OUT_SECONDS;
    m_meterSongPosition.SetPercent(fLength > 0 ? std::clamp(GAMESTATE->m_fMusicSeconds / fLength, 0.0f, 1.0f) : 0);

    // PLAYER_INVALID is no index for the combo. The grade below is left alone as well.
    if (GAMESTATE->m_MasterPlayer == PLAYER_INVALID)
        return;
    m_textMaxCombo.SetText(FormatString("%d", g_CurStageStats.iMaxCombo[GAMESTATE->m_MasterPlayer]));

    const PlayerNumber pn = m_Sides.front().GetPlayerNumber();
    const std::pair result(g_CurStageStats.iActualDancePoints[pn], g_CurStageStats.bFailedEarlier[pn]);
    // The text is set again only when the points or the failure have changed. While it is hidden
    // the exchange does not run, so a change is still noticed once it is shown.
    if (!m_textPlayerGrade.GetHidden() && std::exchange(m_GradedResult, result) != result)
        m_textPlayerGrade.SetText(GradeToThemedString(g_CurStageStats.GetGrade(pn)));
}

void ScreenGameplay::UpdateDancing(float fDeltaTime)
{
    // Failures are marked before ShouldFailNow decides and before CountPlayTime, so a player who
    // is marked in this frame gets no alive time for it.
    MarkFailedSides();
    if (ShouldFailNow())
        SCREENMAN->PostMessageToTopScreen(MSG_BeginFailed);
    CountPlayTime(fDeltaTime);
    CheckForEndOfSong();

    if (DancingCharacters* pDancers = m_Background.GetDancingCharacters())
    {
        for (GameplaySide& side : m_Sides)
            pDancers->Change2DAnimState(side.GetPlayerNumber(), side.GetPlayer().TakeDancerState());
    }
    if (GAMESTATE->m_PlayMode == PLAY_MODE_BATTLE)
        CheckForDefeatedOpponent();

    m_fSecondsSinceComment += fDeltaTime;
    if (m_fSecondsSinceComment >= SECONDS_BETWEEN_COMMENTS)
        PlayAnnouncer(ChooseComment(), SECONDS_BETWEEN_COMMENTS);
}

void ScreenGameplay::MarkFailedSides()
{
    const SongOptions& options = GAMESTATE->m_SongOptions;
    const bool bBattery = options.m_LifeType == LIFE_BATTERY;
    // With recovery on, nobody is marked while a player is alive; once all are dead, the loop
    // below marks them. The battery is left out of this, so its players are marked one by one.
    const bool bMayRecover = !bBattery && PREFSMAN->m_bTwoPlayerRecovery && !GAMESTATE->AllAreDead();
    if (options.m_FailType == FAIL_OFF || bMayRecover)
        return;

    for (GameplaySide& side : m_Sides)
    {
        const PlayerNumber pn = side.GetPlayerNumber();
        if (g_CurStageStats.bFailed[pn] || !side.AllMetersAreFailing())
            continue;

        LOG->Trace("Player %d failed", pn);
        g_CurStageStats.bFailed[pn] = true;
        if (bBattery && options.m_FailType == FAIL_IMMEDIATE && !g_CurStageStats.AllFailedEarlier())
            side.KnockOut();
    }
}

bool ScreenGameplay::ShouldFailNow()
{
    FailType failType = GAMESTATE->m_SongOptions.m_FailType;
    // std::max compares the enum values, so the order in which FailType lists them decides which
    // setting wins here.
    if (PREFSMAN->m_bMinimum1FullSongInCourses && GAMESTATE->IsCourseMode() && GAMESTATE->GetCourseSongIndex() == 0)
        failType = std::max(failType, FAIL_30_MISSES);

    // Both conditions ask about all the players, so one who holds on keeps the song going for the
    // others.
    return (failType == FAIL_IMMEDIATE && GAMESTATE->AllAreDead()) ||
           (failType == FAIL_30_MISSES && GAMESTATE->AllHaveComboOf30OrMoreMisses());
}

void ScreenGameplay::CheckForEndOfSong()
{
    const Song& song = *GAMESTATE->m_pCurSong;
    // The last note can still be hit within the miss window: with the last beat at second 90 and a
    // window of 0.2, the position has to pass 90.2.
    const float fEndSecond = song.GetElapsedTimeFromBeat(song.m_fLastBeat) + Player::GetMissWindowSeconds();
    if (GAMESTATE->m_fMusicSeconds > fEndSecond && !m_NextSongOut.IsTransitioning())
        m_SongFinished.StartTransitioning(MSG_NotesEnded);
}

void ScreenGameplay::CheckForDefeatedOpponent()
{
    const float fLife = GAMESTATE->m_fOpponentLife;
    // Goes on only in the frame where the life drops to 0: a change from 0.3 to 0 passes, 0 after
    // 0 in the next frame returns.
    if (std::exchange(m_fLastOpponentLife, fLife) == fLife || fLife != 0)
        return;

    SOUND->PlayOnceFromAnnouncer("gameplay battle damage level3");
    GAMESTATE->RemoveAllActiveAttacks();
    for (PlayerNumber pn : CpuPlayers())
        FindSide(pn)->KnockOut();
}

void ScreenGameplay::CheckForGiveUp()
{
    if (m_GiveUpTimer.IsZero() || m_GiveUpTimer.SecondsSince() <= GIVE_UP_SECONDS)
        return;

    AbortGiveUp();
    // With failing off, giving up ends the song but marks nobody as failed.
    if (GAMESTATE->m_SongOptions.m_FailType != FAIL_OFF)
    {
        for (PlayerNumber pn : EnabledPlayers())
            g_CurStageStats.bFailed[pn] = true;
    }
    PostScreenMessage(MSG_NotesEnded);
}

void ScreenGameplay::UpdateLights()
{
    // The empty braces make every entry null, and a player without a side keeps that.
    PerPlayer<const NoteData*> notes{};
    for (GameplaySide& side : m_Sides)
        notes[side.GetPlayerNumber()] = &side.GetPlayer().GetNoteData();
    m_Lights.Update(*GAMESTATE->m_pCurSong, notes);
}
