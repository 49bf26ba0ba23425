#pragma once

#include "core/StringUtil.h"
#include "notes/NoteTypes.h"
#include "rules/StepsType.h"

#include <array>
#include <string_view>
#include <vector>

class NoteData;
class Song;
struct Attack;
struct PlayerOptions;
class RadarValues;

// Operations on charts. All take and leave a chart in its normal form, with the holds in the hold list.
namespace NoteDataUtil
{
// Note text (NoteText.cpp): the body of a QN chart, and the compact form of a chart in memory.

void GetQNNoteDataString(const NoteData& in, CStdStr& sNotesOut, CStdStr& sAttacksOut);
// The track count of out must be set. Never fails: what it doesn't understand is an empty cell, and an attack
// whose length is no number of seconds is left out, as are notes from the chart's end on.
void LoadFromQNNoteDataString(NoteData& out, std::string_view sNotes, std::string_view sAttacks);
// Whether the note text has notes that the above leaves out for lying past the chart's end.
bool HasNotesPastChartEnd(std::string_view sNotes, int iTracks);
// The seconds that an attack may last; -1 for one that starts at once, as its start.
constexpr NumberRange ATTACK_SECONDS = {-1, 24 * 60 * 60};
// The coarsest grid that holds every cell of the measure.
NoteType GetSmallestNoteTypeForMeasure(const NoteData& in, int iMeasureIndex);

// Radar values (NoteRadar.cpp). The five named ones lie between 0 and 1.

void GetRadarValues(const NoteData& in, float fSongSeconds, RadarValues& out);
float GetStreamRadarValue(const NoteData& in, float fSongSeconds);
float GetVoltageRadarValue(const NoteData& in, float fSongSeconds);
float GetAirRadarValue(const NoteData& in, float fSongSeconds);
float GetFreezeRadarValue(const NoteData& in, float fSongSeconds);
float GetChaosRadarValue(const NoteData& in, float fSongSeconds);

// Charts for another track count (NoteTrackConversion.cpp).

// The pattern wanders across the extra tracks, one step every sixteen beats.
void LoadTransformedSlidingWindow(const NoteData& in, NoteData& out, int iNewNumTracks);
// Folds the tracks together, dropping the notes that would crowd a track.
void LoadTransformedReduceTracks(const NoteData& in, NoteData& out, int iNewNumTracks);
// Every note lights every track.
void LoadTransformedLights(const NoteData& in, NoteData& out, int iNewNumTracks);
// Thins out the jumps that are too wide for one pair of legs.
void FixImpossibleRows(NoteData& inout, StepsType st);

// Turns (NoteTurns.cpp).

enum class TurnType
{
    Left,
    Right,
    Mirror,
    Shuffle,
    SuperShuffle,
    Stomp,
};
// For each new track, the track that it takes its notes from.
using TrackMapping = std::array<int, MAX_NOTE_TRACKS>;

// Shuffles follow the round seed, so that both players and the score keeper see the same one.
TrackMapping GetTrackMapping(StepsType st, TurnType tt, int iNumTracks);
void Turn(NoteData& nd, StepsType st, TurnType tt, float fStartBeat = 0, float fEndBeat = END_OF_CHART);
// Unlike the rest, works on a chart whose holds are bodies.
void SuperShuffleTaps(NoteData& nd, int iRowBegin, int iRowEnd);

// The modifiers that add and remove notes (NoteTransforms.cpp).

// Applies every transform and turn that the options name, in a fixed order.
void TransformNoteData(NoteData& nd, const PlayerOptions& po, StepsType st, float fStartBeat = 0,
                       float fEndBeat = MAX_CHART_BEAT);
void TransformNoteDataFromAttacks(NoteData& nd, const std::vector<Attack>& attacks, StepsType st, const Song* pSong);

void RemoveHoldNotes(NoteData& nd, float fStartBeat = 0, float fEndBeat = MAX_CHART_BEAT);
void RemoveMines(NoteData& nd, float fStartBeat = 0, float fEndBeat = MAX_CHART_BEAT);
void Little(NoteData& nd, float fStartBeat = 0, float fEndBeat = MAX_CHART_BEAT);
void Wide(NoteData& nd, float fStartBeat = 0, float fEndBeat = MAX_CHART_BEAT);
void AddMines(NoteData& nd, float fStartBeat = 0, float fEndBeat = MAX_CHART_BEAT);
void Echo(NoteData& nd, float fStartBeat = 0, float fEndBeat = MAX_CHART_BEAT);
void Stomp(NoteData& nd, StepsType st, float fStartBeat = 0, float fEndBeat = MAX_CHART_BEAT);

// Puts a tap into each window that has a single note at both ends and nothing between them.
void InsertIntelligentTaps(NoteData& nd, float fWindowSizeBeats, float fInsertOffsetBeats, float fWindowStrideBeats,
                           bool bSkippy, float fStartBeat = 0, float fEndBeat = MAX_CHART_BEAT);
void Big(NoteData& nd, float fStartBeat = 0, float fEndBeat = MAX_CHART_BEAT);
void Quick(NoteData& nd, float fStartBeat = 0, float fEndBeat = MAX_CHART_BEAT);
void BMRize(NoteData& nd, float fStartBeat = 0, float fEndBeat = MAX_CHART_BEAT);
void Skippy(NoteData& nd, float fStartBeat = 0, float fEndBeat = MAX_CHART_BEAT);

void ConvertTapsToHolds(NoteData& nd, int iSimultaneousHolds, float fStartBeat = 0, float fEndBeat = MAX_CHART_BEAT);
void Planted(NoteData& nd, float fStartBeat = 0, float fEndBeat = MAX_CHART_BEAT);
void Floored(NoteData& nd, float fStartBeat = 0, float fEndBeat = MAX_CHART_BEAT);
void Twister(NoteData& nd, float fStartBeat = 0, float fEndBeat = MAX_CHART_BEAT);

void RemoveSimultaneousNotes(NoteData& nd, int iMaxSimultaneous, float fStartBeat = 0, float fEndBeat = MAX_CHART_BEAT);
void NoJumps(NoteData& nd, float fStartBeat = 0, float fEndBeat = MAX_CHART_BEAT);
void NoHands(NoteData& nd, float fStartBeat = 0, float fEndBeat = MAX_CHART_BEAT);
void NoQuads(NoteData& nd, float fStartBeat = 0, float fEndBeat = MAX_CHART_BEAT);

// Places a random attack every thirty seconds of the song.
void AddTapAttacks(NoteData& nd, const Song* pSong);

// The step editor's operations (NoteEditing.cpp).

void Backwards(NoteData& nd);
void SwapSides(NoteData& nd);
void MirrorLeftToRight(NoteData& nd);
void MirrorRightToLeft(NoteData& nd);
void ClearLeft(NoteData& nd);
void ClearRight(NoteData& nd);
void CollapseToOne(NoteData& nd);
void CollapseLeft(NoteData& nd);
void ShiftLeft(NoteData& nd);
void ShiftRight(NoteData& nd);

// Moves each note of the range to the nearer of two grids; nt2 may be NOTE_TYPE_NONE.
void SnapToNearestNoteType(NoteData& nd, NoteType nt1, NoteType nt2, float fBeginBeat, float fEndBeat);
// Stretches the notes and holds of the region and moves what follows to the region's new end.
void ScaleRegion(NoteData& nd, float fScale, float fStartBeat, float fEndBeat);
void Scale(NoteData& nd, float fScale);
// A positive shift inserts empty beats at the start beat, a negative one deletes the beats after it.
void ShiftRows(NoteData& nd, float fStartBeat, float fBeatsToShift);
void ConvertAdditionsToRegular(NoteData& nd);
} // namespace NoteDataUtil
