/*
 * Changes notes, timing and song data while keeping them in a form that a song file can hold.
 * Beats are matched by row, through FindAtBeat, so two beats that round to the same row count as
 * one place. The operations that return a Refusal work on copies, test those with CheckTiming and,
 * where notes can move later, with FitsInChart, and write to their arguments only when every test
 * has passed. New code in them has to keep that order, or a refusal would leave notes and timing
 * out of step.
 */
#include "screen/editor/ChartEditing.h"

#include "core/Assert.h"
#include "core/MathUtil.h"
#include "core/StringUtil.h"
#include "song/ChartTags.h"
#include "song/Song.h"
#include "song/Steps.h"
#include "song/StepsUtil.h"

#include <algorithm>
#include <cmath>

namespace
{
using ChartTags::STOP_SECONDS;
using ChartTags::TEMPOS;

// Files hold three decimals, so anything smaller would be read back as zero.
constexpr float SMALLEST_STORED_NUMBER = 0.001f;
// Later than a beat, and still on its row.
constexpr float JUST_AFTER = 0.003f;
constexpr float SECONDS_PER_MINUTE = 60;

// Exact for whole beats, which NoteRowToBeat does not promise.
float RowToBeat(int iRow)
{
    return static_cast<float>(iRow) / ROWS_PER_BEAT;
}

// Gives the first item on the beat's row, or the end. The iterator is const or not as the
// container is, and dies when the container changes.
auto FindAtBeat(auto& items, float fBeat)
{
    return std::ranges::find(items, BeatToNoteRow(fBeat),
                             [](const auto& item) { return BeatToNoteRow(item.m_fStartBeat); });
}

void StartSegmentAt(TimingData& timing, float fBeat)
{
    // Taken as a copy, because adding a segment can move the ones in the list.
    const BPMSegment current = timing.GetBPMSegmentAtBeat(fBeat);
    if (current.m_fStartBeat != fBeat)
        timing.AddBPMSegment({fBeat, current.m_fBPM});
}

void DropSegmentThatChangesNothing(TimingData& timing, float fBeat)
{
    // Writes the segment's own tempo back through SetBPMAtBeat, which merges a segment that equals
    // the one before it. That happens, for example, when an area at 120 is doubled right after a
    // stretch at 240.
    const auto it = FindAtBeat(timing.m_BPMSegments, fBeat);
    if (it != timing.m_BPMSegments.end())
        timing.SetBPMAtBeat(it->m_fStartBeat, it->m_fBPM);
}

void MultiplyTempos(TimingData& timing, const Selection& area, float fFactor)
{
    // Both edges need a segment of their own before anything is multiplied. With 120 throughout
    // and beats 4 to 8 doubled, the segments become 120 at 0, 240 at 4 and 120 at 8. Without the
    // one at 8, the rest of the song would speed up too.
    StartSegmentAt(timing, area.fBegin);
    StartSegmentAt(timing, area.fEnd);
    for (BPMSegment& segment : timing.m_BPMSegments)
    {
        if (area.fBegin <= segment.m_fStartBeat && segment.m_fStartBeat < area.fEnd)
            segment.m_fBPM *= fFactor;
    }
    DropSegmentThatChangesNothing(timing, area.fBegin);
    DropSegmentThatChangesNothing(timing, area.fEnd);
}

// As a song file's reader takes the number, once it is kept as a float.
bool IsWithin(float fValue, NumberRange range)
{
    // The bounds are rounded to float like the value, so a value clamped to a bound by
    // AdjustWithin still counts as within it.
    return fValue >= static_cast<float>(range.fLowest) && fValue <= static_cast<float>(range.fHighest);
}

std::pair<CStdStr, CStdStr> ToText(const NoteData& notes)
{
    // The text form is what StoreNotes compares, so differences that the text does not carry do
    // not count as a change.
    std::pair<CStdStr, CStdStr> text;
    NoteDataUtil::GetQNNoteDataString(notes, text.first, text.second);
    return text;
}
} // namespace

float ChartEditing::SnapBeat(float fBeat, NoteType snap)
{
    const int iRow = BeatToNoteRow(Quantize(std::max(fBeat, 0.f), NoteTypeToBeat(snap)));
    // The last row of the grid that still lies in the chart. If the chart ended at row 100 and the
    // grid had 12 rows, row 99 would go back to 99 - 3 = 96.
    const int iLastRow = CHART_END_ROW - 1;
    return RowToBeat(std::min(iRow, iLastRow - iLastRow % NoteTypeToRows(snap)));
}

float ChartEditing::SnapBeatBack(float fBeat, NoteType snap)
{
    const int iRow = BeatToNoteRow(std::max(fBeat, 0.f));
    // On a grid of 12 rows, row 31 goes back to 31 - 7 = 24, and row 24 stays.
    return RowToBeat(iRow - iRow % NoteTypeToRows(snap));
}

bool ChartEditing::RemoveNote(NoteData& notes, int iTrack, int iRow)
{
    for (int i = 0; i < notes.GetNumHoldNotes(); ++i)
    {
        if (notes.GetHoldNote(i).iTrack == iTrack && notes.GetHoldNote(i).RowIsInRange(iRow))
        {
            // Returning at once matters, as the removal shifts the indexes that the loop runs
            // over.
            notes.RemoveHoldNote(i);
            return true;
        }
    }
    if (notes.GetTapNote(iTrack, iRow).type == TapNote::empty)
        return false;
    notes.SetTapNote(iTrack, iRow, TAP_EMPTY);
    return true;
}

void ChartEditing::LayTap(NoteData& notes, int iTrack, int iRow)
{
    if (!notes.GetHeldTracks(iRow)[iTrack])
        notes.SetTapNote(iTrack, iRow, TAP_TAP);
}

void ChartEditing::LayHold(NoteData& notes, int iTrack, float fBeat, float fOtherBeat)
{
    const int iStartRow = std::max(BeatToNoteRow(std::min(fBeat, fOtherBeat)), 0);
    const int iEndRow = BeatToNoteRow(std::max(fBeat, fOtherBeat));
    // Two beats on one row give no hold, and neither do two beats before the start, since the
    // begin is raised to 0 and the end is not above it.
    if (iStartRow < iEndRow)
        notes.AddHoldNote({iStartRow, iEndRow, iTrack});
}

bool ChartEditing::HasNotes(const NoteData& notes)
{
    return !notes.AreRowsEmpty(0, notes.GetLastRow());
}

bool ChartEditing::FitsInChart(const NoteData& notes)
{
    return notes.GetLastRow() < CHART_END_ROW;
}

NoteData ChartEditing::Copy(const NoteData& notes, const Selection& area)
{
    // Both markers must be set, so callers have to check that first. EditArea relies on this too.
    ASSERT(area.IsSet());
    NoteData copy(notes.GetNumTracks());
    copy.CopyRange(notes, area.GetFirstRow(), area.GetLastRow());
    return copy;
}

bool ChartEditing::Paste(NoteData& notes, const NoteData& clipboard, float fBeat)
{
    return notes.CopyRange(clipboard, 0, clipboard.GetLastRow(), BeatToNoteRow(fBeat));
}

void ChartEditing::EditArea(NoteData& notes, const Selection& area, const std::function<void(NoteData&)>& operation)
{
    NoteData copy = Copy(notes, area);
    operation(copy);
    // Copies back just as many rows as were taken. Whatever the operation wrote further down in
    // its copy is dropped and cannot run into the notes after the area.
    notes.CopyRange(copy, 0, area.GetLastRow() - area.GetFirstRow(), area.GetFirstRow());
}

std::optional<float> ChartEditing::AdjustWithin(float& fValue, float fDelta, NumberRange range)
{
    const auto fLowest = static_cast<float>(range.fLowest), fHighest = static_cast<float>(range.fHighest);
    const float fWanted = fValue + fDelta;
    // Landing exactly on a bound reports nothing; only a change that was cut short gives the
    // bound. In a range of 0 to 1, 0.9 + 0.2 leaves 1 and returns 1, while 0.5 + 0.5 leaves 1 and
    // returns nothing.
    fValue = std::clamp(fWanted, fLowest, fHighest);
    if (fWanted < fLowest)
        return fLowest;
    if (fWanted > fHighest)
        return fHighest;
    return std::nullopt;
}

namespace
{
ChartEditing::PreviewChange AdjustPreview(float& fSeconds, float fDelta, float fLowest, float fHighest)
{
    // Must come before the clamp, which needs bounds in the right order. The value is left
    // untouched.
    if (fHighest < fLowest)
        return {.fBound = std::nullopt, .bNoRoom = true};
    // As the file will give it back, and weighed so against the bounds, which lie on the milliseconds too: a key
    // that lands just on a bound has gone no further than it.
    fSeconds = ChartTags::ToWholeMilliseconds(fSeconds + fDelta);
    // The change is already in the number, so a delta of 0 just clamps it and reports the bound.
    return {ChartEditing::AdjustWithin(fSeconds, 0, {fLowest, fHighest})};
}
} // namespace

ChartEditing::PreviewChange ChartEditing::AdjustPreviewStart(Song& song, float fDeltaSeconds)
{
    // A start of 0 reads as none.
    return AdjustPreview(song.m_fMusicSampleStartSeconds, fDeltaSeconds, SMALLEST_STORED_NUMBER,
                         song.GetMusicSecondsBeyond(song.m_fMusicSampleLengthSeconds));
}

ChartEditing::PreviewChange ChartEditing::AdjustPreviewLength(Song& song, float fDeltaSeconds)
{
    // The length has two upper bounds, the song's own limit and the music left after the preview's
    // start, and the smaller one counts.
    return AdjustPreview(
        song.m_fMusicSampleLengthSeconds, fDeltaSeconds, Song::MIN_SAMPLE_SECONDS,
        std::min(Song::MAX_SAMPLE_SECONDS, song.GetMusicSecondsBeyond(song.m_fMusicSampleStartSeconds)));
}

std::optional<float> ChartEditing::AdjustTempo(TimingData& timing, float fBeat, float fDeltaBPM)
{
    // Goes over to the segment's exact beat, so that the tempo found on this row is changed and no
    // second one is put beside it.
    if (const auto it = FindAtBeat(timing.m_BPMSegments, fBeat); it != timing.m_BPMSegments.end())
        fBeat = it->m_fStartBeat;
    float fBPM = timing.GetBPMAtBeat(fBeat);
    const std::optional<float> fBound = AdjustWithin(fBPM, fDeltaBPM, {SMALLEST_STORED_NUMBER, TEMPOS.fHighest});
    // A change below the lowest tempo is dropped as a whole and not cut short: 120 with a change
    // of -200 stays at 120, though the bound is still returned. Without any bound the comparison
    // is true and the tempo is set.
    if (fBound != SMALLEST_STORED_NUMBER)
        timing.SetBPMAtBeat(fBeat, fBPM);
    return fBound;
}

std::optional<float> ChartEditing::AdjustStop(TimingData& timing, float fBeat, float fDeltaSeconds)
{
    const auto it = FindAtBeat(timing.m_StopSegments, fBeat);
    if (it == timing.m_StopSegments.end())
    {
        float fSeconds = 0;
        // There is no stop yet, so the change starts from 0. A negative one is held at 0, adds
        // nothing and reports no bound.
        const std::optional<float> fBound = AdjustWithin(fSeconds, fDeltaSeconds, {0, STOP_SECONDS.fHighest});
        if (fSeconds > 0)
            timing.AddStopSegment({fBeat, fSeconds});
        return fBound == 0 ? std::nullopt : fBound;
    }
    // The range reaches below zero so that a stop can shrink past nothing without meeting a bound.
    // A stop of 0.02 changed by -0.05 becomes -0.03, falls under the smallest stored number and is
    // erased.
    const std::optional<float> fBound =
        AdjustWithin(it->m_fStopSeconds, fDeltaSeconds, {-STOP_SECONDS.fHighest, STOP_SECONDS.fHighest});
    if (it->m_fStopSeconds < SMALLEST_STORED_NUMBER)
        timing.m_StopSegments.erase(it);
    return fBound == STOP_SECONDS.fHighest ? fBound : std::nullopt;
}

ChartEditing::Refusal ChartEditing::CheckTiming(const TimingData& timing)
{
    // A segment exactly on the last beat still passes. When several things are wrong, the order of
    // the tests decides which refusal is reported.
    const auto isPastEnd = [](const auto& segment) { return segment.m_fStartBeat > MAX_CHART_BEAT; };
    if (std::ranges::any_of(timing.m_BPMSegments, isPastEnd) || std::ranges::any_of(timing.m_StopSegments, isPastEnd))
        return Refusal::TIMING_PAST_END;
    if (!std::ranges::all_of(timing.m_BPMSegments, [](const BPMSegment& seg) { return IsWithin(seg.m_fBPM, TEMPOS); }))
        return Refusal::TEMPO;
    if (!std::ranges::all_of(timing.m_StopSegments,
                             [](const StopSegment& stop) { return IsWithin(stop.m_fStopSeconds, STOP_SECONDS); }))
        return Refusal::STOP;
    return Refusal::NONE;
}

ChartEditing::Refusal ChartEditing::ScaleTempo(Song& song, const Steps* pEdited, NoteData& notes, Selection& area,
                                               float fFactor)
{
    if (!area.HasLength())
        return Refusal::NONE;

    TimingData timing = song.m_Timing;
    // The tempos are multiplied while the area is still in old beats, and then the beats are
    // stretched. Beats 4 to 8 at 120 last 2 seconds; with a factor of 2 they become beats 4 to 12
    // at 240, which is 2 seconds again.
    MultiplyTempos(timing, area, fFactor);
    timing.ScaleRegion(fFactor, area.fBegin, area.fEnd);
    if (const Refusal refusal = CheckTiming(timing); refusal != Refusal::NONE)
        return refusal;

    NoteData scaled = notes;
    NoteDataUtil::ScaleRegion(scaled, fFactor, area.fBegin, area.fEnd);
    std::vector<std::pair<Steps*, NoteData>> others;
    for (Steps* pSteps : song.GetAllSteps())
    {
        // Generated charts are dealt with below, and the edited chart is represented by the notes
        // argument. Its Steps object is not written here, so storing those notes is left to the
        // caller.
        if (pSteps->IsAutogen() || pSteps == pEdited || !pSteps->FetchNoteText())
            continue;
        NoteData& other = others.emplace_back(pSteps, NoteData()).second;
        pSteps->GetNoteData(other);
        NoteDataUtil::ScaleRegion(other, fFactor, area.fBegin, area.fEnd);
    }
    // Every chart is scaled before one is stored, because a single chart that does not fit must
    // stop the change for all of them.
    if (!FitsInChart(scaled) ||
        !std::ranges::all_of(others, [](const auto& other) { return FitsInChart(other.second); }))
        return Refusal::NOTES_PAST_END;

    notes = std::move(scaled);
    for (auto& [pSteps, other] : others)
        pSteps->SetNoteData(other);
    // A generated chart follows its parent, once it has forgotten its notes.
    for (Steps* pSteps : song.GetAllSteps())
    {
        if (pSteps->IsAutogen())
            pSteps->Compress();
    }

    song.m_Timing = std::move(timing);
    area.fEnd = area.fBegin + (area.fEnd - area.fBegin) * fFactor;
    return Refusal::NONE;
}

ChartEditing::Refusal ChartEditing::ShiftTiming(TimingData& timing, float fBeat, float fBeats)
{
    TimingData shifted = timing;
    shifted.ShiftBeats(fBeat, fBeats);
    const Refusal refusal = CheckTiming(shifted);
    if (refusal == Refusal::NONE)
        timing = std::move(shifted);
    return refusal;
}

ChartEditing::Refusal ChartEditing::ConvertBeatsToPause(TimingData& timing, NoteData& notes, Selection& area)
{
    if (!area.HasLength())
        return Refusal::NONE;

    // The pause includes the stops inside the area, so it takes their place.
    TimingData paused = timing;
    // Measured before the stops are erased, so their time is included. Beats 4 to 8 at 120 with a
    // stop of 0.5 at beat 6 give 2 + 0.5 = 2.5 seconds.
    const float fPause = paused.GetElapsedTimeFromBeat(area.fEnd) - paused.GetElapsedTimeFromBeat(area.fBegin);
    std::erase_if(paused.m_StopSegments, [&](const StopSegment& stop)
                  { return area.fBegin <= stop.m_fStartBeat && stop.m_fStartBeat < area.fEnd; });
    // Starts just after the area's begin, so that a tempo change on that beat stays where it is.
    paused.ShiftBeats(area.fBegin + JUST_AFTER, area.fBegin - area.fEnd);
    paused.AddStopSegment({area.fBegin, fPause});
    if (const Refusal refusal = CheckTiming(paused); refusal != Refusal::NONE)
        return refusal;

    // Notes can only move to earlier rows here, so they need no test against the chart's end.
    NoteDataUtil::ShiftRows(notes, area.fBegin, area.fBegin - area.fEnd);
    timing = std::move(paused);
    area.fEnd = Selection::NOT_SET;
    return Refusal::NONE;
}

ChartEditing::Refusal ChartEditing::ConvertPauseToBeats(TimingData& timing, NoteData& notes, float fBeat)
{
    const auto it = FindAtBeat(timing.m_StopSegments, fBeat);
    if (it == timing.m_StopSegments.end())
        return Refusal::NONE;
    // A stop of 1.5 seconds at 120 becomes 1.5 * 120 / 60 = 3 beats.
    const float fBeats = it->m_fStopSeconds * timing.GetBPMAtBeat(fBeat) / SECONDS_PER_MINUTE;

    // The notes on the stop's own row are played before it, and stay. Holds stretch over the new beats.
    NoteData shifted = notes;
    // As separate heads and tails, the two ends of a hold move independently. A hold that starts
    // before the stop and ends after it keeps its head, while its tail moves along.
    shifted.ConvertHoldNotesTo2sAnd3s();
    NoteDataUtil::ShiftRows(shifted, RowToBeat(BeatToNoteRow(fBeat) + 1), fBeats);
    shifted.Convert2sAnd3sToHoldNotes();
    if (!FitsInChart(shifted))
        return Refusal::NOTES_PAST_END;
    TimingData unpaused = timing;
    // The iterator belongs to the original list, so its index is carried over to the copy. The
    // original must stay unchanged until then.
    unpaused.m_StopSegments.erase(unpaused.m_StopSegments.begin() + (it - timing.m_StopSegments.begin()));
    unpaused.ShiftBeats(fBeat + JUST_AFTER, fBeats);
    if (const Refusal refusal = CheckTiming(unpaused); refusal != Refusal::NONE)
        return refusal;

    notes = std::move(shifted);
    timing = std::move(unpaused);
    return Refusal::NONE;
}

const BackgroundChange* ChartEditing::FindBackgroundChange(const Song& song, float fBeat)
{
    const auto it = FindAtBeat(song.m_BackgroundChanges, fBeat);
    // The pointer leads into the song's own list and holds until that list changes.
    return it == song.m_BackgroundChanges.end() ? nullptr : &*it;
}

void ChartEditing::SetBackgroundChange(Song& song, const BackgroundChange& change)
{
    // The given change must not be the list's own element, such as the one FindBackgroundChange
    // points to, because the erase comes before its last use.
    const auto it = FindAtBeat(song.m_BackgroundChanges, change.m_fStartBeat);
    if (it != song.m_BackgroundChanges.end())
        song.m_BackgroundChanges.erase(it);
    if (!change.m_sBGName.empty())
        song.AddBackgroundChange(change);
}

void ChartEditing::StoreNotes(Steps& steps, const NoteData& notes)
{
    NoteData stored;
    steps.GetNoteData(stored);
    if (ToText(stored) != ToText(notes))
        steps.SetNoteData(notes);
}

Steps* ChartEditing::FindNeighbour(const Song& song, const Steps& steps, int iDirection)
{
    std::vector<Steps*> vpCharts = song.GetStepsByStepsType(steps.m_StepsType);
    StepsUtil::SortStepsByTypeAndDifficulty(vpCharts);
    const auto it = std::ranges::find(vpCharts, &steps);
    // The chart must belong to this song. The index is signed, so one step back from the first
    // chart gives -1 and then null.
    ASSERT(it != vpCharts.end());
    const auto iIndex = it - vpCharts.begin() + iDirection;
    return iIndex >= 0 && iIndex < std::ssize(vpCharts) ? vpCharts[iIndex] : nullptr;
}

// A song's texts may hold ':', which their reader joins up again; nothing else of the syntax has a way back.
bool ChartEditing::CanStoreSongText(const CStdStr& sText)
{
    return sText.find(';') == CStdStr::npos && sText.find("//") == CStdStr::npos;
}

// It has a line of its own in the file, where a leading '#' starts a new tag. A longer one is cut when it is read.
bool ChartEditing::CanStoreDescription(const CStdStr& sDescription)
{
    // The trimmed copy serves only to find a leading '#': a '#' after spaces is refused, while one
    // after other text is accepted.
    CStdStr sTrimmed = sDescription;
    TrimLeftChars(sTrimmed);
    return CanStoreSongText(sDescription) && sDescription.find(':') == CStdStr::npos && !sTrimmed.starts_with('#') &&
           sDescription.size() <= Steps::MAX_DESCRIPTION_LENGTH;
}

bool ChartEditing::CanStoreBackgroundName(const CStdStr& sName)
{
    // A file lists the background changes separated by commas, with '=' between the fields of
    // each, so a name holding either would be split.
    return CanStoreSongText(sName) && sName.find_first_of(":,=") == CStdStr::npos;
}
