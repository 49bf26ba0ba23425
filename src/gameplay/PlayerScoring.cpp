// Who is told of a judgment, and in which order.

#include "core/Assert.h"
#include "gameplay/CombinedLifeMeter.h"
#include "gameplay/LifeMeter.h"
#include "gameplay/Player.h"
#include "gameplay/ScoreDisplay.h"
#include "rules/GameState.h"
#include "rules/ScoreKeeper.h"
#include "rules/StageStats.h"
#include "screen/ScreenManager.h"

#include <algorithm>

namespace
{
constexpr int LONGEST_UNLAMENTED_COMBO = 50;
constexpr int COMBO_MILESTONE = 100;

void Post(ScreenMessage message)
{
    // With no screen manager the message is simply dropped, so scoring can run without a screen.
    if (SCREENMAN)
        SCREENMAN->PostMessageToTopScreen(message);
}

// Works on the combo before and after one row, since a row of several notes can step over the
// exact hundred. From 98 to 101 the quotients are 0 and 1, so MSG_100Combo goes out; from 101 to
// 103 both are 1 and nothing does.
void AnnounceMilestone(int iOldCombo, int iNewCombo)
{
    const int iMilestonesBehind = iOldCombo / COMBO_MILESTONE;
    if (iNewCombo / COMBO_MILESTONE <= iMilestonesBehind)
        return;
    // Relies on the milestone messages being consecutive from MSG_100Combo to MSG_1000Combo. An
    // old combo of 250 gives an offset of 2; anything past the last message becomes
    // MSG_ComboOverflow.
    const ScreenMessage message = MSG_100Combo + iMilestonesBehind;
    Post(message <= MSG_1000Combo ? message : MSG_ComboOverflow);
}

// Args is deduced from both the handler and the values, so the two must agree exactly: a handler
// that takes a reference would not compile here.
template <typename... Args>
void TellScoreKeepers(const PlayerListeners& listeners, void (ScoreKeeper::*Handle)(Args...), Args... args)
{
    for (ScoreKeeper* pKeeper : {listeners.pPrimaryScoreKeeper, listeners.pSecondaryScoreKeeper})
    {
        if (pKeeper)
            (pKeeper->*Handle)(args...);
    }
}
} // namespace

// Autoplay counts only in a demonstration; every other controller always counts.
bool Player::IsScored() const
{
    return GetController() != PC_AUTOPLAY || GAMESTATE->m_bDemonstration;
}

void Player::GetActualRadarValues(float fSongSeconds, RadarValues& out) const
{
    // With no unscored rows the notes are read in place, which saves copying them.
    if (m_viUnscoredRows.empty())
        return m_NoteData.GetActualRadarValues(m_PlayerNumber, fSongSeconds, out);

    // The computer's steps there count as never taken, and the mines it kept clear of as never met.
    NoteDataWithScoring notes = m_NoteData;
    for (const int iRow : m_viUnscoredRows)
    {
        for (int iCol = 0; iCol < m_iNumCols; ++iCol)
        {
            if (notes.GetTapNote(iCol, iRow).type == TapNote::mine)
                notes.SetTapNote(iCol, iRow, TAP_EMPTY);
            else
                notes.SetTapNoteScore(iCol, iRow, TNS_NONE);
        }
    }
    for (const HoldNote& hn : notes.GetHoldNotes())
    {
        // The binary search needs m_viUnscoredRows in ascending order. The start row alone
        // decides: a hold begun on a scored row keeps its result even if it runs on into unscored
        // ones.
        if (std::ranges::binary_search(m_viUnscoredRows, hn.iStartRow))
            notes.GetHoldNoteResult(hn) = HoldNoteResult{};
    }
    notes.GetActualRadarValues(m_PlayerNumber, fSongSeconds, out);
}

// Takes either a tap score or a hold score with its head's score, and forwards it to the matching
// overload of whichever meters exist. Each meter changes its life before it hears of the new
// score.
template <typename... Scores>
void Player::ChangeLife(Scores... scores)
{
    if (LifeMeter* pMeter = m_Listeners.pLifeMeter)
    {
        pMeter->ChangeLife(scores...);
        pMeter->OnScoreChanged();
    }
    if (CombinedLifeMeter* pMeter = m_Listeners.pCombinedLifeMeter)
    {
        pMeter->ChangeLife(m_PlayerNumber, scores...);
        pMeter->OnScoreChanged(m_PlayerNumber);
    }
}

// Leaves combo, life and score displays alone; HandleTapRowScore deals with those for the row as a
// whole.
void Player::HandleTapScore(TapNoteScore score)
{
    TellScoreKeepers(m_Listeners, &ScoreKeeper::HandleTapScore, score);
}

void Player::HandleTapRowScore(int iRow, TapNoteScore score)
{
    // Hold heads count as taps here. A row without either must not be passed in.
    const int iNumTapsInRow = m_NoteData.GetNumTracksWithTapOrHoldHead(iRow);
    ASSERT(iNumTapsInRow > 0);
    StageStats& stats = g_CurStageStats;
    const PlayerNumber pn = m_PlayerNumber;
    // The row still counts towards what the stage could have earned: a song partly played for the player is no
    // perfect one.
    if (!IsScored())
    {
        ++stats.iTapNoteScores[pn][TNS_NONE];
        // Nobody earned it, so no combo runs through it.
        stats.iCurCombo[pn] = 0;
        m_Combo.SetCombo(0, stats.iCurMissCombo[pn]);
        return;
    }

    // Must come before the old combo is read. After a miss at 120 the old combo is then already 0,
    // so no milestone is measured from the lost run.
    BreakOrKeepCombo(score);
    const int iOldCombo = stats.iCurCombo[pn];
    // It is the score keeper that advances the combo.
    TellScoreKeepers(m_Listeners, &ScoreKeeper::HandleTapRowScore, score, iNumTapsInRow);
    // The display, the milestone and the maximum all read the combo that the score keepers have
    // just written, so they have to follow that call.
    m_Combo.SetCombo(stats.iCurCombo[pn], stats.iCurMissCombo[pn]);
    AnnounceMilestone(iOldCombo, stats.iCurCombo[pn]);
    stats.iMaxCombo[pn] = std::max(stats.iMaxCombo[pn], stats.iCurCombo[pn]);
    stats.UpdateComboList(pn, stats.fAliveSeconds[pn], false);

    // Runs ahead of ChangeLife, so the record holds the life as it stood before this row's effect.
    RecordLife();
    ShowScore();
    ChangeLife(score);
}

// A hold leaves the combo and the life record untouched.
void Player::HandleHoldScore(HoldNoteScore holdScore, TapNoteScore headScore)
{
    if (!IsScored())
    {
        ++g_CurStageStats.iHoldNoteScores[m_PlayerNumber][HNS_NONE];
        return;
    }
    TellScoreKeepers(m_Listeners, &ScoreKeeper::HandleHoldScore, holdScore, headScore);
    ShowScore();
    ChangeLife(holdScore, headScore);
}

void Player::BreakOrKeepCombo(TapNoteScore score)
{
    StageStats& stats = g_CurStageStats;
    // Depends on the order of the enum: TNS_GREAT and whatever ranks above it keep the combo.
    if (score >= TNS_GREAT)
    {
        stats.iCurMissCombo[m_PlayerNumber] = 0;
        Post(MSG_MissComboAborted);
        return;
    }

    // Scores between a miss and a great end the combo too, but leave the miss combo as it was.
    if (score == TNS_MISS)
    {
        ++stats.iCurMissCombo[m_PlayerNumber];
        m_DancingCharacterState = DANCER_MISS;
    }
    // Has to be tested before the combo is cleared. A combo of 50 ends silently, one of 51 posts
    // the message.
    if (stats.iCurCombo[m_PlayerNumber] > LONGEST_UNLAMENTED_COMBO)
        Post(MSG_ComboStopped);
    stats.iCurCombo[m_PlayerNumber] = 0;
}

void Player::RecordLife()
{
    float fLife;
    // A meter of the player's own takes precedence. Otherwise the two sides split one tug
    // position: at 0.7, PLAYER_1 records 0.7 and the other side 0.3. With no meter nothing is
    // recorded.
    if (m_Listeners.pLifeMeter)
        fLife = m_Listeners.pLifeMeter->GetLife();
    else if (m_Listeners.pCombinedLifeMeter)
        fLife = m_PlayerNumber == PLAYER_1 ? GAMESTATE->m_fTugPosition : 1 - GAMESTATE->m_fTugPosition;
    else
        return;
    g_CurStageStats.SetLifeRecordAt(m_PlayerNumber, fLife, g_CurStageStats.fAliveSeconds[m_PlayerNumber]);
}

void Player::ShowScore()
{
    for (ScoreDisplay* pDisplay : {m_Listeners.pScoreDisplay, m_Listeners.pSecondaryScoreDisplay})
    {
        if (pDisplay)
            pDisplay->SetScore(g_CurStageStats.iScore[m_PlayerNumber]);
    }
}
