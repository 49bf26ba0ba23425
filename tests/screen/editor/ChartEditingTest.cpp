/*
 * Checks the chart editor's operations on notes, selections and timing without opening the editor.
 * Charts are written as text, with "row:track" for a tap and "first-last:track" for a hold at 48
 * rows to a beat, so row 192 is beat 4. Tests that change timing note when each note is played
 * before the change and compare after it, since a note may move to another beat but not in the
 * music. Refused operations are checked for leaving notes, timing and area as they were.
 */
#include "screen/editor/ChartEditing.h"

#include "screen/editor/EditorPopUps.h"
#include "song/Song.h"
#include "song/Steps.h"
#include "support/ChartNotation.h"
#include "support/LibraryFixture.h"

#include <gmock/gmock.h>

using namespace ChartEditing;
using testing::ElementsAre;

namespace
{
class ChartEditingTest : public LibraryFixture
{
protected:
    ChartEditingTest()
    {
        // Two charts of one type, so that a change to the song's shared timing can be checked on
        // the chart being edited and on one that is not.
        AddSong("Group/Song", {{"Edit", 3, 24}, {"Edit", 4, 20}});
        Start();
        pSong = GetSong("Group/Song");
    }

    // A reference into the song: assigning to it changes the timing that both charts and TimesOf
    // use.
    TimingData& Timing() const { return pSong->m_Timing; }
    Steps& Chart(int i) const { return *pSong->GetStepsByStepsType(STEPS_TYPE_DANCE_SINGLE)[i]; }

    // Gives a copy, so changes to it reach the chart only when they are stored again.
    static NoteData NotesOf(const Steps& steps)
    {
        NoteData notes;
        steps.GetNoteData(notes);
        return notes;
    }

    // When each note and each hold's end is played, in whole milliseconds.
    std::vector<long> TimesOf(NoteData notes) const
    {
        // Turns a hold into separate marks on its first and last rows, so that both count as rows
        // with notes. The notes are taken by value, which leaves the caller's holds as they were.
        // Notes sharing a row give a single time.
        notes.ConvertHoldNotesTo2sAnd3s();
        std::vector<long> times;
        for (int iRow = 0; iRow <= notes.GetLastRow(); ++iRow)
        {
            if (!notes.IsRowEmpty(iRow))
                times.push_back(std::lround(1000 * pSong->GetElapsedTimeFromBeat(iRow / 48.f)));
        }
        return times;
    }

    Song* pSong;
};

TEST(Selection, MarksInEitherOrderAndStartsOver)
{
    Selection area;
    // One area goes through all presses. The first sets the start, the same beat again clears it,
    // a third opens it anew, and beat 2 closes it in the right order as 2 to 4. A press on a
    // complete area starts a new one, with -1 for the missing end.
    const std::pair<float, Selection> presses[] = {{4, {4, -1}}, {4, {}}, {4, {4, -1}}, {2, {2, 4}}, {9, {9, -1}}};
    for (const auto& [fBeat, expected] : presses)
    {
        area.Mark(fBeat);
        EXPECT_EQ(area, expected) << fBeat;
    }
}

TEST(ChartEditing, NeverLaysWhatAFileCannotHold)
{
    NoteData notes = MakeChart("48-144:1");
    // A hold without an end lays nothing, and a tap inside the hold does not split it. Beats 4 to
    // 3 are given backwards: they mean rows 144 to 192, which touch the hold at 48-144 and join it
    // into 48-192.
    LayHold(notes, 0, 0, -1);
    LayTap(notes, 1, 96);
    LayHold(notes, 1, 4, 3);
    EXPECT_EQ(Describe(notes), "48-192:1");

    // Removing at the last row takes the whole hold, so a second try finds nothing.
    EXPECT_TRUE(RemoveNote(notes, 1, 192));
    EXPECT_FALSE(RemoveNote(notes, 1, 192));
    EXPECT_FALSE(HasNotes(notes));
}

TEST(ChartEditing, NotesOnTheFirstRowAloneCanBePasted)
{
    NoteData notes = MakeChart("48:0 48:3 192:1");
    // Beat 1 becomes row 0 of the clipboard, whose last row is then 0 although it has notes.
    // Asking for a last row above 0 would take it for empty. Pasted at beat 3, the notes land on
    // row 144.
    const NoteData clipboard = Copy(notes, {1, 2});
    EXPECT_TRUE(HasNotes(clipboard));
    EXPECT_TRUE(Paste(notes, clipboard, 3));
    EXPECT_EQ(Describe(notes), "48:0 48:3 144:0 144:3 192:1");
}

TEST(ChartEditing, RefusesTextsThatWouldBreakTheFile)
{
    // A colon separates the fields of a chart and a semicolon ends the entry, so neither can be
    // part of a description. The limit is 20 characters: the last text here has 21, and the one of
    // exactly 20 below is accepted.
    for (const char* szText : {"a:b", "a;b", "a//b", " #a", "twenty-one characters"})
        EXPECT_FALSE(CanStoreDescription(szText)) << szText;
    EXPECT_TRUE(CanStoreDescription("a/b #1"));
    EXPECT_TRUE(CanStoreDescription("twenty characters 20"));
    // A song's text stands alone in its entry, so it may hold colons and begin with a number sign.
    EXPECT_TRUE(CanStoreSongText("#1: Re:Mix"));
    for (const char* szText : {"a;b", "AC//DC"})
        EXPECT_FALSE(CanStoreSongText(szText)) << szText;
    for (const char* szName : {"a,b.png", "a:b.png", "a=b.png"})
        EXPECT_FALSE(CanStoreBackgroundName(szName)) << szName;
}

TEST_F(ChartEditingTest, NoAreaOperationReachesOutsideTheArea)
{
    const Selection area{4, 8};
    const Menu menu = EditorPopUps::MakeAreaMenu(area, false);
    for (const AreaMenuChoice row : {AREA_QUANTIZE, AREA_TURN, AREA_TRANSFORM, AREA_ALTER})
    {
        // Goes through the choices of the menu itself, so one added later is tested without a
        // change here.
        for (int i = 0; i < std::ssize(menu.rows[row].choices); ++i)
        {
            // The area is rows 192 to 384. Notes lie before it, on both of its edges, inside it
            // and after it, and the chart is made anew because each choice changes it.
            NoteData notes = MakeChart("0-48:0 M96:1 192:0 240-288:1 300:2 336:0 336:3 384:2 480:1 528-576:3");
            EditorPopUps::ApplyToArea(row, i, notes, area, Chart(0));
            // A hold that starts on the area's last row needs room after it.
            notes.ClearRange(192, 479);
            EXPECT_EQ(Describe(notes), "0-48:0 M96:1 480:1 528-576:3") << menu.rows[row].choices[i];
        }
    }
}

TEST_F(ChartEditingTest, ScalingTheTempoKeepsEveryChartOnTheMusic)
{
    const TimingData timing{"", {{0, 120}, {10, 150}, {12, 100}}, {{9, 0.5f}, {14, 0.25f}}, 0};
    for (int iChoice = 0; iChoice < 6; ++iChoice)
    {
        Timing() = timing;
        NoteData notes = MakeChart("0:0 384:1 432-528:2 576:3 720:0");
        Chart(1).SetNoteData(MakeChart("48:0 480:0 528-624:1 960:2"));
        // Taken before the scaling, as the times depend on the timing that is about to change.
        const auto times = TimesOf(notes), otherTimes = TimesOf(NotesOf(Chart(1)));

        Selection area{8, 12};
        const float fFactor = EditorPopUps::GetTempoFactor(iChoice);
        // The edited chart's notes are passed apart from the song, as its stored chart may be
        // older than them. The other chart is changed in the song.
        ScaleTempo(*pSong, &Chart(0), notes, area, fFactor);
        // Twice the tempo needs twice the beats for the same music, so with a factor of 2 the area
        // 8 to 12 becomes 8 to 16.
        EXPECT_FLOAT_EQ(area.fEnd, 8 + 4 * fFactor);
        EXPECT_EQ(TimesOf(notes), times) << fFactor;
        EXPECT_EQ(TimesOf(NotesOf(Chart(1))), otherTimes) << fFactor;
    }
    // What the last choice, a factor of 2, leaves. The tempo of 120 that held at beat 8 becomes
    // 240 there, 150 at beat 10 becomes 300 at 12, and 100 returns at 16, where the area now ends.
    EXPECT_THAT(Timing().m_BPMSegments,
                ElementsAre(BPMSegment{0, 120}, BPMSegment{8, 240}, BPMSegment{12, 300}, BPMSegment{16, 100}));
}

TEST_F(ChartEditingTest, NothingMovesANotePastTheChartsEnd)
{
    const float fLastBeat = MAX_CHART_BEAT - 1;
    // Snapping stops at the last line of the given note type before the end. For 64ths, of which a
    // beat has 16, that is 15/16 of a beat after the last whole beat.
    EXPECT_EQ(SnapBeat(MAX_CHART_BEAT + 7, NOTE_TYPE_4TH), fLastBeat);
    EXPECT_EQ(SnapBeat(MAX_CHART_BEAT, NOTE_TYPE_64TH), fLastBeat + 0.9375f);

    const std::string sNearEnd = std::to_string(BeatToNoteRow(fLastBeat - 2)) + ":0";
    Timing().m_StopSegments = {{9, 2}};
    const TimingData timing = Timing();
    const auto isUnchanged = [&]
    { return Timing().m_BPMSegments == timing.m_BPMSegments && Timing().m_StopSegments == timing.m_StopSegments; };
    // The note near the end is first in the edited chart and then in the other one. Doubling beats
    // 8 to 12 adds 4 beats, which takes a note 2 beats before the last beat past the end. Either
    // chart must stop the whole change.
    for (const int iChart : {0, 1})
    {
        NoteData notes = MakeChart(iChart == 0 ? sNearEnd : "0:1");
        Chart(1).SetNoteData(MakeChart(iChart == 1 ? sNearEnd : "0:1"));
        Selection area{8, 12};
        EXPECT_EQ(ScaleTempo(*pSong, &Chart(0), notes, area, 2), Refusal::NOTES_PAST_END) << iChart;
        EXPECT_EQ(area, (Selection{8, 12}));
        EXPECT_EQ(Describe(notes), iChart == 0 ? sNearEnd : "0:1");
        EXPECT_EQ(Describe(NotesOf(Chart(1))), iChart == 1 ? sNearEnd : "0:1");
        EXPECT_TRUE(isUnchanged());
    }

    NoteData notes = MakeChart(sNearEnd);
    EXPECT_EQ(ConvertPauseToBeats(Timing(), notes, 9), Refusal::NOTES_PAST_END);
    EXPECT_EQ(Describe(notes), sNearEnd);
    EXPECT_TRUE(isUnchanged());
    EXPECT_EQ(ConvertPauseToBeats(Timing(), notes, 2), Refusal::NONE) << "no stop there";

    // A factor of 1.5 adds only 2 beats, so a note 3 beats before the last one still fits.
    notes = MakeChart(std::to_string(BeatToNoteRow(fLastBeat - 3)) + ":0");
    Selection area{8, 12};
    EXPECT_EQ(ScaleTempo(*pSong, &Chart(0), notes, area, 1.5f), Refusal::NONE);
    EXPECT_TRUE(FitsInChart(notes));
    // The end row itself is already outside the chart.
    EXPECT_FALSE(FitsInChart(MakeChart(std::to_string(CHART_END_ROW) + ":0")));
}

TEST_F(ChartEditingTest, AnAreaWithoutLengthIsNeitherScaledNorPaused)
{
    NoteData notes = MakeChart("192:0");
    // The end lies before the start, so there is no stretch of music to scale or to pause.
    Selection area{8, 4};
    ScaleTempo(*pSong, &Chart(0), notes, area, 2);
    ConvertBeatsToPause(Timing(), notes, area);
    EXPECT_EQ(Describe(notes), "192:0");
    EXPECT_FALSE(Timing().HasBpmChangesOrStops());
}

TEST_F(ChartEditingTest, PausesAndBeatsConvertWithoutMovingNotesInTime)
{
    Timing().m_StopSegments = {{9, 0.5f}, {14, 0.25f}};
    NoteData notes = MakeChart("0:0 624:1 720:2");
    auto times = TimesOf(notes);
    Selection area{8, 12};
    ConvertBeatsToPause(Timing(), notes, area);
    // At 120 BPM the 4 beats last 2 s, and the stop of 0.5 s among them makes it 2.5 s on beat 8.
    // What came after moves up by 4 beats, so the stop at 14 is now at 10.
    EXPECT_THAT(Timing().m_StopSegments, ElementsAre(StopSegment{8, 2.5f}, StopSegment{10, 0.25f}));
    EXPECT_EQ(TimesOf(notes), times);
    EXPECT_FALSE(area.IsSet());

    // A tap on the very beat of the stop and a hold across it are the cases where a note could
    // slip to the wrong side.
    LayTap(notes, 0, 384);
    LayHold(notes, 3, 7, 9);
    times = TimesOf(notes);
    ConvertPauseToBeats(Timing(), notes, 8);
    // The 2.5 s become 5 beats at 120 BPM, which moves the stop from 10 to 15.
    EXPECT_THAT(Timing().m_StopSegments, ElementsAre(StopSegment{15, 0.25f}));
    EXPECT_EQ(TimesOf(notes), times);
}

TEST_F(ChartEditingTest, FindsTimingThatAFileHasRoundedAndKeepsItPositive)
{
    // The file has 0.333 where the editor stands at 1/3, and the two must count as one beat. The
    // stop reaches 0 and is removed, and lowering at beat 2 makes none. A tempo of 0.5 less 0.8 is
    // ignored, and then 0.5 more makes 1.
    Timing() = {"", {{0, 120}, {0.333f, 0.5f}}, {{0.333f, 0.02f}}, 0};
    AdjustStop(Timing(), 1.f / 3, -0.02f);
    AdjustStop(Timing(), 2, -0.02f);
    AdjustTempo(Timing(), 1.f / 3, -0.8f);
    AdjustTempo(Timing(), 1.f / 3, 0.5f);
    EXPECT_THAT(Timing().m_StopSegments, testing::IsEmpty());
    EXPECT_THAT(Timing().m_BPMSegments, ElementsAre(BPMSegment{0, 120}, BPMSegment{0.333f, 1}));
}

TEST_F(ChartEditingTest, TheKeysStopAtWhatASongFileHolds)
{
    float fOffset = 299.99f;
    // The result is the limit that the step ran into, or nothing if the step fitted. The value is
    // moved onto the limit, so 299.99 becomes 300 and not 300.79.
    EXPECT_EQ(AdjustWithin(fOffset, 0.8f, {-300, 300}), 300);
    EXPECT_EQ(fOffset, 300);
    EXPECT_EQ(AdjustWithin(fOffset, -0.8f, {-300, 300}), std::nullopt);
    EXPECT_FLOAT_EQ(fOffset, 299.2f);

    Timing() = {"", {{0, 99999.5f}, {4, 0.5f}}, {{2, 299.5f}}, 0};
    EXPECT_EQ(AdjustTempo(Timing(), 0, 0.8f), 100000);
    // Returns the lower limit but keeps the tempo of 0.5, unlike the upper end, where the value is
    // moved onto the limit.
    EXPECT_EQ(AdjustTempo(Timing(), 4, -0.8f), 0.001f) << "a change that would leave no tempo is ignored";
    EXPECT_EQ(AdjustStop(Timing(), 2, 0.8f), 300);
    EXPECT_EQ(AdjustStop(Timing(), 3, -0.8f), std::nullopt) << "no stop, and none is made";
    EXPECT_THAT(Timing().m_BPMSegments, ElementsAre(BPMSegment{0, 100000}, BPMSegment{4, 0.5f}));
    EXPECT_THAT(Timing().m_StopSegments, ElementsAre(StopSegment{2, 300}));
}

TEST_F(ChartEditingTest, TimingThatASongFileCouldNotHoldIsRefusedWithNothingChanged)
{
    // Each case: the timing, then what is done to it, with notes on beats 0 and 8 and an area of 8 to 12.
    const struct
    {
        TimingData timing;
        // Runs after the case's timing has been put into the song, and returns the reason for the
        // refusal.
        std::function<Refusal(NoteData&, Selection&)> change;
        Refusal refusal;
    } CASES[] = {
        {{"", {{0, 60000}}, {}, 0},
         [&](NoteData& notes, Selection& area) { return ScaleTempo(*pSong, &Chart(0), notes, area, 2); },
         Refusal::TEMPO},
        {{"", {{0, 120}, {8, 0.0009f}}, {}, 0},
         [&](NoteData& notes, Selection& area) { return ScaleTempo(*pSong, &Chart(0), notes, area, 0.5f); },
         Refusal::TEMPO},
        {{"", {{0, 120}}, {{99996, 1}}, 0},
         [&](NoteData& notes, Selection& area) { return ScaleTempo(*pSong, &Chart(0), notes, area, 2); },
         Refusal::TIMING_PAST_END},
        {{"", {{0, 120}, {99998.5f, 90}}, {}, 0},
         [&](NoteData&, Selection&) { return ShiftTiming(Timing(), 4, 1); },
         Refusal::TIMING_PAST_END},
        {{"", {{0, 0.6f}}, {}, 0},
         [&](NoteData& notes, Selection& area) { return ConvertBeatsToPause(Timing(), notes, area); },
         Refusal::STOP},
        {{"", {{0, 120}}, {{8, 2}, {99998, 1}}, 0},
         [&](NoteData& notes, Selection&) { return ConvertPauseToBeats(Timing(), notes, 8); },
         Refusal::TIMING_PAST_END},
    };
    // In order: 60000 doubled is above 100000 BPM; 0.0009 halved is below 0.001; a stop at 99996
    // moves by 4 beats to 100000; a tempo at 99998.5 moves to 99999.5; 4 beats at 0.6 BPM make a
    // stop of 400 s, above 300; and 2 s at 120 BPM become 4 beats, taking the stop at 99998 to
    // 100002.
    for (size_t i = 0; i < std::size(CASES); ++i)
    {
        const auto& [timing, change, refusal] = CASES[i];
        Timing() = timing;
        NoteData notes = MakeChart("0:0 384:1");
        Selection area{8, 12};
        EXPECT_EQ(change(notes, area), refusal) << i;
        EXPECT_EQ(Timing().m_BPMSegments, timing.m_BPMSegments);
        EXPECT_EQ(Timing().m_StopSegments, timing.m_StopSegments);
        EXPECT_EQ(Describe(notes), "0:0 384:1");
        EXPECT_EQ(area, (Selection{8, 12}));
    }
}

TEST_F(ChartEditingTest, LookingAtAGeneratedChartLeavesItGenerated)
{
    Steps generated;
    generated.AutogenFrom(&Chart(0), STEPS_TYPE_DANCE_SOLO);
    NoteData notes = NotesOf(generated);
    // The same notes are stored back, which must not turn the generated chart into one of its own.
    // Only a real change, such as the tap below, does that.
    StoreNotes(generated, notes);
    EXPECT_TRUE(generated.IsAutogen());

    LayTap(notes, 5, 12);
    StoreNotes(generated, notes);
    EXPECT_EQ(Describe(NotesOf(generated)), Describe(notes));
}
} // namespace
