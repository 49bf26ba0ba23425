#pragma once

#include "core/CStdStr.h"
#include "core/StringUtil.h"
#include "notes/NoteData.h"
#include "notes/NoteDataUtil.h"
#include "screen/editor/Selection.h"

#include <functional>
#include <optional>

class Song;
class Steps;
class TimingData;
struct BackgroundChange;

// What the step editor does to notes and songs, with no screen involved.
//
// Each leaves a chart that a song file can hold: no hold without length, no note under a hold, no tempo of zero.
// A stop, tempo or background change is "at" a beat when it lies on the same row, since files round their beats.
namespace ChartEditing
{
// The nearest beat of the grid, and the last one that is not after this beat. Never below 0; the first never past
// the chart's end either.
float SnapBeat(float fBeat, NoteType snap);
float SnapBeatBack(float fBeat, NoteType snap);

// Single notes

// Removes the note, or the whole hold, that covers the cell. False when there was none.
bool RemoveNote(NoteData& notes, int iTrack, int iRow);
// Leaves a cell alone that a hold covers.
void LayTap(NoteData& notes, int iTrack, int iRow);
// The beats may come in either order. It merges with the holds that it touches.
void LayHold(NoteData& notes, int iTrack, float fBeat, float fOtherBeat);

// Areas

bool HasNotes(const NoteData& notes);
// Whether a file can give back every note: none lies at or past the chart's end.
bool FitsInChart(const NoteData& notes);
// The copy starts at row 0.
NoteData Copy(const NoteData& notes, const Selection& area);
// Replaces the rows up to the clipboard's last note. False when an attack found no room and was left out.
bool Paste(NoteData& notes, const NoteData& clipboard, float fBeat);
// Hands the operation a copy of the area and puts the result in its place.
void EditArea(NoteData& notes, const Selection& area, const std::function<void(NoteData&)>& operation);

// Timing

// The numbers that the keys change stay within what a song file reads back. Each of these gives the bound at which
// a change stopped short, if it did.
std::optional<float> AdjustWithin(float& fValue, float fDelta, NumberRange range);
// Both ignore a change that would leave no tempo or add a stop of no length. A stop that shrinks to nothing goes.
std::optional<float> AdjustTempo(TimingData& timing, float fBeat, float fDeltaBPM);
std::optional<float> AdjustStop(TimingData& timing, float fBeat, float fDeltaSeconds);

// The preview's start and length move only where the next load of the song keeps them, on the milliseconds that a
// song file holds: the length within the song's bounds for it, a start after the music's beginning, and the end
// with the music's end at the latest. Each gives the bound at which a change stopped short, if it did; when the other
// number leaves no room at all, nothing changes.
struct PreviewChange
{
    std::optional<float> fBound;
    bool bNoRoom = false;
};
PreviewChange AdjustPreviewStart(Song& song, float fDeltaSeconds);
PreviewChange AdjustPreviewLength(Song& song, float fDeltaSeconds);

// Why an operation on the timing left everything as it was.
enum class Refusal
{
    NONE,
    NOTES_PAST_END,  // a note of some chart would move past the chart's end
    TIMING_PAST_END, // a tempo change or a stop would
    TEMPO,           // a tempo would leave the range of a song file
    STOP             // a stop would
};
// What a song file could not hold of the timing, if anything.
Refusal CheckTiming(const TimingData& timing);

// Spreads the area over more or fewer beats and changes its tempos to match, so that every note of every chart keeps
// its time. The notes stand in for those of pEdited. The area grows or shrinks along.
Refusal ScaleTempo(Song& song, const Steps* pEdited, NoteData& notes, Selection& area, float fFactor);
// Moves the tempo changes and stops from this beat on.
Refusal ShiftTiming(TimingData& timing, float fBeat, float fBeats);
// Removes the beats from the area's begin up to its end and stops for as long as they took. Clears the end marker.
Refusal ConvertBeatsToPause(TimingData& timing, NoteData& notes, Selection& area);
// Replaces the stop at this beat, if there is one, by as many empty beats as it lasts.
Refusal ConvertPauseToBeats(TimingData& timing, NoteData& notes, float fBeat);

// The song

// Null when there is none.
const BackgroundChange* FindBackgroundChange(const Song& song, float fBeat);
// Replaces the change at the same beat; one without a name only removes it.
void SetBackgroundChange(Song& song, const BackgroundChange& change);

// Does nothing when the chart has these notes already, so a generated chart that was only looked at stays generated.
void StoreNotes(Steps& steps, const NoteData& notes);
// The song's next or previous chart of the same type, by difficulty. Null at the ends.
Steps* FindNeighbour(const Song& song, const Steps& steps, int iDirection);

// Song files have no way to escape their own punctuation.
bool CanStoreSongText(const CStdStr& sText);
bool CanStoreDescription(const CStdStr& sDescription);
bool CanStoreBackgroundName(const CStdStr& sName);
} // namespace ChartEditing
