/*
 * Turns a song into DWI text and saves it. The song's tags come first, then a tag for each chart
 * the format can hold, all gathered in one buffer, so the file is not touched until the last chart
 * has been read. Notes are broken down from chart to pad, measure and row: a measure chooses the
 * spacing of its characters, and a row becomes a character, a hold or a bracketed chord of them.
 */
#include "song/NotesWriterDWI.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/MathUtil.h"
#include "core/StringUtil.h"
#include "file/CoreFile.h"
#include "file/CoreFileManager.h"
#include "notes/NoteData.h"
#include "notes/NoteDataUtil.h"
#include "song/ChartTags.h"
#include "song/DWIFormat.h"
#include "song/Song.h"
#include "song/Steps.h"

#include <algorithm>

using ChartTags::Lines;
using namespace DWIFormat;

namespace
{
constexpr float MILLISECONDS_PER_SECOND = 1000;
// Indexed by difficulty. The array ends before DIFFICULTY_EDIT, so WriteChart must turn edits away
// before a word is looked up.
constexpr const char* DIFFICULTY_WORDS[DIFFICULTY_EDIT] = {"BEGINNER", "BASIC", "ANOTHER", "MANIAC", "SMANIAC"};

char GetNoteChar(Panel a, Panel b = NO_PANEL)
{
    // The table is searched for the smaller panel first, so callers may pass a pair in either
    // order. A single panel is a pair with NO_PANEL.
    const auto [first, second] = std::minmax(a, b);
    for (const NoteChar& note : NOTE_CHARS)
        if (note.first == first && note.second == second)
            return note.c;
    FAIL_M("Every pair of panels has a character");
}

// The first character is what is stepped on in the row, the second the part of it that stays held.
// They differ when a tap and a hold share a character.
CStdStr FormatHold(char cStepped, char cHeld)
{
    return {cStepped, HOLD_MARK, cHeld};
}

CStdStr FormatRow(const NoteData& notes, const PadTracks& tracks, int iRow)
{
    std::vector<Panel> taps, holds;
    for (const Panel panel : EnumRange(NUM_PANELS))
    {
        // A panel without a track in this mode counts as empty.
        const TapNote tn = tracks[panel] == NO_TRACK ? TAP_EMPTY : notes.GetTapNote(tracks[panel], iRow);
        if (tn.IsSteppable())
            (tn.type == TapNote::hold_head ? holds : taps).push_back(panel);
    }
    if (taps.empty() && holds.empty())
        return "0";

    CStdStr sTaps, sHolds;
    // Panels are paired off two to a character. With an odd number the last one is left over and
    // dealt with below.
    for (size_t i = 0; i + 1 < taps.size(); i += 2)
        sTaps += GetNoteChar(taps[i], taps[i + 1]);
    for (size_t i = 0; i + 1 < holds.size(); i += 2)
    {
        const char c = GetNoteChar(holds[i], holds[i + 1]);
        sHolds += FormatHold(c, c);
    }

    // A leftover tap and a leftover hold share one step: a left tap with an up hold gives the
    // left-up character, the hold mark and the up character. A leftover without such a partner
    // gets a character of its own, placed before the pairs of its kind.
    const bool bTapLeft = taps.size() % 2 != 0;
    const bool bHoldLeft = holds.size() % 2 != 0;
    if (bTapLeft && bHoldLeft)
        sHolds += FormatHold(GetNoteChar(taps.back(), holds.back()), GetNoteChar(holds.back()));
    else if (bTapLeft)
        sTaps = GetNoteChar(taps.back()) + sTaps;
    else if (bHoldLeft)
        sHolds = FormatHold(GetNoteChar(holds.back()), GetNoteChar(holds.back())) + sHolds;

    const CStdStr sRow = sTaps + sHolds;
    // Up to two panels fit in one character or one hold, which needs no brackets. Two taps and a
    // hold make a character and a hold, which must be bracketed to be read as a single row.
    const bool bOneStep = taps.size() + holds.size() <= 2;
    return bOneStep ? sRow : CHORD_OPEN + sRow + CHORD_CLOSE;
}

CStdStr FormatMeasure(const NoteData& notes, const PadTracks& tracks, int iMeasure)
{
    const auto formatRows = [&](int iSpacing)
    {
        CStdStr sRows;
        for (int r = 0; r < ROWS_PER_MEASURE; r += iSpacing)
            sRows += FormatRow(notes, tracks, iMeasure * ROWS_PER_MEASURE + r);
        return sRows;
    };

    const int iNoteSpacing = NoteTypeToRows(NoteDataUtil::GetSmallestNoteTypeForMeasure(notes, iMeasure));
    // A spacing that divides the measure's note spacing meets all of its notes. The plain one is
    // tried first because it needs no brackets around the measure.
    if (iNoteSpacing % PLAIN_SPACING == 0)
        return formatRows(PLAIN_SPACING);
    // The first entry that fits is taken. The table needs one that divides any note spacing, as
    // the result is used without a check for the end.
    const Bracket& bracket =
        *std::ranges::find_if(BRACKETS, [&](const Bracket& b) { return iNoteSpacing % b.iSpacing == 0; });
    return bracket.cOpen + formatRows(bracket.iSpacing) + bracket.cClose;
}

void WritePad(const NoteData& notes, const PadTracks& tracks, Lines& out)
{
    // The last row is that of all tracks together, so both pads of a chart get equally many
    // measures. A last row at the start of measure 4 still has measures 0 to 4 written in full.
    const int iLastMeasure = notes.GetLastRow() / ROWS_PER_MEASURE;
    for (int m = 0; m <= iLastMeasure; ++m)
        out.AddLine(FormatMeasure(notes, tracks, m));
}

// DWI has no attacks. Taking them out before the rows are measured keeps them from setting a measure's spacing or
// its length.
void RemoveAttacks(NoteData& notes)
{
    const int iLastRow = notes.GetLastRow();
    for (int t = 0; t < notes.GetNumTracks(); ++t)
        for (int r = 0; r <= iLastRow; ++r)
            if (notes.GetTapNote(t, r).type == TapNote::attack)
                notes.SetTapNote(t, r, TAP_EMPTY);
}

void WriteDWINotesTag(const Steps& steps, const Mode& mode, Lines& out)
{
    LOG->Trace("Steps::WriteDWINotesTag");
    out.AddLine(FormatString("#%s:%s:%d:", mode.szTag, DIFFICULTY_WORDS[steps.GetDifficulty()], steps.GetMeter()));
}

// False when the chart's notes cannot be read.
bool WriteChart(const Steps& steps, Lines& out)
{
    const auto itMode = std::ranges::find(MODES, steps.m_StepsType, &Mode::st);
    // A chart that the format has no place for is passed over and counts as a success. False would
    // stop the whole file.
    if (steps.IsAutogen() || itMode == std::end(MODES) || steps.GetDifficulty() >= DIFFICULTY_EDIT)
        return true;
    if (!steps.FetchNoteText())
        return false;

    NoteData notes;
    steps.GetNoteData(notes);
    // FormatRow recognises a hold by its head note, so this has to run before any row is
    // formatted.
    notes.ConvertHoldNotesTo2sAnd3s();
    RemoveAttacks(notes);

    WriteDWINotesTag(steps, *itMode, out);
    WritePad(notes, itMode->pads[0], out);
    if (itMode->pads[1] != NO_PAD)
    {
        // The colon starts the value of the second pad, within the same tag.
        out.AddLine(":");
        WritePad(notes, itMode->pads[1], out);
    }
    out.AddLine(";");
    return true;
}

void WriteDisplayBpm(const Song& song, Lines& out)
{
    // Fractions are cut off, not rounded: 149.9 is shown as 149.
    const int iLow = TruncateToInt(song.m_fDisplayBpmLow);
    const int iHigh = TruncateToInt(song.m_fDisplayBpmHigh);
    if (song.m_BpmDisplayMode == Song::BPM_DISPLAY_ACTUAL)
        return;
    if (song.m_BpmDisplayMode == Song::BPM_DISPLAY_RANDOM)
        out.AddLine("#DISPLAYBPM:*");
    else if (song.m_fDisplayBpmLow == song.m_fDisplayBpmHigh)
        out.AddLine(FormatString("#DISPLAYBPM:%i;\n", iLow));
    else
        out.AddLine(FormatString("#DISPLAYBPM:%i..%i;\n", iLow, iHigh));
}

CStdStr FormatAtBeat(float fBeat, float fValue)
{
    // The beat is first snapped to the nearest row, then counted in DWI positions, of which a beat
    // has POSITIONS_PER_BEAT.
    const float fRow = static_cast<float>(RoundToInt(fBeat * ROWS_PER_BEAT));
    return ChartTags::FormatDecimal(fRow / (ROWS_PER_BEAT / POSITIONS_PER_BEAT)) + "=" +
           ChartTags::FormatDecimal(fValue);
}

void WriteStopsAndTempoChanges(const TimingData& timing, Lines& out)
{
    std::vector<CStdStr> asStops, asTempos;
    for (const StopSegment& stop : timing.m_StopSegments)
    {
        // Stops are written in whole milliseconds, so 0.3456 seconds becomes 346.
        const int iMilliseconds = RoundToInt(stop.m_fStopSeconds * MILLISECONDS_PER_SECOND);
        asStops.push_back(FormatAtBeat(stop.m_fStartBeat, static_cast<float>(iMilliseconds)));
    }
    // The first tempo is already in the BPM tag, so only the later ones are changes.
    for (const BPMSegment& seg : std::span(timing.m_BPMSegments).subspan(1))
        asTempos.push_back(FormatAtBeat(seg.m_fStartBeat, seg.m_fBPM));

    if (!asStops.empty())
        out.AddTag("FREEZE", JoinStrings(",", asStops));
    if (!asTempos.empty())
        out.AddTag("CHANGEBPM", JoinStrings(",", asTempos));
}

void WriteSongTags(const Song& song, Lines& out)
{
    const TimingData& timing = song.m_Timing;
    // The BPM tag holds a tempo without a beat, so the first tempo must start at beat 0.
    ASSERT(timing.StartsAtBeatZero());

    out.AddTag("TITLE", ChartTags::BlankOutSyntax(song.GetTranslitFullTitle()));
    out.AddTag("ARTIST", ChartTags::BlankOutSyntax(song.GetTranslitArtist()));
    out.AddTag("FILE", ChartTags::BlankOutSyntax(song.m_sMusicFile));
    out.AddTag("BPM", timing.m_BPMSegments[0].m_fBPM);
    // The gap has the opposite sign of the offset: an offset of -0.25 seconds gives a gap of 250.
    out.AddTag("GAP", FormatString("%d", RoundToInt(-timing.m_fBeat0OffsetInSeconds * MILLISECONDS_PER_SECOND)));
    out.AddTag("SAMPLESTART", song.m_fMusicSampleStartSeconds);
    out.AddTag("SAMPLELENGTH", song.m_fMusicSampleLengthSeconds);
    if (!song.m_sCDTitleFile.empty())
        out.AddTag("CDTITLE", ChartTags::BlankOutSyntax(song.m_sCDTitleFile));
    WriteDisplayBpm(song, out);
    WriteStopsAndTempoChanges(timing, out);
}
} // namespace

bool NotesWriterDWI::Write(const CStdStr& sPath, const Song& song)
{
    Lines lines;
    WriteSongTags(song, lines);
    for (const Steps* pSteps : song.GetAllSteps())
    {
        if (!WriteChart(*pSteps, lines))
        {
            LOG->Warn("The song file '%s' was not written, because some of its notes can't be read.", sPath.c_str());
            return false;
        }
    }

    FlushAllDirCaches();
    return ChartTags::WriteSongFile(sPath, lines.GetText(), CoreFile::WRITE);
}
