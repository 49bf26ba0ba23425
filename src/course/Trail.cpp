/*
 * Works out a trail's meter, length, BPMs and radar values from its entries. The results are
 * computed anew on each call, except for the radar values, which are kept once GetRadarValues has
 * added them up or SetRadarValuesUnknown has replaced them. While they are kept, a change to the
 * entries does not show in them.
 */
#include "course/Trail.h"

#include "core/Assert.h"
#include "core/MathUtil.h"
#include "notes/NoteData.h"
#include "notes/NoteDataUtil.h"
#include "rules/BpmRange.h"
#include "rules/PlayerOptions.h"
#include "song/Song.h"
#include "song/Steps.h"

#include <algorithm>
#include <climits>

namespace
{
constexpr float LONGER_THAN_ANY_SONG_SECONDS = 10000;

PlayerOptions ParseModifiers(const CStdStr& sModifiers)
{
    PlayerOptions options;
    options.FromString(sModifiers);
    return options;
}

RadarValues GetRadarValuesAsPlayed(const TrailEntry& entry)
{
    const Steps* pSteps = entry.pSteps;
    ASSERT(pSteps);
    // The stored values hold as long as nothing alters the notes. Otherwise the notes are fetched,
    // transformed by the modifiers and then the attacks, and counted again, which costs far more.
    if (pSteps->IsAutogen() || !entry.ContainsTransformOrTurn())
        return pSteps->GetRadarValues();

    NoteData notes;
    pSteps->GetNoteData(notes);
    NoteDataUtil::TransformNoteData(notes, ParseModifiers(entry.sModifiers), pSteps->m_StepsType);
    NoteDataUtil::TransformNoteDataFromAttacks(notes, entry.attacks, pSteps->m_StepsType, entry.pSong);
    RadarValues radar;
    NoteDataUtil::GetRadarValues(notes, entry.pSong->m_fMusicLengthSeconds, radar);
    return radar;
}
} // namespace

bool TrailEntry::ContainsTransformOrTurn() const
{
    return ParseModifiers(sModifiers).ContainsTransformOrTurn() || attacks.ContainsTransformOrTurn();
}

// Adds to whatever the output already holds. The entry's modifiers become an attack that starts at
// 0 and outlasts the song, ahead of the timed ones.
void TrailEntry::GetAttacks(AttackArray& out) const
{
    if (!sModifiers.empty())
    {
        out.push_back({.fStartSecond = 0,
                       .fSecsRemaining = LONGER_THAN_ANY_SONG_SECONDS,
                       .sModifiers = sModifiers,
                       .bGlobal = true});
    }
    out.insert(out.end(), attacks.begin(), attacks.end());
}

int Trail::GetMeter() const
{
    if (m_iSpecifiedMeter != -1)
        return m_iSpecifiedMeter;
    if (m_vEntries.empty())
        return 0;
    // Meters of 7, 8 and 8 give 23 / 3, about 7.67, and so 8; whole-number division would give 7.
    // The check above keeps an empty trail from dividing by zero.
    return RoundToInt(static_cast<float>(GetTotalMeter()) / static_cast<float>(m_vEntries.size()));
}

int Trail::GetTotalMeter() const
{
    // Summed in 64 bits and then capped, so that huge meters give INT_MAX instead of overflowing.
    int64_t iTotal = 0;
    for (const TrailEntry& entry : m_vEntries)
        iTotal += entry.pSteps->GetMeter();
    return static_cast<int>(std::min<int64_t>(iTotal, INT_MAX));
}

float Trail::GetLengthSeconds() const
{
    float fSeconds = 0;
    for (const TrailEntry& entry : m_vEntries)
        fSeconds += entry.pSong->m_fMusicLengthSeconds;
    return fSeconds;
}

void Trail::GetDisplayBpms(BpmRange& out) const
{
    for (const TrailEntry& entry : m_vEntries)
    {
        ASSERT(entry.pSong);
        if (entry.bMystery || entry.pSong->m_BpmDisplayMode == Song::BPM_DISPLAY_RANDOM)
            out.Add(BpmRange::UNKNOWN_BPM);
        else
            entry.pSong->GetDisplayBPM(out);
    }
}

bool Trail::IsMystery() const
{
    return std::ranges::any_of(m_vEntries, &TrailEntry::bMystery);
}

void Trail::GetRadarValues(RadarValues& out) const
{
    // One mystery entry hides the values of the whole trail. The cache is left alone.
    if (IsMystery())
        return out.MakeUnknown();

    if (!m_bRadarValuesCached)
    {
        m_bRadarValuesCached = true;
        m_CachedRadarValues.Zero();
        for (const TrailEntry& entry : m_vEntries)
            m_CachedRadarValues += GetRadarValuesAsPlayed(entry);
    }
    out = m_CachedRadarValues;
}

void Trail::SetRadarValuesUnknown()
{
    // Marking the values as cached keeps GetRadarValues from computing over them.
    m_bRadarValuesCached = true;
    m_CachedRadarValues.MakeUnknown();
}
