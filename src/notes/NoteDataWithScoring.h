#pragma once

#include "core/CoreTimer.h"
#include "notes/NoteData.h"
#include "rules/NoteScore.h"
#include "rules/PlayerNumber.h"

#include <optional>
#include <utility>

class RadarValues;

struct HoldNoteResult
{
    HoldNoteScore hns = HNS_NONE;
    float fLife = 1;
    int iLastHeldRow = 0;
    // The second of the music up to which the holding has been judged; none before its head is.
    std::optional<float> fJudgedToSecond = std::nullopt;
    // When the panel went down for the step that judged its head; zero when that step had no time stamp.
    CoreTimer tmHeadPressed = CoreZeroTimer;
};

// The chart that a player plays, with the judgment and timing error of each cell and the result of each hold.
// What was never recorded reads as not judged, dead on time and fully alive.
class NoteDataWithScoring : public NoteData
{
public:
    // Removes every note, track and judgment.
    void Init();

    TapNoteScore GetTapNoteScore(int iTrack, int iRow) const { return GetJudgment(iTrack, iRow).tns; }
    void SetTapNoteScore(int iTrack, int iRow, TapNoteScore tns);
    // Signed, in seconds.
    float GetTapNoteOffset(int iTrack, int iRow) const { return GetJudgment(iTrack, iRow).fOffset; }
    void SetTapNoteOffset(int iTrack, int iRow, float fOffset);

    // A hold is known by its end row and track, so its result survives a change of its start.
    HoldNoteResult GetHoldNoteResult(const HoldNote& hn) const;
    HoldNoteResult& GetHoldNoteResult(const HoldNote& hn);
    HoldNoteScore GetHoldNoteScore(const HoldNote& hn) const { return GetHoldNoteResult(hn).hns; }
    void SetHoldNoteScore(const HoldNote& hn, HoldNoteScore hns) { GetHoldNoteResult(hn).hns = hns; }
    float GetHoldNoteLife(const HoldNote& hn) const { return GetHoldNoteResult(hn).fLife; }
    void SetHoldNoteLife(const HoldNote& hn, float fLife) { GetHoldNoteResult(hn).fLife = fLife; }

    // These look at the taps and hold heads of a row. An attack note is there to be taken or left, and holds back
    // no row.
    TapNoteScore MinTapNoteScore(int iRow) const;
    bool IsRowCompletelyJudged(int iRow) const { return MinTapNoteScore(iRow) > TNS_HIT_MINE; }
    // The first track missed or not yet judged, else the one stepped last; -1 for a row without notes.
    int LastTapNoteScoreTrack(int iRow) const;
    TapNoteScore LastTapNoteScore(int iRow) const;

    // Notes judged tns or better. The end beat itself is not included.
    int GetNumTapNotesWithScore(TapNoteScore tns, float fStartBeat = 0, float fEndBeat = END_OF_CHART) const;
    // Rows of at least iMinTaps taps and hold heads, all judged tns or better.
    int GetNumNWithScore(TapNoteScore tns, int iMinTaps, float fStartBeat = 0, float fEndBeat = END_OF_CHART) const;
    int GetNumSuccessfulMinesWithScore(float fStartBeat = 0, float fEndBeat = END_OF_CHART) const;
    int GetSuccessfulHands(float fStartBeat = 0, float fEndBeat = END_OF_CHART) const;
    int GetNumHoldNotesWithScore(HoldNoteScore hns, float fStartBeat = 0, float fEndBeat = END_OF_CHART) const;

    // What the player achieved; Voltage and Chaos come from the current stage's statistics.
    void GetActualRadarValues(PlayerNumber pn, float fSongSeconds, RadarValues& out) const;

private:
    struct Judgment
    {
        TapNoteScore tns = TNS_NONE;
        float fOffset = 0;
    };

    Judgment GetJudgment(int iTrack, int iRow) const
    {
        const std::vector<Judgment>& track = m_Judgments[iTrack];
        return static_cast<size_t>(iRow) < track.size() ? track[iRow] : Judgment{};
    }
    Judgment& AccessJudgment(int iTrack, int iRow);
    bool IsHandSuccessful(int iRow) const;

    std::array<std::vector<Judgment>, MAX_NOTE_TRACKS> m_Judgments;
    std::map<std::pair<int, int>, HoldNoteResult> m_HoldNoteScores; // by end row and track
};
