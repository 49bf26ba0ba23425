/*
 * Turns one player's judgments into movements of the super meter, and the meter's rises into
 * attacks on the opponent. Each judgment picks a change from the preferences, and
 * AddSuperMeterChange scales it, applies it and launches an attack when a whole level is crossed.
 * Meter and tug position live in GAMESTATE, so this object keeps no state of its own between
 * judgments.
 */
#include "rules/ScoreKeeperRave.h"

#include "core/Assert.h"
#include "core/MathUtil.h"
#include "core/PrefsManager.h"
#include "core/RandomGenerator.h"
#include "core/StringUtil.h"
#include "rules/GameState.h"
#include "song/Character.h"
#include "theme/ThemeMetric.h"

#include <algorithm>
#include <iterator>

namespace
{
const ThemeMetric<float> ATTACK_DURATION_SECONDS("ScoreKeeperRave", "AttackDurationSeconds");

constexpr float FULL_METER = NUM_ATTACK_LEVELS;
constexpr const char* STOCK_ATTACKS[] = {"1.5x", "2.0x", "0.5x", "reverse", "sudden", "boost", "brake", "wave"};

// For row judgments only: a hit mine has its own preference in HandleTapScore and would fail here.
float GetMeterChange(TapNoteScore score)
{
    switch (score)
    {
    case TNS_MISS: return PREFSMAN->m_fSuperMeterPercentChangeMiss;
    case TNS_BOO: return PREFSMAN->m_fSuperMeterPercentChangeBoo;
    case TNS_GOOD: return PREFSMAN->m_fSuperMeterPercentChangeGood;
    case TNS_GREAT: return PREFSMAN->m_fSuperMeterPercentChangeGreat;
    case TNS_PERFECT: return PREFSMAN->m_fSuperMeterPercentChangePerfect;
    case TNS_MARVELOUS: return PREFSMAN->m_fSuperMeterPercentChangeMarvelous;
    default: FAIL_M(FormatString("%i", score));
    }
}
} // namespace

void ScoreKeeperRave::OnNextSong(int, const Steps*, const NoteData*) {}

void ScoreKeeperRave::HandleTapScore(TapNoteScore score)
{
    if (score == TNS_HIT_MINE)
        AddSuperMeterChange(PREFSMAN->m_fSuperMeterPercentChangeHitMine);
}

void ScoreKeeperRave::HandleTapRowScore(TapNoteScore scoreOfLastTap, int /*iNumTapsInRow*/)
{
    AddSuperMeterChange(GetMeterChange(scoreOfLastTap));
}

void ScoreKeeperRave::HandleHoldScore(HoldNoteScore holdScore, TapNoteScore /*headScore*/)
{
    if (holdScore == HNS_OK)
        AddSuperMeterChange(PREFSMAN->m_fSuperMeterPercentChangeOK);
    else if (holdScore == HNS_NG)
        AddSuperMeterChange(PREFSMAN->m_fSuperMeterPercentChangeNG);
}

float ScoreKeeperRave::GetTugShare() const
{
    // At a tug position of 0.7, player 1 has a share of 0.7 and player 2 has 0.3.
    const float fShare = m_PlayerNumber == PLAYER_1 ? GAMESTATE->m_fTugPosition : 1 - GAMESTATE->m_fTugPosition;
    return std::clamp(fShare, 0.f, 1.f);
}

// The player who is behind gains more and loses less, and a low meter is hard to drain.
float ScoreKeeperRave::ScaleMeterChange(float fChange) const
{
    const float fMeter = GAMESTATE->m_fSuperMeter[m_PlayerNumber];
    if (PREFSMAN->m_bMercifulDrain && fChange < 0)
        fChange *= ScaleRange(fMeter, 0, FULL_METER, 0.5f, 1);
    if (PREFSMAN->m_bMercifulSuperMeter)
    {
        // An even share gives a factor of 1. At a share of 0 gains are multiplied by 1.7 and
        // losses divided by it; at a share of 1 the factor is 0.3, which shrinks gains and
        // enlarges losses.
        const float fHelp = ScaleRange(GetTugShare(), 0, 1, 1.7f, 0.3f);
        fChange = fChange > 0 ? fChange * fHelp : fChange / fHelp;
    }
    if (fChange < 0)
        fChange *= ScaleRange(fMeter, 0, 1, 0.01f, 1);
    return fChange;
}

void ScoreKeeperRave::AddSuperMeterChange(float fChange)
{
    fChange = ScaleMeterChange(fChange);

    float& fMeter = GAMESTATE->m_fSuperMeter[m_PlayerNumber];
    const int iOldLevel = TruncateToInt(fMeter);
    fMeter = std::clamp(fMeter + fChange * GAMESTATE->m_fSuperMeterRate[m_PlayerNumber], 0.f, FULL_METER);
    if (TruncateToInt(fMeter) > iOldLevel)
    {
        // Levels count from 0, so going from 0.9 to 1.1 launches level 0. Stepping back from a
        // full meter afterwards keeps the next old level within the attack table.
        LaunchAttack(iOldLevel);
        // The top level can be earned again and again.
        if (fMeter == FULL_METER)
            fMeter -= 1;
    }

    // Scaling keeps the sign, so this is still a loss. A player who is behind or level is then
    // freed from the attacks on them.
    if (fChange < 0 && GetTugShare() <= 0.5f)
        GAMESTATE->RemoveActiveAttacksForPlayer(m_PlayerNumber);
}

void ScoreKeeperRave::LaunchAttack(int iLevel) const
{
    Attack attack;
    attack.level = iLevel;
    attack.fSecsRemaining = ATTACK_DURATION_SECONDS;
    if (const Character* pCharacter = GAMESTATE->m_pCurCharacters[m_PlayerNumber])
        attack.sModifiers = pCharacter->m_sAttacks[iLevel][SharedRandom.NextInt(Character::ATTACKS_PER_LEVEL)];
    else
        attack.sModifiers = STOCK_ATTACKS[SharedRandom.NextInt(std::ssize(STOCK_ATTACKS))];

    const PlayerNumber opponent = OpponentOf(m_PlayerNumber);
    // Clearing has to come first; afterwards it could take the new attack away as well.
    GAMESTATE->RemoveActiveAttacksForPlayer(opponent);
    GAMESTATE->LaunchAttack(opponent, attack);
}
