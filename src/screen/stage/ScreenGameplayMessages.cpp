// The flow of a stage: in, ready, go, the songs, and cleared, failed or back. Each transition's message starts the
// next.
#include "actor/ActorUtil.h"
#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "gameplay/CombinedLifeMeter.h"
#include "gameplay/DancingCharacters.h"
#include "gameplay/LifeMeter.h"
#include "input/LightsManager.h"
#include "rules/StageStats.h"
#include "screen/GameSoundManager.h"
#include "screen/ScreenManager.h"
#include "screen/stage/ScreenGameplay.h"
#include "song/Song.h"
#include "theme/ThemeManager.h"

#include <algorithm>

namespace
{
// Seconds that must have passed since the last comment of either kind, as both share one clock. At
// 2.5 seconds after a battle comment a combo is still announced, but another battle comment is
// not.
constexpr float COMBO_COMMENT_GAP = 2;
constexpr float BATTLE_COMMENT_GAP = 3;

bool IsEitherExtraStage()
{
    return GAMESTATE->IsExtraStage() || GAMESTATE->IsExtraStage2();
}

// With survivals of 41 and 63 seconds this gives 63; with no enabled player it gives 0.
float GetLongestSurvival()
{
    float fSeconds = 0;
    for (PlayerNumber pn : EnabledPlayers())
        fSeconds = std::max(fSeconds, g_CurStageStats.fAliveSeconds[pn]);
    return fSeconds;
}
} // namespace

void ScreenGameplay::HandleScreenMessage(ScreenMessage message)
{
    CHECKPOINT_M(FormatString("HandleScreenMessage(%i)", message));

    // Transitions that were running when the stage ended still report; they must not start it again.
    const bool bOver = m_StagePhase == STAGE_PHASE_OUTRO;
    // Only messages that would carry the stage on are dropped. Those for cleared, failed and
    // leaving arrive during the outro and have to pass.
    if (bOver &&
        (message == MSG_Ready || message == MSG_HereWeGo || message == MSG_NotesEnded || message == MSG_LoadNextSong))
        return;

    switch (message)
    {
    case MSG_LoseFocus: return SOUND->HandleSongTimer(true);
    case MSG_StopMusic: return m_soundMusic.Stop();
    case MSG_Ready: SOUND->PlayOnceFromAnnouncer("gameplay ready"); return m_Ready.StartTransitioning(MSG_HereWeGo);
    case MSG_HereWeGo: return HereWeGo();
    case MSG_NotesEnded: return NotesEnded();
    case MSG_LoadNextSong: return LeadIntoNextSong();
    case MSG_BeginFailed: return BeginFailed();
    // MSG_BackOut comes from the transition, MSG_LeaveGameplay from an answered prompt. By then
    // ShowSavePrompt has nothing left to ask, so the second pass leaves. The cleared and failed
    // cases do the same by sending their own message again.
    case MSG_BackOut:
    case MSG_LeaveGameplay:
        if (!ShowSavePrompt(MSG_LeaveGameplay))
            Leave(THEME->GetMetric(m_sName, "PrevScreen"), true);
        return;
    case MSG_StageCleared:
        if (!ShowSavePrompt(MSG_StageCleared))
            Leave(THEME->GetMetric(m_sName, "NextScreen"), false);
        return;
    case MSG_FailedDone:
        if (!ShowSavePrompt(MSG_FailedDone))
            Leave(GetScreenAfterFailing(), false);
        return;
    case MSG_PerfectRun:
        if (PREFSMAN->m_bEasterEggs)
            m_Toasty.StartTransitioning();
        return;
    default: return CommentOn(message);
    }
}

void ScreenGameplay::BeginDancing()
{
    GAMESTATE->m_bPastIntro = true;
    m_StagePhase = STAGE_PHASE_DANCING;
}

// Calling this twice does no harm: when all sides fail, NotesEnded calls it and then BeginFailed
// does again.
void ScreenGameplay::BeginOutro()
{
    m_StagePhase = STAGE_PHASE_OUTRO;
    // Start's release is no longer heard, so the timer would run out and fail a stage that is already decided.
    m_GiveUpTimer.SetZero();
}

void ScreenGameplay::HereWeGo()
{
    // Extra is tested first, so an extra stage is announced as one even if it also counts as
    // final.
    const char* szStage = IsEitherExtraStage() ? "extra" : GAMESTATE->IsFinalStage() ? "final" : "normal";
    SOUND->PlayOnceFromAnnouncer(FormatString("gameplay here we go %s", szStage));
    m_Go.StartTransitioning();
    // Dancing starts along with the go animation, not after it, so m_Go needs no message.
    BeginDancing();
}

void ScreenGameplay::NotesEnded()
{
    // Giving up can end a song that is on its way out already.
    if (m_NextSongOut.IsTransitioning())
    {
        // BeginFailed enters the outro, so the MSG_LoadNextSong that m_NextSongOut still sends is
        // dropped. If somebody is still in, the change of songs simply goes on.
        if (g_CurStageStats.AllFailed())
            BeginFailed();
        return;
    }

    // Judging comes before AllFailed is read, so a failure it settles counts in the choice between
    // next song, cleared and failed.
    for (const GameplaySide& side : m_Sides)
        side.JudgeSong();

    const bool bAllFailed = g_CurStageStats.AllFailed();
    // The phase stays at dancing between the songs of a course; only the end of the stage enters
    // the outro.
    if (!bAllFailed && !IsLastSong())
        return LeadOutOfSong();

    ShowDancersTheResult();
    BeginOutro();
    RemoveAllAttacks();
    LIGHTSMAN->SetLightsMode(LIGHTSMODE_CLEARED);
    if (bAllFailed)
        PostScreenMessage(MSG_BeginFailed);
    else
        BeginCleared();
}

void ScreenGameplay::ShowDancersTheResult()
{
    DancingCharacters* pDancers = m_Background.GetDancingCharacters();
    if (!pDancers)
        return;

    for (const GameplaySide& side : m_Sides)
    {
        const PlayerNumber pn = side.GetPlayerNumber();
        // Only a life of exactly 1 counts as full: 0.99 gives the plain win, as does a side
        // without a life meter. Failing overrides both.
        const bool bFullLife = side.GetLifeMeter() && side.GetLifeMeter()->GetLife() == 1;
        const DancerState win = bFullLife ? DANCER_WIN_FEVER : DANCER_WIN;
        pDancers->Change2DAnimState(pn, g_CurStageStats.bFailed[pn] ? DANCER_FAIL : win);
    }
}

void ScreenGameplay::BeginCleared()
{
    LOG->Trace("Stage cleared");
    TweenOffScreen();
    // An earned extra stage replaces the cleared, win or draw animation. Whichever runs ends in
    // MSG_StageCleared, so exactly one may be started.
    if (GAMESTATE->HasEarnedExtraStage())
    {
        m_Extra.StartTransitioning(MSG_StageCleared);
        SOUND->PlayOnceFromAnnouncer("gameplay extra");
        return;
    }

    if (!GAMESTATE->IsBattleOrRave())
        m_Cleared.StartTransitioning(MSG_StageCleared);
    else if (const PlayerNumber winner = GAMESTATE->GetWinner(); winner != PLAYER_INVALID)
        m_Win[winner].StartTransitioning(MSG_StageCleared);
    else
        m_Draw.StartTransitioning(MSG_StageCleared);
    SOUND->PlayOnceFromAnnouncer("gameplay cleared");
}

void ScreenGameplay::BeginFailed()
{
    LOG->Trace("Stage failed");
    BeginOutro();
    StopSounds();
    TweenOffScreen();
    m_Failed.StartTransitioning(MSG_FailedDone);

    if (IsEitherExtraStage())
    {
        m_textSurviveTime.SetText("TIME: " + FormatMinSecCentis(GetLongestSurvival()));
        ActorUtil::SetXYAndOnCommand(m_textSurviveTime, m_sName, "SurviveTime");
    }

    // The half is rounded down: in a course of 5 songs, indexes 0 and 1 give "oni failed", and
    // from index 2, the third song, it is "oni failed halfway".
    if (!GAMESTATE->IsCourseMode())
        SOUND->PlayOnceFromAnnouncer("gameplay failed");
    else if (GAMESTATE->GetCourseSongIndex() < std::ssize(m_vSongQueue) / 2)
        SOUND->PlayOnceFromAnnouncer("gameplay oni failed");
    else
        SOUND->PlayOnceFromAnnouncer("gameplay oni failed halfway");
}

void ScreenGameplay::LeadOutOfSong()
{
    for (const GameplaySide& side : m_Sides)
    {
        // A failed side's meter is not told, so the end of a song cannot affect it. The meter
        // itself can be null.
        if (side.GetLifeMeter() && !g_CurStageStats.bFailed[side.GetPlayerNumber()])
            side.GetLifeMeter()->OnSongEnded();
    }
    if (m_pCombinedLifeMeter)
        m_pCombinedLifeMeter->OnSongEnded();

    // The animation may show the current song's banner or title, and is to show those of the song to come.
    Song* pNextSong = m_vSongQueue[(GAMESTATE->GetCourseSongIndex() + 1) % m_vSongQueue.size()];
    // The next song is current only while the animation loads. The old one must be restored, since
    // LeadIntoNextSong still has to add up its results. The index wraps: in a queue of 4, index 3
    // is followed by index 0.
    Song* pEndingSong = std::exchange(GAMESTATE->m_pCurSong, pNextSong);
    m_NextSongOut.Load(THEME->GetPathB(m_sName, "next song out"));
    GAMESTATE->m_pCurSong = pEndingSong;
    m_NextSongOut.StartTransitioning(MSG_LoadNextSong);

    UpdateCourseSongGraphic(GetMaxSongsPlayed() + 1);
    ActorUtil::RunCommand(m_sprCourseSongNumber, m_sName, "ChangeIn");
}

void ScreenGameplay::LeadIntoNextSong()
{
    // This must come before LoadNextSong, while m_pCurSong is still the song that ended. The last
    // song gets the same treatment in Leave.
    SongFinished(*GAMESTATE->m_pCurSong);
    ActorUtil::RunCommand(m_sprCourseSongNumber, m_sName, "ChangeOut");
    LoadNextSong();
    // No ready and go come between songs, so the flag is set here and not through HereWeGo.
    GAMESTATE->m_bPastIntro = true;
    // The first note waits for the animation and the lead-in: an animation of 1.5 seconds gives at
    // least 3.5. The music itself has no minimum wait.
    StartPlayingSong(m_NextSongIn.GetLengthSeconds() + LEAD_IN_SECONDS, 0);
    m_NextSongIn.StartTransitioning();
}

// Asks at most once a stage. False when there is nothing to ask.
bool ScreenGameplay::ShowSavePrompt(ScreenMessage continueWith)
{
    // Asking clears the flag, so when continueWith comes back after the answer, the caller gets
    // false and leaves.
    if (!std::exchange(m_bTimingChanged, false))
        return false;

    // Yes saves and No, the preset answer, discards. Both callbacks use this screen, so it must
    // outlive the prompt.
    SCREENMAN->Prompt(
        continueWith, m_TimingChanges.GetQuestion(), PROMPT_YES_NO, ANSWER_NO, [this] { m_TimingChanges.Save(); },
        [this] { DiscardTimingChanges(); });
    return true;
}

void ScreenGameplay::DiscardTimingChanges()
{
    std::vector<std::vector<StepsID>> queues;
    // The IDs are noted before the discard and the charts looked up again after it, so no side
    // relies on a chart pointer from before.
    for (const GameplaySide& side : m_Sides)
        queues.push_back(side.GetChartIDs());
    m_TimingChanges.Discard();
    // Both loops visit m_Sides in the same order, so the iterator hands each side its own list.
    for (auto it = queues.begin(); GameplaySide & side : m_Sides)
        side.FindCharts(*it++);
}

void ScreenGameplay::Leave(const CStdStr& sNextScreen, bool bBackedOut)
{
    // The last song is added up before StageFinished closes the stage, and the screen changes only
    // after both.
    SongFinished(*GAMESTATE->m_pCurSong);
    StageFinished(bBackedOut);
    if (bBackedOut)
        GAMESTATE->CancelStage();
    SCREENMAN->SetNewScreen(sNextScreen);
}

CStdStr ScreenGameplay::GetScreenAfterFailing() const
{
    // The checks go by priority. In a course the mode's name completes the screen's name, so "oni"
    // leads to "ScreenEvaluationOni". Event mode avoids the game over screen, and so does a failed
    // extra stage.
    if (GAMESTATE->IsCourseMode())
        return "ScreenEvaluation" + CapitalizeFirst(PlayModeToString(GAMESTATE->m_PlayMode));
    if (THEME->GetMetricB(m_sName, "ShowEvaluationOnFail"))
        return "ScreenEvaluationStage";
    if (PREFSMAN->m_bEventMode)
        return THEME->GetMetric(m_sName, "PrevScreen");
    return IsEitherExtraStage() ? "ScreenEvaluationStage" : "ScreenGameOver";
}

void ScreenGameplay::CommentOn(ScreenMessage message)
{
    if (message >= MSG_100Combo && message <= MSG_1000Combo)
    {
        // The combo messages are consecutive: two after MSG_100Combo is (2 + 1) * 100, the 300
        // combo.
        PlayAnnouncer(FormatString("gameplay %d combo", (message - MSG_100Combo + 1) * 100), COMBO_COMMENT_GAP);
    }
    else if (message == MSG_ComboStopped || message == MSG_ComboOverflow)
    {
        PlayAnnouncer(message == MSG_ComboStopped ? "gameplay combo stopped" : "gameplay combo overflow",
                      COMBO_COMMENT_GAP);
    }
    else if (message >= MSG_BattleTrickLevel1 && message <= MSG_BattleTrickLevel3)
    {
        const int iLevel = message - MSG_BattleTrickLevel1;
        PlayAnnouncer(FormatString("gameplay battle trick level%d", iLevel + 1), BATTLE_COMMENT_GAP);
        // The trick's sound plays even when the announcer stays silent because of the gap.
        if (m_soundBattleTrick[iLevel].IsLoaded())
            m_soundBattleTrick[iLevel].Play();
    }
    else if (message >= MSG_BattleDamageLevel1 && message <= MSG_BattleDamageLevel3)
    {
        const int iLevel = message - MSG_BattleDamageLevel1;
        PlayAnnouncer(FormatString("gameplay battle damage level%d", iLevel + 1), BATTLE_COMMENT_GAP);
    }
}

void ScreenGameplay::PlayAnnouncer(const CStdStr& sName, float fMinGapSeconds)
{
    const Song* pSong = GAMESTATE->m_pCurSong;
    const bool bUnderWay =
        m_StagePhase == STAGE_PHASE_DANCING && pSong && GAMESTATE->m_fSongBeat >= pSong->m_fFirstBeat;
    // A comment that comes too early is dropped, not queued, and leaves the clock running, so it
    // does not delay the next one.
    if (!bUnderWay || GAMESTATE->m_fOpponentLife == 0 || GAMESTATE->m_bDemonstration ||
        m_fSecondsSinceComment < fMinGapSeconds)
        return;

    m_fSecondsSinceComment = 0;
    SOUND->PlayOnceFromAnnouncer(sName);
    if (m_pCombinedLifeMeter)
        m_pCombinedLifeMeter->OnComment();
}
