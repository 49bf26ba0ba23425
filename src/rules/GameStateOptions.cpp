// The modifiers in force, the attacks that change them, and the note skins that they ask for.
#include "rules/GameState.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "song/Character.h"
#include "song/Song.h"
#include "theme/ThemeManager.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float ATTACK_FADE_SECONDS = 2;
// UpdateAttacks counts this down like a real fade, so it has to outlast the attacks. The rebuild
// after the last one ends replaces it with ATTACK_FADE_SECONDS.
constexpr float NOT_FADING_YET = 10000;
constexpr float MAX_VISIBLE_BEATS = 8;
constexpr float BEFORE_ANY_BEAT = -1000;

// fSecsRemaining is not counted down here but measured from the start: an attack that starts at 10
// with 5 seconds has run out once the music reaches 15. A global attack never runs out.
bool HasRunOut(const Attack& attack, float fMusicSeconds)
{
    return !attack.bGlobal && attack.fStartSecond + attack.fSecsRemaining <= fMusicSeconds;
}

// The start itself is excluded, so an attack launched at the current music position comes into
// force only when the music has moved on.
bool IsInForce(const Attack& attack, float fMusicSeconds)
{
    return attack.bGlobal || (attack.fStartSecond < fMusicSeconds && !HasRunOut(attack, fMusicSeconds));
}

// Looks at every attack the character has, launched or not. Each is parsed into fresh options, so
// that a skin named by one attack is not reported again for the next.
void AppendAttackNoteSkins(const Character& character, std::vector<CStdStr>& asSkins)
{
    for (const auto& asAttacksOfLevel : character.m_sAttacks)
    {
        for (const CStdStr& sAttack : asAttacksOfLevel)
        {
            PlayerOptions options;
            options.FromString(sAttack);
            if (!options.m_sNoteSkin.empty() && options.m_sNoteSkin != PlayerOptions::DEFAULT_NOTE_SKIN)
                asSkins.push_back(options.m_sNoteSkin);
        }
    }
}
} // namespace

void GameState::ResetOptions()
{
    m_SavedPlayerOptions.fill({});
    m_PlayerOptions.fill({});
    m_ShownPlayerOptions.fill({});
    m_SongOptions.Init();

    for (PlayerNumber pn : ALL_PLAYERS)
    {
        // The theme's defaults go first, so that the preferences have the last word.
        ApplyModifiers(pn, THEME->GetMetric("Common", "DefaultModifiers"));
        ApplyModifiers(pn, PREFSMAN->m_sDefaultModifiers);
    }
}

// Only a modifier that changes the fail type counts as choosing one; from then on AdjustFailType
// leaves it alone.
void GameState::ApplyModifiers(PlayerNumber pn, const CStdStr& sModifiers)
{
    const FailType oldFailType = m_SongOptions.m_FailType;
    m_PlayerOptions[pn].FromString(sModifiers);
    m_SongOptions.FromString(sModifiers);
    if (m_SongOptions.m_FailType != oldFailType)
        m_bFailTypeChosen = true;
}

// Applies the modifier to copies of the options. If that changes nothing, it was already in force.
bool GameState::PlayerIsUsingModifier(PlayerNumber pn, const CStdStr& sModifier) const
{
    PlayerOptions playerOptions = m_PlayerOptions[pn];
    SongOptions songOptions = m_SongOptions;
    playerOptions.FromString(sModifier);
    songOptions.FromString(sModifier);
    return playerOptions == m_PlayerOptions[pn] && songOptions == m_SongOptions;
}

void GameState::StoreSelectedOptions()
{
    m_SavedPlayerOptions = m_PlayerOptions;
    m_SavedSongOptions = m_SongOptions;
}

void GameState::RestoreSelectedOptions()
{
    m_PlayerOptions = m_SavedPlayerOptions;
    m_SongOptions = m_SavedSongOptions;
}

void GameState::AdjustFailType()
{
    if (IsCourseMode() || m_bFailTypeChosen)
        return;

    FailType failType = SongOptions::GetDefaultFailType();
    const Difficulty easiest = GetEasiestNotesDifficulty();
    if (easiest <= DIFFICULTY_EASY)
        failType = std::max(failType, FAIL_END_OF_SONG);
    // The most lenient case comes last, so that it overrides the one above. It holds only for the
    // first stage of a game outside event mode.
    if (easiest == DIFFICULTY_BEGINNER && !PREFSMAN->m_bEventMode && m_iStageIndex == 0)
        failType = FAIL_OFF;
    // Set directly, not through ApplyModifiers, so that it does not pass for the players' choice
    // and can be worked out again for the next chart.
    m_SongOptions.m_FailType = failType;
}

bool GameState::IsDisqualified(PlayerNumber pn) const
{
    if (!PREFSMAN->m_bDisqualification)
        return false;
    if (IsCourseMode())
        return m_PlayerOptions[pn].IsEasierForCourseAndTrail(m_pCurCourse, m_pCurTrail[pn]);
    return m_PlayerOptions[pn].IsEasierForSongAndSteps(m_pCurSong, m_pCurSteps[pn]);
}

void GameState::Update(float fDeltaSeconds)
{
    for (PlayerNumber pn : ALL_PLAYERS)
    {
        m_ShownPlayerOptions[pn].Approach(m_PlayerOptions[pn], fDeltaSeconds);
        UpdateAttacks(pn, fDeltaSeconds);
    }
}

// Compares each attack with its state at the previous update, and rebuilds the options only when
// one has started or ended. Attacks that have run out stay in the list, switched off, until they
// are removed.
void GameState::UpdateAttacks(PlayerNumber pn, float fDeltaSeconds)
{
    m_bAttackStarted[pn] = false;
    m_bAttackEnded[pn] = false;
    for (Attack& attack : m_ActiveAttacks[pn])
    {
        const bool bOn = IsInForce(attack, m_fMusicSeconds);
        m_bAttackStarted[pn] |= bOn && !attack.bOn;
        m_bAttackEnded[pn] |= !bOn && attack.bOn;
        attack.bOn = bOn;
    }
    if (m_bAttackStarted[pn] || m_bAttackEnded[pn])
        RebuildPlayerOptionsFromActiveAttacks(pn);

    // Runs after the rebuild, so a fade that begins in this update is already shortened by it: 2
    // seconds become 1.9 after a step of 0.1.
    m_fAttackFadeSeconds[pn] = std::max(0.f, m_fAttackFadeSeconds[pn] - fDeltaSeconds);
}

void GameState::LaunchAttack(PlayerNumber target, const Attack& attack)
{
    LOG->Trace("Launch attack '%s' against P%d at %f", attack.sModifiers.c_str(), target + 1, attack.fStartSecond);

    // The pending copy keeps "now", which for notes means just beyond the screen.
    m_PendingAttacks[target].push_back(attack);
    Attack& active = m_ActiveAttacks[target].emplace_back(attack);
    // The end of the attack is reckoned from its start, so the active copy needs a real position
    // in the music.
    if (active.fStartSecond == Attack::START_NOW)
        active.fStartSecond = m_fMusicSeconds;
    // The new attack's modifiers wait until UpdateAttacks switches it on, but its level counts
    // from here, which holds off the fade.
    RebuildPlayerOptionsFromActiveAttacks(target);
}

// Starts again from the saved options, so that an ended attack leaves nothing behind.
// StoreSelectedOptions must therefore have run before; changes made to m_PlayerOptions since then
// are lost. Attacks are applied in launch order, the later ones on top.
void GameState::RebuildPlayerOptionsFromActiveAttacks(PlayerNumber pn)
{
    m_PlayerOptions[pn] = m_SavedPlayerOptions[pn];
    for (const Attack& attack : m_ActiveAttacks[pn])
    {
        if (attack.bOn)
            m_PlayerOptions[pn].FromString(attack.sModifiers);
    }

    const int iLevelSum = GetSumOfActiveAttackLevels(pn);
    // Keeps the last sum above zero for use during the fade: after attacks of levels 1 and 3 have
    // both ended, it is still 4.
    if (iLevelSum > 0)
        m_iLastAttackLevelSum[pn] = iLevelSum;
    m_fAttackFadeSeconds[pn] = iLevelSum > 0 ? NOT_FADING_YET : ATTACK_FADE_SECONDS;
}

// The pending copies are left alone; only the options are put right at once.
void GameState::RemoveActiveAttacksForPlayer(PlayerNumber pn, int iLevel)
{
    std::erase_if(m_ActiveAttacks[pn],
                  [=](const Attack& attack) { return iLevel == ALL_ATTACK_LEVELS || attack.level == iLevel; });
    RebuildPlayerOptionsFromActiveAttacks(pn);
}

void GameState::RemoveAllActiveAttacks()
{
    for (PlayerNumber pn : ALL_PLAYERS)
        RemoveActiveAttacksForPlayer(pn);
}

void GameState::RemoveAllInventory()
{
    m_InventorySlots.fill({});
}

int GameState::GetSumOfActiveAttackLevels(PlayerNumber pn) const
{
    int iSum = 0;
    for (const Attack& attack : m_ActiveAttacks[pn])
    {
        // ALL_ATTACK_LEVELS is a marker, not a level to add up. Attacks that have yet to start do
        // count. The test for time remaining matters for global attacks, which HasRunOut never
        // reports.
        if (attack.fSecsRemaining > 0 && attack.level != ALL_ATTACK_LEVELS && !HasRunOut(attack, m_fMusicSeconds))
            iSum += attack.level;
    }
    return iSum;
}

// At beat 20.5 with notes drawn up to beat 31, the cap of 8 beats gives 28.5, so the span starts
// at 29. At a steady 120 beats per minute, 3.2 seconds cover 6.4 beats, which reaches 35.4 and is
// rounded up to an end at 36.
void GameState::GetUndisplayedBeats(PlayerNumber pn, float fSeconds, float& fStartBeatOut, float& fEndBeatOut) const
{
    ASSERT(m_pCurSong);
    fStartBeatOut = std::trunc(std::min(m_fSongBeat + MAX_VISIBLE_BEATS, m_fLastDrawnBeat[pn])) + 1;
    const float fEndSecond = m_pCurSong->GetElapsedTimeFromBeat(fStartBeatOut) + fSeconds;
    fEndBeatOut = std::trunc(m_pCurSong->GetBeatFromElapsedTime(fEndSecond)) + 1;
}

void GameState::ResetNoteSkins()
{
    for (PlayerNumber pn : ALL_PLAYERS)
        ResetNoteSkinsForPlayer(pn);
    ++m_iNoteSkinRevision;
}

void GameState::ResetNoteSkinsForPlayer(PlayerNumber pn)
{
    // A single entry, far ahead of the song, covers all of it until a range is set.
    m_BeatToNoteSkin[pn] = {{BEFORE_ANY_BEAT, m_PlayerOptions[pn].m_sNoteSkin}};
    ++m_iNoteSkinRevision;
}

// Each entry holds from its beat to the next one. If 8 to 24 has skin A and 16 to 32 is then given
// skin B, the entry at 24 goes: A runs from 8 to 16 and B from 16 to 32. The old entries have to
// go before the new ones are written, as both ends are included.
void GameState::SetNoteSkinForBeatRange(PlayerNumber pn, const CStdStr& sNoteSkin, float fStartBeat, float fEndBeat)
{
    std::map<float, CStdStr>& skins = m_BeatToNoteSkin[pn];
    std::erase_if(skins, [=](const auto& entry) { return entry.first >= fStartBeat && entry.first <= fEndBeat; });
    skins[fStartBeat] = sNoteSkin;
    // Taken from the saved options, because the current ones may carry the skin of an attack.
    skins[fEndBeat] = m_SavedPlayerOptions[pn].m_sNoteSkin;
    ++m_iNoteSkinRevision;
}

std::vector<CStdStr> GameState::GetAllUsedNoteSkins() const
{
    std::vector<CStdStr> asSkins;
    for (PlayerNumber pn : EnabledPlayers())
    {
        asSkins.push_back(m_PlayerOptions[pn].m_sNoteSkin);
        if (IsBattleOrRave())
        {
            ASSERT(m_pCurCharacters[pn]);
            AppendAttackNoteSkins(*m_pCurCharacters[pn], asSkins);
        }
        for (const auto& [fBeat, sSkin] : m_BeatToNoteSkin[pn])
            asSkins.push_back(sSkin);
    }
    return asSkins;
}
