/*
 * Keeps one chart's notes in up to three forms and converts between them on demand: a grid for
 * editing and play, text for saving, and a path from which the text can be read again. Reading
 * goes from path to text to grid, or, for a generated chart, from the parent's grid through a
 * transformation. Changing the notes goes the other way: the grid or text is replaced, the hash is
 * renewed and the path is forgotten. The forms are mutable caches without a lock, so even const
 * getters may write to the chart.
 */
#include "song/Steps.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/MathUtil.h"
#include "core/StringUtil.h"
#include "notes/NoteData.h"
#include "notes/NoteDataUtil.h"
#include "rules/GameManager.h"
#include "song/NotesWriterQN.h"
#include "song/QNLoader.h"
#include "song/StepsUtil.h"

#include <algorithm>
#include <cmath>

namespace
{
// Meters below 1 also count as Easy, which TidyUpData relies on when a chart has neither
// difficulty nor meter.
Difficulty GuessDifficultyFromMeter(int iMeter)
{
    if (iMeter == 1)
        return DIFFICULTY_BEGINNER;
    if (iMeter <= 3)
        return DIFFICULTY_EASY;
    return iMeter <= 6 ? DIFFICULTY_MEDIUM : DIFFICULTY_HARD;
}

// Never inside a UTF-8 character, whose remains would spoil the XML files that name the chart.
CStdStr CutToLength(const CStdStr& s, size_t iLength)
{
    if (s.size() <= iLength)
        return s;
    const auto continuesCharacter = [](char c) { return (c & 0xC0) == 0x80; };
    // Looks at the first byte to be dropped: if it continues a character, the cut moves back to
    // that character's start. With a limit of 20 and a two-byte character in bytes 19 and 20, the
    // cut falls at 19 and the character goes as a whole.
    while (iLength > 0 && continuesCharacter(s[iLength]))
        --iLength;
    return s.substr(0, iLength);
}
} // namespace

// Defined here, where NoteData is a complete type; the header only declares it, and unique_ptr
// cannot delete an incomplete type.
Steps::Steps() = default;
Steps::~Steps() = default;

int Steps::GetNumTracks() const
{
    return GameManager::StepsTypeToNumTracks(m_StepsType);
}

// Only remembers the parent; the notes are generated when Decompress first needs them.
void Steps::AutogenFrom(const Steps* pParent, StepsType ntTo)
{
    m_pAutogenParent = pParent;
    m_StepsType = ntTo;
}

void Steps::CopyFrom(const Steps* pSource, StepsType ntTo)
{
    // Set first, since GetNumTracks and the check in SetNoteData both go by it.
    m_StepsType = ntTo;
    NoteData notes;
    pSource->GetNoteData(notes);
    notes.SetNumTracks(GetNumTracks());
    SetNoteData(notes);
    // Held now to what a read gives back, or an edit's scores would be filed under a name it loses on the next load.
    CStdStr sDescription = CutToLength("Copied from " + pSource->GetDescription(), MAX_DESCRIPTION_LENGTH);
    // Comes after the cut, which can leave a space at the end: a source named "My Edit 2x" is cut
    // to "Copied from My Edit " and trimmed to 19 characters.
    TrimRightChars(sDescription);
    SetDescription(sDescription);
    SetDifficulty(pSource->GetDifficulty());
    SetMeter(pSource->GetMeter());
    SetRadarValues(pSource->GetRadarValues());
}

void Steps::CreateBlank(StepsType ntTo)
{
    m_StepsType = ntTo;
    SetNoteData(NoteData(GetNumTracks()));
}

// Everything borrowed is copied while the parent is still set, because both the getters and
// GenerateNotes go through it. The fields are assigned directly: the setters call this method and
// would recurse without end. Compress comes last, when the chart counts as ordinary, so that it
// keeps the text and frees only the grid.
void Steps::DeAutogen()
{
    if (!IsAutogen())
        return;
    Decompress();
    m_sDescription = GetDescription();
    m_Difficulty = GetDifficulty();
    m_iMeter = GetMeter();
    m_RadarValues = GetRadarValues();
    m_pAutogenParent = nullptr;
    BuildNoteText();
    HashBuiltNoteText();
    Compress();
}

void Steps::SetDescription(const CStdStr& sDescription)
{
    DeAutogen();
    m_sDescription = sDescription;
}

void Steps::SetDifficulty(Difficulty dc)
{
    DeAutogen();
    m_Difficulty = dc;
}

void Steps::SetMeter(int iMeter)
{
    DeAutogen();
    m_iMeter = iMeter;
}

void Steps::SetRadarValues(const RadarValues& values)
{
    DeAutogen();
    m_RadarValues = values;
    // A damaged file may give values that are no numbers; they stay unknown.
    for (const RadarCategory rc : EnumRange(NUM_RADAR_CATEGORIES))
    {
        if (!std::isfinite(m_RadarValues[rc]))
            m_RadarValues[rc] = RadarValues::UNKNOWN;
    }
}

// Leaves the grid in memory, and for a generated chart the parent's as well, until Compress is
// called on each.
void Steps::GetNoteData(NoteData& out) const
{
    Decompress();
    if (m_pNoteData)
        out = *m_pNoteData;
    else
        out = NoteData(GetNumTracks());
}

void Steps::SetNoteData(const NoteData& newNoteData)
{
    ASSERT(newNoteData.GetNumTracks() == GameManager::StepsTypeToNumTracks(m_StepsType));
    DeAutogen();
    m_pNoteData = std::make_unique<NoteData>(newNoteData);
    BuildNoteText();
    HashBuiltNoteText();
    // The file still holds the old notes. With the path kept, Compress would drop the new text and
    // the next read would bring the old notes back.
    m_sFilename.clear();
}

bool Steps::GetQNNoteData(CStdStr& sNotesOut, CStdStr& sAttacksOut) const
{
    const bool bFetched = FetchNoteText();
    sNotesOut = m_pCompressedNoteData ? m_pCompressedNoteData->notes : "";
    sAttacksOut = m_pCompressedNoteData ? m_pCompressedNoteData->attacks : "";
    return bFetched;
}

void Steps::SetQNNoteData(CStdStr sNotes, CStdStr sAttacks)
{
    DeAutogen();
    // Hashed before the text is moved away below.
    m_uHash = GetStringHash(sNotes);
    m_pNoteData.reset();
    m_pCompressedNoteData = std::make_unique<CompressedNoteData>(std::move(sNotes), std::move(sAttacks));
    m_sFilename.clear();
}

// Call it after the notes are set, since SetNoteData and SetQNNoteData both clear the path.
void Steps::SetFilename(const CStdStr& sPath, int iChartIndex)
{
    m_sFilename = sPath;
    m_iIndexInFile = iChartIndex;
}

// Needs the grid to be present, and replaces any text held so far.
void Steps::BuildNoteText() const
{
    m_pCompressedNoteData = std::make_unique<CompressedNoteData>();
    NoteDataUtil::GetQNNoteDataString(*m_pNoteData, m_pCompressedNoteData->notes, m_pCompressedNoteData->attacks);
}

// Of the text as the song's files will give it back, so that saving and reading the chart keeps its hash.
void Steps::HashBuiltNoteText()
{
    m_uHash = GetStringHash(NotesWriterQN::GetNoteTextAsRead(m_pCompressedNoteData->notes));
}

bool Steps::FetchNoteText() const
{
    // The grid is preferred to the file, as it may hold notes that were never saved.
    if (!m_pCompressedNoteData && m_pNoteData)
        BuildNoteText();
    // With neither text nor path there is nothing to read, which counts as success and leaves the
    // text null.
    if (m_pCompressedNoteData || m_sFilename.empty())
        return true;

    // Filled apart from the member, so a failed read leaves no partial text behind and the next
    // call tries again.
    auto pText = std::make_unique<CompressedNoteData>();
    switch (QNLoader::LoadNoteText(m_sFilename, m_iIndexInFile, *pText))
    {
    case QNLoader::ChartLookup::Found: m_pCompressedNoteData = std::move(pText); return true;
    case QNLoader::ChartLookup::NoFile: LOG->Warn("Couldn't load \"%s\"", m_sFilename.c_str()); break;
    case QNLoader::ChartLookup::NoChart:
        LOG->Warn("Couldn't find %s in \"%s\"", StepsID(this).ToString().c_str(), m_sFilename.c_str());
        break;
    }
    return false;
}

// Generated charts and those with a path can get their notes back, so they drop both forms. For
// any other chart the text is the only copy, and it must be built before the grid is freed.
void Steps::Compress() const
{
    if (IsAutogen() || !m_sFilename.empty())
        m_pCompressedNoteData.reset();
    else
        FetchNoteText();
    m_pNoteData.reset();
}

void Steps::Decompress() const
{
    if (m_pNoteData)
        return;
    if (IsAutogen())
        return GenerateNotes();

    FetchNoteText();
    // The text could not be read. The grid stays null, which GetNoteData turns into an empty
    // chart.
    if (!m_pCompressedNoteData)
        return;
    m_pNoteData = std::make_unique<NoteData>(GetNumTracks());
    NoteDataUtil::LoadFromQNNoteDataString(*m_pNoteData, m_pCompressedNoteData->notes, m_pCompressedNoteData->attacks);
}

void Steps::GenerateNotes() const
{
    NoteData source;
    // The parent may be a generated chart too, in which case this recurses up to the first
    // ordinary one.
    m_pAutogenParent->GetNoteData(source);

    m_pNoteData = std::make_unique<NoteData>();
    if (m_StepsType == STEPS_TYPE_LIGHTS_CABINET)
        return NoteDataUtil::LoadTransformedLights(source, *m_pNoteData, GetNumTracks());
    NoteDataUtil::LoadTransformedSlidingWindow(source, *m_pNoteData, GetNumTracks());
    NoteDataUtil::FixImpossibleRows(*m_pNoteData, m_StepsType);
}

// The order matters: a description that names a difficulty wins over a guess from the meter, and
// the guess comes before a missing meter is predicted, since PredictMeter takes the difficulty
// into account. A chart with meter 0 and no usable description thus becomes Easy first. Each
// setter runs only when needed, because it would turn a generated chart into an ordinary one.
void Steps::TidyUpData()
{
    if (GetDifficulty() == DIFFICULTY_INVALID)
        SetDifficulty(StringToDifficulty(GetDescription()));
    if (GetDifficulty() == DIFFICULTY_INVALID)
        SetDifficulty(GuessDifficultyFromMeter(GetMeter()));
    if (GetMeter() < 1)
        SetMeter(TruncateToInt(PredictMeter()));
    if (GetDescription().size() > MAX_DESCRIPTION_LENGTH)
        SetDescription(CutToLength(GetDescription(), MAX_DESCRIPTION_LENGTH));
}

// A weighted sum of the radar values, with a bias for the difficulty and two corrections that grow
// with the product of two values: stream and voltage of 0.5 each take off 6.35 * 0.25, about 1.59.
// With all values at 0 the sum is at most 0.775 + 0.722 = 1.497, which TidyUpData truncates to 1.
float Steps::PredictMeter() const
{
    constexpr float BASE = 0.775f;
    // Categories beyond the five listed get weight 0.
    constexpr float RADAR_WEIGHTS[NUM_RADAR_CATEGORIES] = {10.1f, 5.27f, -0.905f, -1.1f, 2.86f};
    constexpr float DIFFICULTY_BIAS[NUM_DIFFICULTIES] = {-0.877f, -0.877f, 0, 0.722f, 0.722f, 0};
    constexpr float STREAM_BY_VOLTAGE_WEIGHT = -6.35f;
    constexpr float CHAOS_SQUARED_WEIGHT = -2.58f;

    const RadarValues& radar = GetRadarValues();
    float fMeter = BASE;
    for (const RadarCategory rc : EnumRange(NUM_RADAR_CATEGORIES))
        fMeter += RADAR_WEIGHTS[rc] * radar[rc];
    if (GetDifficulty() < NUM_DIFFICULTIES)
        fMeter += DIFFICULTY_BIAS[GetDifficulty()];
    fMeter += STREAM_BY_VOLTAGE_WEIGHT * radar[RADAR_STREAM] * radar[RADAR_VOLTAGE];
    fMeter += CHAOS_SQUARED_WEIGHT * radar[RADAR_CHAOS] * radar[RADAR_CHAOS];
    // The lower bound ensures that the truncated meter is at least 1, so TidyUpData does not find
    // it missing again.
    return std::max(1.0f, fMeter);
}
