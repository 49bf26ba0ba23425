/*
 * Turns judgments into movements of one number, GAMESTATE->m_fTugPosition, which is player 1's
 * share of the bar; player 2 has the rest. The ChangeLife methods pick a preference and hand it to
 * ChangeTug, which moves the number. They touch no actor: Update reads the number and places the
 * streams and the separator.
 */
#include "gameplay/CombinedLifeMeterTug.h"

#include "core/Assert.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "rules/GameState.h"
#include "theme/ThemeManager.h"
#include "theme/ThemeMetric.h"

#include <algorithm>

namespace
{
constexpr const char* GROUP = "CombinedLifeMeterTug";
const ThemeMetric<float> METER_WIDTH(GROUP, "MeterWidth");
constexpr PerPlayer<float> HEAD_X = {-300, 300};

// From Miss up.
constexpr std::array TAP_CHANGES = {
    &PrefsManager::m_fTugMeterPercentChangeMiss,    &PrefsManager::m_fTugMeterPercentChangeBoo,
    &PrefsManager::m_fTugMeterPercentChangeGood,    &PrefsManager::m_fTugMeterPercentChangeGreat,
    &PrefsManager::m_fTugMeterPercentChangePerfect, &PrefsManager::m_fTugMeterPercentChangeMarvelous};

float GetShare(PlayerNumber pn)
{
    // ChangeTug adds without a limit, so the position is clamped here, on reading.
    const float fFirstShare = std::clamp(GAMESTATE->m_fTugPosition, 0.0f, 1.0f);
    return pn == PLAYER_1 ? fFirstShare : 1 - fFirstShare;
}
} // namespace

CombinedLifeMeterTug::CombinedLifeMeterTug()
{
    for (PlayerNumber pn : ALL_PLAYERS)
    {
        m_Streams[pn].Load(THEME->GetPathG(GROUP, FormatString("stream p%d", pn + 1)), METER_WIDTH,
                           THEME->GetPathG(GROUP, FormatString("tip p%d", pn + 1)));
        AddChild(&m_Streams[pn]);
    }
    // Mirrored, so that the two streams grow towards each other.
    m_Streams[PLAYER_2].SetZoomX(-1);

    m_sprSeparator.Load(THEME->GetPathG(GROUP, "separator"));
    AddChild(&m_sprSeparator);
    m_sprFrame.Load(THEME->GetPathG(GROUP, "frame"));
    AddChild(&m_sprFrame);

    for (PlayerNumber pn : ALL_PLAYERS)
    {
        const Character* pCharacter = GAMESTATE->m_pCurCharacters[pn];
        ASSERT(pCharacter);
        m_Heads[pn].SetName("CharacterHead");
        m_Heads[pn].LoadFromCharacter(pCharacter);
        m_Heads[pn].SetXY(HEAD_X[pn], 0);
        AddChild(&m_Heads[pn]);
    }
}

void CombinedLifeMeterTug::ChangeLife(PlayerNumber pn, TapNoteScore score)
{
    ASSERT(score >= TNS_MISS && score <= TNS_MARVELOUS);
    // The table begins at Miss, so the score counts from there; the assertion above keeps the
    // index within it.
    ChangeTug(pn, PREFSMAN->*TAP_CHANGES[score - TNS_MISS]);
}

void CombinedLifeMeterTug::ChangeLife(PlayerNumber pn, HoldNoteScore score, TapNoteScore /*headScore*/)
{
    ASSERT(score == HNS_OK || score == HNS_NG);
    ChangeTug(pn, score == HNS_OK ? PREFSMAN->m_fTugMeterPercentChangeOK : PREFSMAN->m_fTugMeterPercentChangeNG);
}

void CombinedLifeMeterTug::ChangeLifeForMine(PlayerNumber pn)
{
    ChangeTug(pn, PREFSMAN->m_fTugMeterPercentChangeHitMine);
}

void CombinedLifeMeterTug::ChangeTug(PlayerNumber pn, float fDelta)
{
    ASSERT(pn == PLAYER_1 || pn == PLAYER_2);
    // A loss shrinks with the side's share: at a share of 0.5 it is 0.5 * 0.8 + 0.2 = 0.6 of the
    // preference, and at 0 it is still 0.2. Gains stay whole.
    if (PREFSMAN->m_bMercifulDrain && fDelta < 0)
        fDelta *= GetShare(pn) * 0.8f + 0.2f;
    GAMESTATE->m_fTugPosition += pn == PLAYER_1 ? fDelta : -fDelta;
}

void CombinedLifeMeterTug::Update(float fDeltaTime)
{
    for (PlayerNumber pn : ALL_PLAYERS)
        m_Streams[pn].SetPercent(GetShare(pn));
    // An even share of 0.5 puts it at 0, and a share of 0.75 a quarter of the width to the right.
    m_sprSeparator.SetX(METER_WIDTH * (GetShare(PLAYER_1) - 0.5f));
    CombinedLifeMeter::Update(fDeltaTime);
}
