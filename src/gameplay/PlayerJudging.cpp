// How steps, notes that nobody stepped on, and holds get their judgments.

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/MathUtil.h"
#include "core/PrefsManager.h"
#include "core/RandomGenerator.h"
#include "gameplay/CombinedLifeMeter.h"
#include "gameplay/LifeMeter.h"
#include "gameplay/NoteField.h"
#include "gameplay/Player.h"
#include "gameplay/SongRows.h"
#include "input/CoreInput.h"
#include "input/InputFilter.h"
#include "network/NetworkSyncManager.h"
#include "rules/Game.h"
#include "rules/GameState.h"
#include "rules/PlayerAI.h"
#include "rules/StageStats.h"
#include "song/ChartTags.h"
#include "song/Song.h"
#include "theme/ThemeMetric.h"

#include <algorithm>
#include <cmath>

namespace
{
const ThemeMetric<int> MAX_PRO_TIMING_ERROR("Player", "MaxProTimingError");
const ThemeMetric<int> BRIGHT_GHOST_COMBO_THRESHOLD("Player", "BrightGhostComboThreshold");

constexpr int MISS_PASS_ROWS = 10;
constexpr float MAX_AUTO_SYNC_DEVIATION = 0.03f;
constexpr float MINE_ATTACK_SECONDS = 7;
constexpr const char* MINE_ATTACKS[] = {"drunk", "50% drunk", "dizzy",  "25% tornado", "10% cross",  "20% flip",
                                        "1.25x", "0.75x",     "hidden", "sudden",      "50% hidden", "50% sudden",
                                        "boost", "brake",     "wave",   "65% mini",    "dark",       "beat",
                                        "tipsy", "hallway",   "space",  "incoming"};

// Best first.
constexpr std::pair<TapNoteScore, float PrefsValues::*> TAP_WINDOWS[] = {
    {TNS_MARVELOUS, &PrefsValues::m_fJudgeWindowSecondsMarvelous},
    {TNS_PERFECT, &PrefsValues::m_fJudgeWindowSecondsPerfect},
    {TNS_GREAT, &PrefsValues::m_fJudgeWindowSecondsGreat},
    {TNS_GOOD, &PrefsValues::m_fJudgeWindowSecondsGood},
    {TNS_BOO, &PrefsValues::m_fJudgeWindowSecondsBoo},
};

// In seconds of real time, at any music rate.
double GetWindow(double fBaseSeconds)
{
    return fBaseSeconds * PREFSMAN->m_fJudgeWindowScale + PREFSMAN->m_fJudgeWindowAdd;
}

// What is left of a hold's life after its panel was up for that long. A window of nothing forgives no release at
// all, however short.
float DrainLife(float fLife, double fSecondsUp, double fWindow)
{
    if (fSecondsUp <= 0)
        return fLife;
    if (fWindow <= 0)
        return 0;
    return std::max(0.f, static_cast<float>(fLife - fSecondsUp / fWindow));
}

Attack GetRandomMineAttack()
{
    Attack attack;
    attack.fSecsRemaining = MINE_ATTACK_SECONDS;
    attack.sModifiers = MINE_ATTACKS[RandomInt(0, std::ssize(MINE_ATTACKS) - 1)];
    return attack;
}
} // namespace

float Player::GetMissWindowSeconds()
{
    // The settings can make the window less than nothing; a note is still not missed before its time.
    const double fWindow = std::max(GetWindow(PREFSMAN->m_fJudgeWindowSecondsBoo), 0.);
    return static_cast<float>(fWindow * GAMESTATE->m_SongOptions.m_fMusicRate);
}

void Player::Step(int iColumn, const CoreTimer& tmPressed)
{
    ASSERT(iColumn >= 0 && iColumn < m_iNumCols);
    if (IsOutOfBatteries())
        return;

    // Judge by when the panel went down, not by when this frame got round to it.
    int iRow = NO_ROW;
    if (const Song* pSong = GAMESTATE->m_pCurSong)
    {
        const float fBeat = pSong->GetBeatFromElapsedTime(GetMusicSecondsAt(tmPressed));
        iRow = GetClosestNote(iColumn, fBeat, GAMESTATE->m_fBeatsPerSecond * GAMESTATE->m_SongOptions.m_fMusicRate);
    }

    if (iRow == NO_ROW)
        m_pNoteField->Step(iColumn, TNS_NONE);
    else
        StepOnNote(iColumn, iRow, tmPressed);
}

float Player::GetMusicSecondsAt(const CoreTimer& time)
{
    return GAMESTATE->GetMusicSecondsAt(time);
}

float Player::GetHeardMusicSeconds() const
{
    const float fNow = GAMESTATE->m_fMusicSeconds;
    const std::optional<CoreTimer> since =
        GetController() == PC_HUMAN && INPUTMAN ? INPUTMAN->GetUnreportedSince() : std::nullopt;
    return since ? std::min(fNow, GetMusicSecondsAt(*since)) : fNow;
}

CoreTimer Player::GetTimeAtMusicSeconds(float fSeconds)
{
    return GAMESTATE->m_BeatUpdateTime.Plus((fSeconds - GAMESTATE->m_fMusicSeconds) /
                                            GAMESTATE->m_SongOptions.m_fMusicRate);
}

bool Player::IsUnjudgedNote(int iColumn, int iRow) const
{
    return m_NoteData.GetTapNote(iColumn, iRow).type != TapNote::empty &&
           m_NoteData.GetTapNoteScore(iColumn, iRow) == TNS_NONE;
}

int Player::GetClosestNoteDirectional(int iColumn, float fBeat, float fMaxBeats, int iDirection) const
{
    const int iStartRow = GetNearestRow(fBeat);
    const int iNumRows = GetNearestRow(fMaxBeats + 1);
    for (int i = 0; i < iNumRows; ++i)
    {
        if (const int iRow = iStartRow + i * iDirection; IsUnjudgedNote(iColumn, iRow))
            return iRow;
    }
    return NO_ROW;
}

int Player::GetClosestNote(int iColumn, float fBeat, float fMaxBeats) const
{
    const int iNext = GetClosestNoteDirectional(iColumn, fBeat, fMaxBeats, +1);
    const int iPrevious = GetClosestNoteDirectional(iColumn, fBeat, fMaxBeats, -1);
    if (iNext == NO_ROW || iPrevious == NO_ROW)
        return std::max(iNext, iPrevious);
    return std::abs(fBeat - NoteRowToBeat(iPrevious)) < std::abs(fBeat - NoteRowToBeat(iNext)) ? iPrevious : iNext;
}

void Player::StepOnNote(int iColumn, int iRow, const CoreTimer& tmPressed, bool bOnTime)
{
    const float fNoteSeconds = GAMESTATE->m_pCurSong->GetElapsedTimeFromBeat(NoteRowToBeat(iRow));
    const float fStepSeconds = bOnTime ? fNoteSeconds : GetMusicSecondsAt(tmPressed);
    const float fEarly = (fNoteSeconds - fStepSeconds) / GAMESTATE->m_SongOptions.m_fMusicRate;

    const std::optional<TapNoteScore> judged = GetController() == PC_HUMAN
                                                   ? JudgeHumanStep(iColumn, iRow, std::abs(fEarly))
                                                   : JudgeComputerStep(iColumn, iRow);
    if (!judged)
        return;

    TapNoteScore score = GAMESTATE->GetCurrentGame()->MapJudgment(*judged);
    ReportTimingError(score, std::abs(fEarly));
    if (score == TNS_MARVELOUS && !GAMESTATE->ShowMarvelous())
        score = TNS_PERFECT;
    LOG->Trace("XXX: %i col %i, at %f, music at %f, step was at %f, off by %f", score, iColumn, fNoteSeconds,
               GetMusicSecondsAt(CoreTimer()), fStepSeconds, fEarly);

    RecordStep(iColumn, iRow, score, fEarly);
    if (score != TNS_NONE)
        RememberHeadPress(iColumn, iRow, tmPressed);
    SetDancerState(score);
    m_pNoteField->Step(iColumn, score);
}

TapNoteScore Player::JudgeHumanStep(int iColumn, int iRow, float fError)
{
    switch (m_NoteData.GetTapNote(iColumn, iRow).type)
    {
    case TapNote::mine:
        if (fError > GetWindow(PREFSMAN->m_fJudgeWindowSecondsMine))
            return TNS_NONE;
        // It costs no life: it puts a modifier on whoever stepped on it.
        GAMESTATE->LaunchAttack(m_PlayerNumber, GetRandomMineAttack());
        ExplodeMine(iColumn, iRow);
        return TNS_HIT_MINE;

    case TapNote::attack:
        if (fError <= GetWindow(PREFSMAN->m_fJudgeWindowSecondsAttack))
            LaunchAttackNote(iColumn, iRow);
        return TNS_NONE;

    default:
        for (const auto& [score, pSeconds] : TAP_WINDOWS)
        {
            if (fError <= GetWindow(PREFSMAN->*pSeconds))
                return score;
        }
        return TNS_NONE;
    }
}

// Nothing when the computer doesn't step at all.
std::optional<TapNoteScore> Player::JudgeComputerStep(int iColumn, int iRow)
{
    const TapNoteScore score = GetController() == PC_CPU ? PlayerAI::GetTapNoteScore(m_PlayerNumber) : TNS_MARVELOUS;
    const TapNote::Type type = m_NoteData.GetTapNote(iColumn, iRow).type;

    if (type == TapNote::mine)
    {
        // It takes one chance on a row of mines, and a worse one when it has a tap to reach there.
        for (int iLeft = 0; iLeft < iColumn; ++iLeft)
        {
            if (m_NoteData.GetTapNote(iLeft, iRow).type == TapNote::mine)
                return std::nullopt;
        }
        if (score >= (m_NoteData.IsThereATapOrHoldHeadAtRow(iRow) ? TNS_GREAT : TNS_GOOD))
            return std::nullopt;

        if (m_Listeners.pLifeMeter)
            m_Listeners.pLifeMeter->ChangeLifeForMine();
        if (m_Listeners.pCombinedLifeMeter)
            m_Listeners.pCombinedLifeMeter->ChangeLifeForMine(m_PlayerNumber);
        RecordLife();
        ExplodeMine(iColumn, iRow);
        return TNS_HIT_MINE;
    }

    if (score == TNS_MISS)
        return std::nullopt;
    if (type == TapNote::attack && score >= TNS_GREAT)
    {
        LaunchAttackNote(iColumn, iRow);
        return TNS_NONE;
    }
    return score;
}

void Player::ExplodeMine(int iColumn, int iRow)
{
    m_soundMine.Play();
    m_pNoteField->m_NoteData.SetTapNote(iColumn, iRow, TAP_EMPTY);
    m_pNoteField->DidTapNote(iColumn, TNS_HIT_MINE, false);
}

// The attack notes of a row are a choice: taking one gives up the others.
void Player::LaunchAttackNote(int iColumn, int iRow)
{
    m_soundAttackLaunch.Play();
    GAMESTATE->LaunchAttack(OpponentOf(m_PlayerNumber), m_NoteData.GetAttackAt(iColumn, iRow));
    for (int iCol = 0; iCol < m_iNumCols; ++iCol)
    {
        if (m_NoteData.GetTapNote(iCol, iRow).type != TapNote::attack)
            continue;
        m_NoteData.SetTapNote(iCol, iRow, TAP_EMPTY);
        m_pNoteField->m_NoteData.SetTapNote(iCol, iRow, TAP_EMPTY);
    }
}

void Player::ReportTimingError(TapNoteScore score, float fError)
{
    if (score == TNS_NONE || score == TNS_MISS)
        return;
    const int iMilliseconds = std::min<int>(RoundToInt(fError * 1000), MAX_PRO_TIMING_ERROR);
    g_CurStageStats.iTotalError[m_PlayerNumber] += iMilliseconds;
    if (!IsBlind())
        m_ProTimingDisplay.SetJudgment(iMilliseconds, score);
}

void Player::RecordStep(int iColumn, int iRow, TapNoteScore score, float fEarly)
{
    m_NoteData.SetTapNoteScore(iColumn, iRow, score);
    if (score != TNS_NONE)
        m_NoteData.SetTapNoteOffset(iColumn, iRow, -fEarly);
    if (GetController() == PC_HUMAN && score >= TNS_GREAT)
        AutoSync(fEarly);

    NSMAN->SetLastStepOffset(fEarly, m_PlayerNumber);
    HandleTapScore(score);
    if (m_NoteData.GetTapNote(iColumn, iRow).IsTapOrHoldHead() && m_NoteData.IsRowCompletelyJudged(iRow))
        OnRowJudged(iRow);
}

// The holding of a hold is judged from the press that judged its head, which is not to be taken for a release just
// before it.
void Player::RememberHeadPress(int iColumn, int iRow, const CoreTimer& tmPressed)
{
    for (const HoldNote& hn : m_HoldIndex.Find(iColumn, iRow, iRow))
    {
        if (hn.iStartRow == iRow)
            m_NoteData.GetHoldNoteResult(hn).tmHeadPressed = tmPressed;
    }
}

void Player::SetDancerState(TapNoteScore score)
{
    if (score >= TNS_PERFECT)
    {
        const bool bFullLife = m_Listeners.pLifeMeter && m_Listeners.pLifeMeter->GetLife() == 1;
        m_DancingCharacterState = bFullLife ? DANCER_FEVER : DANCER_GREAT;
    }
    else if (score >= TNS_GOOD)
        m_DancingCharacterState = DANCER_GOOD;
    else if (score >= TNS_MISS)
        m_DancingCharacterState = DANCER_MISS;
}

// Moves the song's offset when the steps are steadily early or late.
void Player::AutoSync(float fEarly)
{
    if (!GAMESTATE->m_SongOptions.m_bAutoSync)
        return;
    m_fOffsetSamples[m_iOffsetSampleCount++] = fEarly;
    if (m_iOffsetSampleCount < NUM_AUTO_SYNC_SAMPLES)
        return;
    m_iOffsetSampleCount = 0;

    const float fMean = CalcMean(m_fOffsetSamples);
    const float fDeviation = CalcStdDev(m_fOffsetSamples);
    if (fDeviation < MAX_AUTO_SYNC_DEVIATION && fDeviation < std::abs(fMean))
    {
        // Kept to what the song file can hold, since the stage may save it there.
        float& fOffset = GAMESTATE->m_pCurSong->m_Timing.m_fBeat0OffsetInSeconds;
        fOffset = std::clamp(fOffset + fMean, static_cast<float>(ChartTags::OFFSET_SECONDS.fLowest),
                             static_cast<float>(ChartTags::OFFSET_SECONDS.fHighest));
        LOG->Trace("Offset corrected by %f. Error in steps: %f seconds.", fMean, fDeviation);
    }
    else
        LOG->Trace("Offset NOT corrected. Average offset: %f seconds. Error: %f seconds.", fMean, fDeviation);
}

void Player::OnRowJudged(int iRow)
{
    const TapNoteScore score = m_NoteData.LastTapNoteScore(iRow);
    ASSERT(score != TNS_NONE);
    ASSERT(score != TNS_HIT_MINE);

    // Blind gives nothing away: every row goes up in the same explosion.
    if (IsBlind() || score >= TNS_GREAT)
    {
        const bool bBright = !IsBlind() && g_CurStageStats.iCurCombo[m_PlayerNumber] > BRIGHT_GHOST_COMBO_THRESHOLD;
        for (int iCol = 0; iCol < m_iNumCols; ++iCol)
        {
            // An attack that was left alone stays to be taken.
            if (!m_NoteData.GetTapNote(iCol, iRow).IsSteppable() || m_NoteData.GetTapNoteScore(iCol, iRow) == TNS_NONE)
                continue;
            m_pNoteField->m_NoteData.SetTapNote(iCol, iRow, TAP_EMPTY);
            m_pNoteField->DidTapNote(iCol, IsBlind() ? TNS_MARVELOUS : score, bBright);
        }
    }

    HandleTapRowScore(iRow, score);
    m_Judgment.SetJudgment(score);
}

void Player::UpdateTapNotesMissedOlderThan(float fSeconds)
{
    float fBeat = 0, fBeatsPerSecond = 0;
    bool bInStop = false;
    GAMESTATE->m_pCurSong->m_Timing.GetBeatAndBPSFromElapsedTime(GAMESTATE->m_fMusicSeconds - fSeconds, fBeat,
                                                                 fBeatsPerSecond, bInStop);
    // The time of a stop's own row is when the stop begins.
    const int iLimit = GetNearestRow(fBeat) + (bInStop ? 1 : 0);
    // The first pass doesn't go back to the start, since the editor plays from anywhere.
    const int iFirst = std::max(std::min(iLimit - MISS_PASS_ROWS, m_iNextRowToMiss.value_or(iLimit)), 0);
    m_iNextRowToMiss = iLimit;

    bool bAnyMissed = false;
    for (int iRow = iFirst; iRow < std::min(iLimit, m_NoteData.GetNumRows()); ++iRow)
    {
        bool bRowMissed = false;
        for (int iCol = 0; iCol < m_iNumCols; ++iCol)
        {
            if (!m_NoteData.GetTapNote(iCol, iRow).IsTapOrHoldHead() || !IsUnjudgedNote(iCol, iRow))
                continue;
            m_NoteData.SetTapNoteScore(iCol, iRow, TNS_MISS);
            bRowMissed = bAnyMissed = true;
        }
        if (bRowMissed)
            HandleTapRowScore(iRow, TNS_MISS);
    }

    if (bAnyMissed)
    {
        m_ProTimingDisplay.SetJudgment(MAX_PRO_TIMING_ERROR, TNS_MISS);
        m_Judgment.SetJudgment(TNS_MISS);
    }
}

void Player::UpdateHolds(int iFirstRow, float fDeltaTime, const std::bitset<MAX_NOTE_TRACKS>& waitingColumns)
{
    const int iSongRow = GetNearestRow(GAMESTATE->m_fSongBeat);
    for (int iCol = 0; iCol < m_iNumCols; ++iCol)
    {
        for (const HoldNote& hn : m_HoldIndex.Find(iCol, std::min(iFirstRow, iSongRow), iSongRow))
        {
            if (m_NoteData.GetHoldNoteScore(hn) == HNS_NONE)
                UpdateHold(hn, iSongRow, fDeltaTime, waitingColumns[iCol]);
        }
    }
}

// A hold whose head was not stepped on gets no result: the head's miss is all that it costs.
void Player::UpdateHold(const HoldNote& hn, int iSongRow, float fDeltaTime, bool bHeadMayBeWaiting)
{
    const TapNoteScore headScore = m_NoteData.GetTapNoteScore(hn.iTrack, hn.iStartRow);
    const bool bStepped = headScore != TNS_NONE && headScore != TNS_MISS;
    HoldNoteResult& result = m_NoteData.GetHoldNoteResult(hn);

    if (bStepped)
    {
        const bool bHeld = JudgeHolding(hn, result);
        if (hn.RowIsInRange(iSongRow))
        {
            m_pNoteField->SetHoldIsActive(hn, bHeld);
            result.iLastHeldRow = iSongRow;
        }
    }
    // A press still waiting to be handed over may be on the head, and a long frame is no time spent letting go.
    else if (hn.RowIsInRange(iSongRow) && !bHeadMayBeWaiting)
    {
        result.fLife = DrainLife(result.fLife, fDeltaTime, GetWindow(PREFSMAN->m_fJudgeWindowSecondsOK));
    }

    if (bStepped && result.fLife == 0)
    {
        result.hns = HNS_NG;
        m_ProTimingDisplay.SetJudgment(MAX_PRO_TIMING_ERROR, TNS_MISS);
    }
    else if (bStepped && iSongRow >= hn.iEndRow && IsJudgedToEnd(hn, result))
    {
        result.hns = HNS_OK;
        result.fLife = 1;
        m_pNoteField->DidTapNote(hn.iTrack, TNS_PERFECT, true);
    }
    m_pNoteField->m_NoteData.GetHoldNoteResult(hn) = result;

    if (result.hns != HNS_NONE)
    {
        m_HoldJudgment[hn.iTrack].SetHoldJudgment(result.hns);
        HandleHoldScore(result.hns, headScore);
    }
}

// Judged as far as the song has gone towards its end, which it isn't while a release before the end may be unheard.
bool Player::IsJudgedToEnd(const HoldNote& hn, const HoldNoteResult& result)
{
    const float fEndSecond = GAMESTATE->m_pCurSong->GetElapsedTimeFromBeat(NoteRowToBeat(hn.iEndRow));
    return result.fJudgedToSecond.value_or(0) >= std::min(fEndSecond, GAMESTATE->m_fMusicSeconds);
}

// Drains and restores the life of a stepped hold over the part that is still to be judged, from when its panel was
// let go and pressed again, whatever the frames were. True when the panel is down at the end of that part.
bool Player::JudgeHolding(const HoldNote& hn, HoldNoteResult& result) const
{
    const Song& song = *GAMESTATE->m_pCurSong;
    const float fRate = GAMESTATE->m_SongOptions.m_fMusicRate;
    const float fHeadSecond = song.GetElapsedTimeFromBeat(NoteRowToBeat(hn.iStartRow));
    const float fEndSecond = song.GetElapsedTimeFromBeat(NoteRowToBeat(hn.iEndRow));
    // Nothing was let go before a late step on the head.
    const float fLate = std::max(m_NoteData.GetTapNoteOffset(hn.iTrack, hn.iStartRow), 0.f) * fRate;
    // The step on the head is a press: whatever the life drained while it was awaited comes back.
    const bool bFirst = !result.fJudgedToSecond;
    if (bFirst)
        result.fLife = 1;
    const float fFrom = result.fJudgedToSecond.value_or(fHeadSecond + fLate);
    const float fTo = std::max(fFrom, std::min(fEndSecond, GetHeardMusicSeconds()));
    result.fJudgedToSecond = fTo;
    if (GetController() != PC_HUMAN)
        return true;

    // In seconds of the music, which is what the other times here are in.
    const double fWindow = GetWindow(PREFSMAN->m_fJudgeWindowSecondsOK) * fRate;
    // The music's clock is read anew each frame, so the press on the head may now seem to come a moment after the
    // second that it was judged at: that moment is no release.
    CoreTimer since = GetTimeAtMusicSeconds(fFrom);
    if (bFirst && !result.tmHeadPressed.IsZero())
        since = std::max(since, result.tmHeadPressed);
    const ButtonHistory& history = GetPanelHistory(hn.iTrack, since);
    bool bDown = history.bDownAtStart;
    float fChanged = fFrom;
    const auto LetGoUntil = [&](float fSecond) { result.fLife = DrainLife(result.fLife, fSecond - fChanged, fWindow); };

    for (const CoreTimer& change : history.changes)
    {
        const float fSecond = std::max(GetMusicSecondsAt(change), fFrom);
        if (fSecond >= fTo)
            break;
        if (!bDown)
            LetGoUntil(fSecond);
        if (result.fLife == 0)
            return false;
        bDown = !bDown;
        if (bDown)
            result.fLife = 1;
        fChanged = fSecond;
    }
    if (bDown)
        result.fLife = 1;
    else
        LetGoUntil(fTo);
    return bDown;
}
