#pragma once

#include "core/CStdStr.h"
#include "rules/Difficulty.h"
#include "rules/ProfileSlot.h"
#include "rules/RadarValues.h"
#include "rules/StepsType.h"

#include <memory>

class NoteData;

// A chart as text: see NoteDataUtil::GetQNNoteDataString.
struct CompressedNoteData
{
    CStdStr notes;
    CStdStr attacks;
};

// One chart of a song.
//
// So that a large library fits in memory, the notes are held as a grid, as text, or not at all when they can be
// read again from the song's cache file; the getters fetch and expand them on demand.
//
// A generated (autogen) chart borrows everything but its steps type from a parent, which must outlive it. Any
// setter first makes it an ordinary chart.
class Steps
{
public:
    static constexpr size_t MAX_DESCRIPTION_LENGTH = 20;

    Steps();
    ~Steps();

    void AutogenFrom(const Steps* pParent, StepsType ntTo);
    void CopyFrom(const Steps* pSource, StepsType ntTo);
    void CreateBlank(StepsType ntTo);

    bool IsAutogen() const { return m_pAutogenParent != nullptr; }
    const Steps* GetSourceSteps() const { return m_pAutogenParent ? m_pAutogenParent : this; }
    void DeAutogen();

    const CStdStr& GetDescription() const { return GetSourceSteps()->m_sDescription; }
    Difficulty GetDifficulty() const { return GetSourceSteps()->m_Difficulty; }
    int GetMeter() const { return GetSourceSteps()->m_iMeter; }
    const RadarValues& GetRadarValues() const { return GetSourceSteps()->m_RadarValues; }
    // Of the note text as the song's files give it back, so that it is the same whether the chart was read from its
    // folder or from the cache, and after a save; profiles key scores of edits by it. An edit of a profile, which
    // nothing rewrites, keeps the hash of its file's text.
    unsigned GetHash() const { return GetSourceSteps()->m_uHash; }

    void SetDescription(const CStdStr& sDescription);
    void SetDifficulty(Difficulty dc);
    void SetMeter(int iMeter);
    void SetRadarValues(const RadarValues& values);

    // Notes that cannot be read any more give a warning and an empty chart.
    void GetNoteData(NoteData& out) const;
    // The track count must be that of the steps type.
    void SetNoteData(const NoteData& newNoteData);
    // False, with a warning and empty texts, when the notes cannot be read any more.
    bool GetQNNoteData(CStdStr& sNotesOut, CStdStr& sAttacksOut) const;
    void SetQNNoteData(CStdStr sNotes, CStdStr sAttacks);

    // Says that the notes can be read again as the iChartIndex-th chart of this QN file; an empty path, that they
    // cannot. Changing the notes forgets the file.
    void SetFilename(const CStdStr& sPath, int iChartIndex = 0);
    // Brings the note text into memory; false, with a warning, when it cannot be read any more.
    bool FetchNoteText() const;
    // Frees whatever can be rebuilt.
    void Compress() const;
    void Decompress() const;

    // Fills in a missing difficulty or meter and shortens a long description.
    void TidyUpData();
    float PredictMeter() const;

    bool WasLoadedFromProfile() const { return m_LoadedFromProfile != PROFILE_SLOT_INVALID; }

    StepsType m_StepsType = STEPS_TYPE_INVALID;
    ProfileSlot m_LoadedFromProfile = PROFILE_SLOT_INVALID; // whose Edits folder it came from

private:
    int GetNumTracks() const;
    void GenerateNotes() const;
    void BuildNoteText() const;
    void HashBuiltNoteText();

    const Steps* m_pAutogenParent = nullptr;
    mutable std::unique_ptr<NoteData> m_pNoteData;
    mutable std::unique_ptr<CompressedNoteData> m_pCompressedNoteData;
    CStdStr m_sFilename;
    int m_iIndexInFile = 0;

    unsigned m_uHash = 0;
    CStdStr m_sDescription;
    Difficulty m_Difficulty = DIFFICULTY_INVALID;
    int m_iMeter = 0;
    RadarValues m_RadarValues;
};
