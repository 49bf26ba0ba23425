#pragma once

#include "core/CStdStr.h"
#include "notes/TimingData.h"
#include "rules/Difficulty.h"
#include "rules/StepsType.h"
#include "song/BackgroundChange.h"

#include <vector>

class NoteData;
class Song;
class Steps;

// What the step editor can change in a song, as it stands at one moment: its charts (the one being edited with the
// editor's working copy of its notes), timing, texts, preview and background changes. Two snapshots differ when
// saving one state would write other files than the other.
class SongSnapshot
{
public:
    SongSnapshot(const Song& song, const Steps& edited, const NoteData& editedNotes);

    bool operator==(const SongSnapshot&) const = default;

private:
    struct Chart
    {
        bool operator==(const Chart&) const = default;

        StepsType st;
        Difficulty dc;
        int iMeter;
        CStdStr sDescription;
        CStdStr sNotes;
        CStdStr sAttacks;
    };

    static bool HasGeneratedNotes(const Steps& steps, const Chart& chart);

    std::vector<Chart> m_Charts;
    std::vector<CStdStr> m_asTexts;
    std::vector<BPMSegment> m_BPMSegments;
    std::vector<StopSegment> m_StopSegments;
    float m_fBeat0OffsetSeconds;
    float m_fSampleStartSeconds;
    float m_fSampleLengthSeconds;
    std::vector<BackgroundChange> m_BackgroundChanges;
};
